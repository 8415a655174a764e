// LORVAN_DB_TEST
// Sales orders: the delete refused while an invoice has completed a line, also when the invoice
// is being saved on another workstation at that moment.
#include <QtTest>

#include <QThread>

#include "platform/Transaction.h"
#include "sales/SalesFixture.h"
#include "sales/SalesOrderService.h"

namespace {

const QString kOrder = QStringLiteral("XD-2024/05/06-0001");

// Deletes as the form does: one transaction, rolled back on a refusal or failure.
QString erase(db::Connection& c, const QString& number) {
  try {
    db::Transaction tx(c);
    sales::eraseSalesOrder(c, number, QStringLiteral("张三"));
    tx.commit();
    return {};
  } catch (const docs::Refusal& r) {
    return r.title + QLatin1Char('|') + r.message;
  } catch (const db::DbError& e) {
    return QStringLiteral("删除失败：") + e.text;
  }
}

void seedIndexRow(db::Connection& c) {
  c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 执行完毕) values (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("2024/05/06"), QStringLiteral("销售订单"), kOrder, QStringLiteral("东方机械"), 0.0,
             QStringLiteral("XsDDb"), QStringLiteral("否")});
}

}  // namespace

class SalesOrderTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    fixture::start(dbs, driver);
    fixture::seedSales(dbs->business);
    fixture::seedSalesOrder(dbs->business);
    seedIndexRow(dbs->business);
  }
  void cleanup() {
    db::Connection::disarmFaults();
    fixture::finish(dbs, driver);
  }

  void deleteRefusedWhileInvoiced() {
    auto& c = dbs->business;
    c.execute("update XsDDb set 完成数量 = 2 where 货品编码 = 'G2'");
    const QStringList before = fixture::dump(c, fixture::salesTables());
    QCOMPARE(erase(c, kOrder), QStringLiteral("不能删除|订单已有销售！除非先删除销售开单！"));
    QCOMPARE(fixture::dump(c, fixture::salesTables()), before);
    c.execute("update XsDDb set 完成数量 = 0");
    QCOMPARE(erase(c, kOrder), QString());
    QCOMPARE(c.scalar("select count(*) from XsDDb").toInt(), 0);
    QCOMPARE(c.scalar("select count(*) from SearchDG").toInt(), 0);
    QCOMPARE(c.scalar("select count(*) from Rzhi where 对象 = '销售订单' and 属性 = '删除'").toInt(), 1);
  }

  // An order deleted first: the invoice copied from it saves and completes nothing.
  void invoiceAfterTheOrderWasDeleted() {
    auto& c = dbs->business;
    QCOMPARE(erase(c, kOrder), QString());
    const docs::SaveOutcome out =
        fixture::saveInvoice(c, fixture::invoiceHeader(), {fixture::receiptLine("G1", "螺丝 M6", 5, 1.5, kOrder)});
    QCOMPARE(out.status, docs::SaveOutcome::Saved);
    QCOMPARE(c.scalar("select count(*) from XsDDb").toInt(), 0);
    QCOMPARE(c.scalar("select count(*) from xskd").toInt(), 1);
  }

  // Another workstation saves an invoice against the order while it is being deleted here: the
  // delete waits for that save and is then refused.
  void deleteWaitsForAnInvoiceBeingSaved() {
    if (!testing::onPostgres()) QSKIP("two workstations meet only on a server");
    auto& c = dbs->business;
    db::Transaction invoice(c);
    sales::InvoiceHeader h = fixture::invoiceHeader();
    h.number = QStringLiteral("KD-2024/05/07-0001");
    sales::writeInvoice(c, h, {fixture::receiptLine("G2", "垫片", 4, 0.25, kOrder)});
    QString result = QStringLiteral("not run");
    const db::Target target = dbs->businessTarget;
    QThread* other = QThread::create([&result, target] {
      db::Connection w;
      result = w.open(target, false) ? erase(w, kOrder) : w.lastError();
    });
    other->start();
    QVERIFY(!other->wait(500));   // the delete waits on the order's lines
    invoice.commit();
    QVERIFY(other->wait(10000));
    delete other;
    QCOMPARE(result, QStringLiteral("不能删除|订单已有销售！除非先删除销售开单！"));
    QCOMPARE(c.scalar("select 完成数量 from XsDDb where 货品编码 = 'G2'").toDouble(), 4.0);
    QCOMPARE(c.scalar("select count(*) from SearchDG where 单号 = ?", {kOrder}).toInt(), 1);
  }

private:
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(SalesOrderTest)
#include "SalesOrderTest.moc"
