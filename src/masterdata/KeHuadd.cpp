/*
 * Binds the shared quick-add partner dialog to the customer kind.
 */
#include "masterdata/KeHuadd.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(KeHuadd, Forms::Kind::Dialog)

KeHuadd::KeHuadd() : partners::PartnerQuickAddDialog(partners::customer()) {}
