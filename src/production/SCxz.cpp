/*
 * Offers production plans in a dialog and hands the chosen one to the document that opened it.
 * openFor() records that document and the purpose, and fill() picks the list and the matching
 * confirm button by the purpose. The confirm handlers read the chosen row, close the dialog and
 * call takeProductionPlan() on the target if it still exists.
 */
#include "production/SCxz.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "widgets/form/Forms.h"

LORVAN_FORM(SCxz, Forms::Kind::Dialog)

SCxz::SCxz() : PlanChooser(QStringLiteral("选择生产计划"), QStringLiteral("生产计划列表:")) {
  Command4 = new QPushButton(QStringLiteral("确 定"), this);
  Command4->setObjectName(QStringLiteral("Command4"));
  buttonRow->insertWidget(2, Command4);
  connect(Command3, &QPushButton::clicked, this, &SCxz::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &SCxz::Command4_Click);
}

void SCxz::Form_Load() { fill(); }

void SCxz::openFor(ProductionPlanTarget* target, PlanUse use) {
  target_ = target;
  // The raw pointer would dangle once the document is destroyed, so a QPointer watches the same
  // object; a target that is no QObject leaves it null and counts as gone.
  targetObject_ = dynamic_cast<QObject*>(target);
  // The same purpose as before keeps the list already read; for MaterialPlan, the initial purpose,
  // that is the list from Form_Load().
  if (use == use_) return;
  use_ = use;
  fill();
}

void SCxz::fill() {
  const bool forCompletion = use_ != PlanUse::MaterialPlan;
  Command3->setVisible(!forCompletion);
  Command4->setVisible(forCompletion);
  if (forCompletion) {
    list(QStringLiteral("select 单号, 生产批次, 部门, 开单日期, 开工日期, 完工日期 from ScJH where 未完工数量 > 0 "
                        "group by 单号, 生产批次, 部门, 开单日期, 开工日期, 完工日期 order by 单号"),
         {}, {"<生产计划单号", "<生产批次", "<完工部门", "<开单日期", ">开工日期", "<完工日期"}, {1800, 1800, 1000, 1000, 1000, 1000});
    return;
  }
  list(QStringLiteral("select ") + indexColumns() + QStringLiteral(" from SearchDG where 执行完毕 = ? and 业务类型 = ? order by ID"),
       {QStringLiteral("否"), QStringLiteral("生产计划")},
       {"<日期", "<类型", "<计划单号", "<计划部门", ">计划金额", "<备注", "<表", "<生产批次", "<仓库", ">已收金额", ">已退金额", ">未收款",
        "<合同号", "<交货日期", "<执行完毕", "<ID"},
       {1000, 0, 1800, 1000, 1200, 1000, 0, 1000, 0, 0, 0, 0, 0, 0, 800, 0});
}

void SCxz::Command3_Click() {
  const QVariant plan = chosen(QStringLiteral("单号"));
  // Here the batch comes from 业务员, and the department is passed on empty.
  const QString batch = chosen(QStringLiteral("业务员")).toString();
  ProductionPlanTarget* target = liveTarget();
  close();
  if (plan.isValid() && target) target->takeProductionPlan(plan.toString().trimmed(), batch, QString());
}

void SCxz::Command4_Click() {
  const QVariant plan = chosen(QStringLiteral("单号"));
  const QString batch = chosen(QStringLiteral("生产批次")).toString(), department = chosen(QStringLiteral("部门")).toString();
  ProductionPlanTarget* target = liveTarget();
  close();
  if (!plan.isValid() || !target) return;
  Forms::activate(dynamic_cast<QWidget*>(target));
  target->takeProductionPlan(plan.toString().trimmed(), batch, department);
}
