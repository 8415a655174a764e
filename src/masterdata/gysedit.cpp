#include "masterdata/gysedit.h"

#include "widgets/Forms.h"

LORVAN_FORM(gysedit, Forms::Kind::Dialog)

gysedit::gysedit() : partners::PartnerEdit(partners::supplier(), false) {}

