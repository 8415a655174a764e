#pragma once
// Goods, warehouses, a supplier and a unit conversion for the purchase document tests, and full
// table dumps to show that a failed action left every table as it was.
#include <QComboBox>
#include <QtTest>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>

#include <functional>

#include "core/DocumentIndex.h"
#include "platform/Clock.h"
#include "purchasing/ReceiptService.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "core/Session.h"
#include "core/Protocols.h"
#include "widgets/form/Forms.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"

namespace fixture {

inline void seedPurchasing(db::Connection& c) {
  for (const char* w : {"原料仓", "成品仓"})
    c.execute(QStringLiteral("insert into shop (仓库名) values (?)"), {QString::fromUtf8(w)});
  struct Goods {
    const char* code;
    const char* name;
    double price;
    bool stockedInBoth;
  };
  const Goods goods[] = {{"G1", "螺丝 M6", 1.5, true}, {"G2", "垫片", 0.25, true}, {"G3", "钢板 2mm", 120, true},
                         {"G4", "胶水", 12.346, true}, {"G5", "油漆", 30, false}};
  for (const Goods& g : goods) {
    c.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, ?, ?, ?, ?, ?)"),
              {QString::fromUtf8(g.code), QString::fromUtf8(g.name), g.price, QStringLiteral("五金"), QStringLiteral("个"),
               QStringLiteral("原材料"), 10.0});
    for (const char* w : {"原料仓", "成品仓"}) {
      // G5 has no row in 成品仓: a line of it cannot be received there.
      if (!g.stockedInBoth && QString::fromUtf8(w) == QStringLiteral("成品仓")) continue;
      c.execute(QStringLiteral("insert into FCkuchun (分仓库名, 货品编码, 品名规格, 单位, 库存数量) values (?, ?, ?, ?, ?)"),
                {QString::fromUtf8(w), QString::fromUtf8(g.code), QString::fromUtf8(g.name), QStringLiteral("个"),
                 QString::fromUtf8(w) == QStringLiteral("原料仓") ? 10.0 : 0.0});
    }
  }
  // One box of G1 holds 12.
  c.execute(QStringLiteral("insert into DwHS (默认数量, 默认单位, 货品编码, 换算工序, 换算数量, 换算单位) values (?, ?, ?, ?, ?, ?)"),
            {12.0, QStringLiteral("个"), QStringLiteral("G1"), QStringLiteral(""), 1.0, QStringLiteral("箱")});
  for (const char* u : {"个", "箱"}) c.execute(QStringLiteral("insert into danwei (计量单位) values (?)"), {QString::fromUtf8(u)});
  c.tryExecute(QStringLiteral("insert into gonyin (供应商) values (?)"), {QStringLiteral("华丰五金")});
}

// Goods as the goods picker hands them over.
inline PickedGoods picked(const QString& code, const QString& name, double qty, double price) {
  return {code, name, QStringLiteral("五金"), QStringLiteral("原材料"), QStringLiteral("个"), price, qty};
}

inline purchasing::ReceiptLine receiptLine(const QString& code, const QString& name, double qty, double price,
                                           const QString& order = {}) {
  purchasing::ReceiptLine l;
  l.code = code;
  l.name = name;
  l.category = QStringLiteral("五金");
  l.attribute = QStringLiteral("原材料");
  l.unit = QStringLiteral("个");
  l.quantity = qty;
  l.price = price;
  l.amount = qty * price;
  l.source = order;
  return l;
}

// Every row of the tables, as text, in a stable order.
inline QStringList dump(db::Connection& c, const QStringList& tables) {
  QStringList out;
  for (const QString& t : tables) {
    QSqlQuery q = c.select(QStringLiteral("select * from %1").arg(t));
    QStringList rows;
    while (q.next()) {
      QStringList cells;
      // A null reads as empty text on both engines.
      for (int i = 0; i < q.record().count(); ++i) cells << (q.isNull(i) ? QString() : q.value(i).toString());
      rows << t + ": " + cells.join('|');
    }
    rows.sort();
    out << rows;
  }
  return out;
}

// The rows of a query in its order, each as its cells' text joined by "|".
inline QStringList rowTexts(db::Connection& c, const QString& sql, const QVariantList& binds = {}) {
  QStringList out;
  QSqlQuery q = c.select(sql, binds);
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
    out << cells.join('|');
  }
  return out;
}

inline QStringList businessTables() {
  return QStringLiteral("kuchun FCkuchun Csouhuo CgddB SearchDG YFKminxi Rzhi").split(' ');
}

inline double stockOf(db::Connection& c, const QString& code, const QString& warehouse = {}) {
  if (warehouse.isEmpty()) return c.scalar(QStringLiteral("select 库存数量 from kuchun where 货品编码 = ?"), {code}).toDouble();
  return c.scalar(QStringLiteral("select 库存数量 from FCkuchun where 货品编码 = ? and 分仓库名 = ?"), {code, warehouse}).toDouble();
}

// "已付金额", "已退金额" and "未付款" of a document's index row; empty without one.
inline QStringList settledTexts(db::Connection& c, const QString& number) {
  QSqlQuery q = c.select(QStringLiteral("select 已付金额, 已退金额, 未付款 from SearchDG where 单号 = ?"), {number});
  if (!q.next()) return {};
  return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

// Runs a delete as its form does: one transaction, rolled back on a refusal or failure. Empty when it
// went through; else the refusal's message (`silent` for a refusal that shows none) or "删除失败："
// and the fault.
inline QString eraseInTransaction(db::Connection& c, const std::function<void()>& erase, const QString& silent = {}) {
  try {
    db::Transaction tx(c);
    erase();
    tx.commit();
    return {};
  } catch (const docs::Refusal& r) {
    return r.message.isEmpty() ? silent : r.message;
  } catch (const db::DbError& e) {
    return QStringLiteral("删除失败：") + e.text;
  }
}

inline void openSharedLists(db::Connection& c) {
  auto& s = app::session();
  s.WarehouseRs.open(c, QStringLiteral("select * from shop"));
  s.UnitRs.open(c, QStringLiteral("select * from danwei"));
  s.SalesmanRs.open(c, QStringLiteral("select * from shop where 1 = 0"));
  s.company = QStringLiteral("示例机械厂");
  s.user = QStringLiteral("张三");
}

// A fresh pair of databases with the fixture, the shared lists, a pinned day (2024/05/07) and
// scripted message boxes; finish() closes every form and drops them.
inline void start(testing::TestDatabases*& dbs, testing::ScriptedDriver*& driver) {
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  dbs = new testing::TestDatabases;
  dbs->installAsAppState();
  seedPurchasing(dbs->business);
  openSharedLists(dbs->business);
  driver = new testing::ScriptedDriver;
}

// start() and then `seed` over the business database.
template <class Seed>
void start(testing::TestDatabases*& dbs, testing::ScriptedDriver*& driver, Seed seed) {
  start(dbs, driver);
  seed(dbs->business);
}

inline void finish(testing::TestDatabases*& dbs, testing::ScriptedDriver*& driver) {
  Forms::unloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete driver;
  delete dbs;
  driver = nullptr;
  dbs = nullptr;
}

// finish() after disarming any injected fault.
inline void finishDisarmed(testing::TestDatabases*& dbs, testing::ScriptedDriver*& driver) {
  db::Connection::disarmFaults();
  finish(dbs, driver);
}

// A save that must store nothing: refused or failed, its message starting with `message`.
inline void verifyNotSaved(const docs::SaveOutcome& out, const QString& message) {
  QVERIFY(out.status == docs::SaveOutcome::Refused || out.status == docs::SaveOutcome::Failed);
  QVERIFY2(out.message.startsWith(message), qPrintable(out.message));
}

// After a write made to fail: the fault fired, and once it is disarmed `tables` hold `before`.
inline void verifyFaultLeft(db::Connection& c, const QStringList& tables, const QStringList& before) {
  QVERIFY(db::Connection::faultFired());
  db::Connection::disarmFaults();
  QCOMPARE(dump(c, tables), before);
}

// Runs `run` with `first` and with `second` at once, each in a thread of its own; true when both
// ended within 20 seconds (a thread still running is left, never destroyed).
template <class Run>
bool runAtOnce(Run run, const QString& first, const QString& second) {
  QThread* a = QThread::create(run, first);
  QThread* b = QThread::create(run, second);
  a->start();
  b->start();
  if (!a->wait(20000) || !b->wait(20000)) return false;
  delete a;
  delete b;
  return true;
}

// The rows of a return saved while its source is deleted on another workstation.
inline void returnFirstRows() {
  QTest::addColumn<bool>("returnFirst");
  QTest::newRow("the return first: the delete is refused") << true;
  QTest::newRow("the delete first: the return marks nothing") << false;
}

// A return and the delete of its source on two workstations at once: with `returnFirst` the
// return is written (`writeReturn`, in the first's transaction) while the other deletes, and
// `said` is what the delete said; else the source is deleted while the other saves the return
// (`saveReturn`), and `other` is its outcome. `eraseSource` deletes as the operator named.
inline void raceReturnAndDelete(testing::TestDatabases& dbs, bool returnFirst,
                                const std::function<void(db::Connection&)>& writeReturn,
                                const std::function<void(db::Connection&, const QString&)>& eraseSource,
                                const std::function<docs::SaveOutcome(db::Connection&)>& saveReturn, QString& said,
                                docs::SaveOutcome& other) {
  db::Connection& c = dbs.business;
  dbs.meanwhileOnAnother(
      [&] {
        if (returnFirst)
          writeReturn(c);
        else
          eraseSource(c, QStringLiteral("张三"));
      },
      [&](db::Connection& second) {
        if (returnFirst)
          said = eraseInTransaction(second, [&] { eraseSource(second, QStringLiteral("李四")); });
        else
          other = saveReturn(second);
      });
}

}  // namespace fixture
