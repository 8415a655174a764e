// The production progress view in the reliability harness: a refresh over a wider period, as a
// person widens it, rebuilding the three work tables.
#include <QDateEdit>

#include "harness/Harness.h"
#include "widgets/form/Forms.h"

namespace progress_actions {

using namespace harness;

namespace {
// Two plans, one far back, and a completion of it, each with its index row.
void seedPlans(Session& s) {
  db::Connection& c = s.business();
  const QString index = QStringLiteral("insert into SearchDG (单号, 业务类型, 日期) values (?, ?, ?)");
  for (const char* d : {"2001/01/02", "2024/05/06"}) {
    const QString day = QString::fromLatin1(d), number = QStringLiteral("SJ-") + day + QStringLiteral("-0001");
    c.execute(QStringLiteral("insert into ScJH (单号, 开单日期, 生产批次, 产品编码, 产品名称, 生产计划数量, 未完工数量) "
                             "values (?, ?, 'B-01', 'G1', '螺丝', 10, 4)"),
              {number, day});
    c.execute(index, {number, QStringLiteral("生产计划"), day});
  }
  c.execute(QStringLiteral("insert into scwgb (单号, 生产计划单号, 产品编码, 数量, 开单日期, 入库仓) "
                           "values ('WG-2001/01/03-0001', 'SJ-2001/01/02-0001', 'G1', 6, '2001/01/03', '成品仓')"));
  c.execute(index, {QStringLiteral("WG-2001/01/03-0001"), QStringLiteral("产品完工"), QStringLiteral("2001/01/03")});
}
}  // namespace

LORVAN_ACTIONS(progress) {
  r.add({QStringLiteral("SCJd 刷 新"), QStringLiteral("SCJd"), seedPlans,
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("SCJd"));
           if (auto* from = s.form->findChild<QDateEdit*>(QStringLiteral("DTPicker1"))) from->setDate(QDate(2000, 1, 1));
           if (auto* to = s.form->findChild<QDateEdit*>(QStringLiteral("DTPicker2"))) to->setDate(QDate(2099, 12, 31));
         },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }, false});
}

}  // namespace progress_actions
