/*
 * Sets up the shared partner list for suppliers.
 */
#include "masterdata/Gysziliao.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(Gysziliao, Forms::Kind::Child)

Gysziliao::Gysziliao() : partners::PartnerList(partners::supplier()) {}

