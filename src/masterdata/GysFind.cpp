/*
 * Sets up the shared partner find dialog for suppliers.
 */
#include "masterdata/GysFind.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(GysFind, Forms::Kind::Dialog)

GysFind::GysFind() : partners::PartnerFind(partners::supplier()) {}

