#include "masterdata/gysedit.h"

#include "shell/Forms.h"

LORVAN_FORM(gysedit, Forms::Kind::Window)

gysedit::gysedit() : partners::PartnerEdit(partners::supplier(), false) {}

