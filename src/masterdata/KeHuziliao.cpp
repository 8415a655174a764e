#include "masterdata/KeHuziliao.h"

#include "widgets/Forms.h"

LORVAN_FORM(KeHuziliao, Forms::Kind::Child)

KeHuziliao::KeHuziliao() : partners::PartnerList(partners::customer()) {}

