/*
 * Sets the partner quick-add dialog up for suppliers through partners::supplier().
 */
#include "masterdata/gysaddnew.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(gysaddnew, Forms::Kind::Dialog)

gysaddnew::gysaddnew() : partners::PartnerQuickAddDialog(partners::supplier()) {}
