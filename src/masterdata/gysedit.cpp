/*
 * Sets the partner edit dialog up for suppliers through partners::supplier().
 */
#include "masterdata/gysedit.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(gysedit, Forms::Kind::Dialog)

gysedit::gysedit() : partners::PartnerEditDialog(partners::supplier()) {}

