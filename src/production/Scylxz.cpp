/*
 * Lists the unfinished material plans from the document index and passes the confirmed plan's
 * number and batch to the requisition form, which it brings up itself instead of being given a
 * target.
 */
#include "production/Scylxz.h"

#include <QPushButton>

#include "core/Protocols.h"
#include "widgets/form/Forms.h"
#include "widgets/form/FormNames.h"

LORVAN_FORM(Scylxz, Forms::Kind::Dialog)

Scylxz::Scylxz() : PlanChooser(QStringLiteral("选择用料计划"), QStringLiteral("用料计划列表:")) {
  connect(Command3, &QPushButton::clicked, this, &Scylxz::Command3_Click);
}

void Scylxz::Form_Load() {
  list(QStringLiteral("select ") + indexColumns() + QStringLiteral(" from SearchDG where 执行完毕 = ? and 业务类型 = ? order by ID"),
       {QStringLiteral("否"), QStringLiteral("用料计划")},
       {"<日期", "<类型", "<计划用料单号", "<计划用料部门", ">计划用料金额", "<备注", "<表", "<生产批次", "<仓库", ">已收金额", ">已退金额",
        ">未收款", "<合同号", "<交货日期", "<执行完毕", "<ID"},
       {1000, 0, 1800, 1000, 1200, 1000, 0, 1000, 0, 0, 0, 0, 0, 0, 800, 0});
}

void Scylxz::Command3_Click() {
  const QVariant plan = chosen(QStringLiteral("单号"));
  const QString batch = chosen(QStringLiteral("业务员")).toString();
  close();
  // Without a chosen row or a registered requisition form the dialog has simply closed.
  if (!plan.isValid() || !Forms::isRegistered(FormName::linliao)) return;
  // The cast yields null if the form shown cannot take a material plan, and then nothing is handed
  // over.
  if (auto* target = dynamic_cast<MaterialPlanTarget*>(Forms::show(FormName::linliao)))
    target->takePlan(plan.toString().trimmed(), batch);
}
