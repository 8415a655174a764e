#include "masterdata/KeHuedit.h"

#include "shell/Forms.h"

LORVAN_FORM(KeHuedit, Forms::Kind::Window)

KeHuedit::KeHuedit() : partners::PartnerEdit(partners::customer(), false) {}

