#include "masterdata/Gysziliao.h"

#include "widgets/Forms.h"

LORVAN_FORM(Gysziliao, Forms::Kind::Child)

Gysziliao::Gysziliao() : partners::PartnerList(partners::supplier()) {}

