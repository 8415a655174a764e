#include "masterdata/KeHuedit.h"

#include "widgets/Forms.h"

LORVAN_FORM(KeHuedit, Forms::Kind::Dialog)

KeHuedit::KeHuedit() : partners::PartnerEdit(partners::customer(), false) {}

