#include "masterdata/KeHuadd.h"

#include "widgets/Forms.h"

LORVAN_FORM(KeHuadd, Forms::Kind::Window)

KeHuadd::KeHuadd() : partners::PartnerQuickAddDialog(partners::customer()) {}
