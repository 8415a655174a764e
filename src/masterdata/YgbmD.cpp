/*
 * Presents the department names of ygbm through the shared lookup list.
 */
#include "masterdata/YgbmD.h"

#include "widgets/form/Forms.h"

LORVAN_FORM(YgbmD, Forms::Kind::Child)

YgbmD::YgbmD()
    : lookups::LookupList(QStringLiteral("ygbm"), QStringLiteral("部门名称"), QStringLiteral("部门  有外协请添加[外协加工部]")) {}
