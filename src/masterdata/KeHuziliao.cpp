#include "masterdata/KeHuziliao.h"

#include "shell/Forms.h"

LORVAN_FORM(KeHuziliao, Forms::Kind::Child)

KeHuziliao::KeHuziliao() : partners::PartnerList(partners::customer()) {}

