/*
 * Binds the shared add-and-change partner dialog to the customer kind.
 */
#include "masterdata/KeHuedit.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(KeHuedit, Forms::Kind::Dialog)

KeHuedit::KeHuedit() : partners::PartnerEditDialog(partners::customer()) {}

