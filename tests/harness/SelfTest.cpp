// The harness finds a fault on purpose: a toy save that writes its index row and then posts stock
// is caught at the posting when the transaction is removed, and passes with it.
#include <QtTest>

#include "harness/Harness.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"

using namespace harness;

namespace {
void toySave(db::Connection& c) {
  c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 金额) values (?, ?, ?, ?)"),
            {QStringLiteral("2024/05/07"), QStringLiteral("采购收货"), QStringLiteral("SH-2024/05/07-0001"), 5.0});
  c.execute(QStringLiteral("update kuchun set 库存数量 = 库存数量 + ? where 货品编码 = ?"), {5.0, QStringLiteral("G1")});
  c.execute(QStringLiteral("update FCkuchun set 库存数量 = 库存数量 + ? where 货品编码 = ? and 分仓库名 = ?"),
            {5.0, QStringLiteral("G1"), QStringLiteral("成品仓")});
}

Action toy(bool transaction) {
  return {QStringLiteral("toy"), {}, {}, [](Session&) {},
          [transaction](Session& s) {
            try {
              if (!transaction) return toySave(s.business());
              db::Transaction tx(s.business());
              toySave(s.business());
              tx.commit();
            } catch (const db::DbError& e) {
              ui::msgBox(QStringLiteral("保存失败：") + e.text);
            }
          }};
}
}  // namespace

class SelfTest : public QObject {
  Q_OBJECT
private slots:
  void withoutTransactionCaughtAtThePosting() {
    const FaultReport rep = failEveryStatement(toy(false));
    QCOMPARE(rep.statements, 3);
    QCOMPARE(rep.firstFault, 2);
    QVERIFY(rep.trace.at(1).startsWith(QLatin1String("update kuchun")));
    QVERIFY2(rep.faults.first().contains(QStringLiteral("+ SearchDG: 2024/05/07|采购收货|SH-2024/05/07-0001|")),
             qPrintable(rep.faults.first()));
    QCOMPARE(rep.faults.size(), 2);   // failing the last posting leaves the first one too
  }

  void withTransactionPasses() {
    const FaultReport rep = failEveryStatement(toy(true));
    QCOMPARE(rep.statements, 5);   // begin, three writes, commit
    QVERIFY2(rep.faults.isEmpty(), qPrintable(rep.faults.join('\n')));
    QCOMPARE(rep.failed, 5);
  }
};

QTEST_MAIN(SelfTest)
#include "SelfTest.moc"
