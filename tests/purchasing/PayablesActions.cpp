// The payables detail in the reliability harness: its rebuild stores the supplier's running
// balances and refills its work table, so a failure anywhere must leave both as they were.
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "widgets/form/Forms.h"
#include "widgets/report/ReportWindow.h"

namespace payables_actions {

using namespace harness;

namespace {

void post(Session& s, const QDate& date, const QString& number, double payable, double paid) {
  s.business().execute(QStringLiteral("insert into YFKminxi (供应商, 记账日期, 业务类别, 单号, 预付金额, 应付金额, 已付金额, "
                                      "期末结存金额) values (?, ?, ?, ?, 0, ?, ?, 0)"),
                       {QStringLiteral("华丰五金"), Clock::dateText(date), QStringLiteral("采购收货"), number, payable, paid});
}

}  // namespace

LORVAN_ACTIONS(payables) {
  // A posting saved while the detail is open gets its balance at the next refresh.
  r.add({QStringLiteral("YFliusui 刷新"), QStringLiteral("YFliusui"),
         [](Session& s) {
           const QDate today = Clock::today();
           post(s, today.addDays(-40), QStringLiteral("SH-A"), 500, 0);
           post(s, today.addDays(-2), QStringLiteral("SH-B"), 300, 0);
         },
         [](Session& s) {
           const QDate today = Clock::today();
           if (auto* d = qobject_cast<ReportWindow*>(Forms::load(QStringLiteral("YFliusui"))))
             d->showFor({{QStringLiteral("供应商"), QStringLiteral("华丰五金")}, {QStringLiteral("原期初结存"), 100}},
                        today.addDays(-30), today);
           s.form = Forms::show(QStringLiteral("YFliusui"));
           post(s, today.addDays(-1), QStringLiteral("FK-C"), 0, 200);
         },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }, false});
}

}  // namespace payables_actions
