/*
 * Sets up the shared partner find dialog for customers.
 */
#include "masterdata/FindKehu.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(FindKehu, Forms::Kind::Dialog)

FindKehu::FindKehu() : partners::PartnerFind(partners::customer()) {}

