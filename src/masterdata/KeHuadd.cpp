#include "masterdata/KeHuadd.h"

#include "widgets/Forms.h"

LORVAN_FORM(KeHuadd, Forms::Kind::Dialog)

KeHuadd::KeHuadd() : partners::PartnerQuickAddDialog(partners::customer()) {}
