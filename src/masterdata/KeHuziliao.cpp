/*
 * Sets up the shared partner list with the customer kind.
 */
#include "masterdata/KeHuziliao.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(KeHuziliao, Forms::Kind::Child)

KeHuziliao::KeHuziliao() : partners::PartnerList(partners::customer()) {}

