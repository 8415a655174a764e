// LORVAN_DB_TEST
// Two workstations on one shared database, for each document type: saves of one day meet on one
// number, one document is deleted twice at once, and two returns go against one line at once.
#include <QtTest>

#include "purchasing/ReturnFixture.h"
#include "sales/SalesFixture.h"
#include "sales/SalesReturnService.h"

namespace two_workstations_test {

using docs::DocumentLine;

namespace {

// What the tables below do with one document type.
struct SalesType {
  QString prefix;
  // Stores a document under `number` (inside the caller's transaction).
  std::function<void(db::Connection&, const QString& number, const QList<DocumentLine>&)> write;
  // Saves through the numbered save, proposed under `number`.
  std::function<docs::SaveOutcome(db::Connection&, const QString& number, const QList<DocumentLine>&,
                                  const std::function<bool(const QString&)>& renumber)>
      save;
  std::function<void(db::Connection&, const QString& number)> erase;
};

const SalesType& salesType(const QString& prefix) {
  static const QList<SalesType> types{
      {QStringLiteral("KD"),
       [](db::Connection& c, const QString& number, const QList<DocumentLine>& lines) {
         sales::InvoiceHeader h = fixture::invoiceHeader();
         h.number = number;
         sales::writeInvoice(c, h, lines);
       },
       [](db::Connection& c, const QString& number, const QList<DocumentLine>& lines,
          const std::function<bool(const QString&)>& renumber) {
         return sales::saveInvoice(c, fixture::invoiceHeader(), number, lines, renumber);
       },
       [](db::Connection& c, const QString& number) { sales::eraseInvoice(c, number, QStringLiteral("张三")); }},
      {QStringLiteral("XK"),
       [](db::Connection& c, const QString& number, const QList<DocumentLine>& lines) {
         sales::CashSaleHeader h = fixture::cashSaleHeader();
         h.number = number;
         sales::writeCashSale(c, h, lines);
       },
       [](db::Connection& c, const QString& number, const QList<DocumentLine>& lines,
          const std::function<bool(const QString&)>& renumber) {
         return sales::saveCashSale(c, fixture::cashSaleHeader(), number, lines, renumber);
       },
       [](db::Connection& c, const QString& number) { sales::eraseCashSale(c, number, QStringLiteral("张三")); }},
  };
  for (const SalesType& t : types)
    if (t.prefix == prefix) return t;
  qFatal("no sales type %s", qPrintable(prefix));
}

// The document types of the tables, and whether their line is taken from a sales order.
void salesTypes() {
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<bool>("fromOrder");
  QTest::newRow("invoice") << "KD" << true;
  QTest::newRow("cash sale") << "XK" << false;
}

// A return type: the document it returns against (stored by `seed`), its header and its lines.
struct ReturnType {
  QString prefix, source;
  std::function<void(db::Connection&)> seed;
  docs::DocumentHeader header;
  std::function<void(db::Connection&, const docs::DocumentHeader&, const QList<DocumentLine>&)> write;
  std::function<docs::SaveOutcome(db::Connection&, const docs::DocumentHeader&, const QString& number,
                                  const QList<DocumentLine>&, const std::function<bool(const QString&)>&)>
      save;
  QString sourceLines;   // the line table of the source, holding 退货数量
};

ReturnType returnType(const QString& prefix) {
  if (prefix == QLatin1String("XT"))
    return {prefix, QStringLiteral("KD-2024/05/07-0001"),
            [](db::Connection& c) { QVERIFY(fixture::seedSoldDocuments(c)); }, fixture::invoiceHeader(QStringLiteral("原料仓")),
            sales::writeSalesReturn, sales::saveSalesReturn, QStringLiteral("xskd")};
  return {prefix, fixture::kReceipt, fixture::saveReturnableReceipt, fixture::returnHeader(), purchasing::writePurchaseReturn,
          purchasing::savePurchaseReturn, QStringLiteral("Csouhuo")};
}

QString numbered(const QString& prefix, int serial) {
  return prefix + QStringLiteral("-2024/05/07-") + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

}  // namespace

class TwoWorkstationsTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    fixture::start(dbs, driver);
    fixture::seedSales(dbs->business);
  }
  void cleanup() {
    if (!dbs) return;
    db::Connection::disarmFaults();
    fixture::finish(dbs, driver);
  }

  // Two workstations sell the same goods from one warehouse at once: the one that meets the
  // other's number is asked again and saves under the next; the stock (and an order line's
  // completion) counts both exactly.
  void saveAtOnce_data() { salesTypes(); }
  void saveAtOnce() {
    QFETCH(QString, prefix);
    QFETCH(bool, fromOrder);
    const SalesType& type = salesType(prefix);
    auto& c = dbs->business;
    const QString order = fromOrder ? fixture::seedSalesOrder(c) : QString();
    const QList<DocumentLine> lines{fixture::receiptLine("G1", "螺丝 M6", 4, 1.5, order)};
    docs::SaveOutcome other;
    QStringList asked;
    dbs->meanwhileOnAnother([&] { type.write(c, numbered(prefix, 1), lines); },
                            [&](db::Connection& second) {
                              other = type.save(second, numbered(prefix, 1), lines, [&](const QString& n) {
                                asked << n;
                                return true;
                              });
                            });
    QCOMPARE(other.status, docs::SaveOutcome::Saved);
    QCOMPARE(other.number, numbered(prefix, 2));
    QCOMPARE(asked, QStringList{numbered(prefix, 2)});
    QCOMPARE(fixture::stockOf(c, "G1"), 2.0);
    QCOMPARE(fixture::stockOf(c, "G1", "成品仓"), -8.0);
    if (fromOrder) QCOMPARE(c.scalar("select 完成数量 from XsDDb where ID = 1").toDouble(), 8.0);
  }

  // Two workstations delete one document at once: one deletes, the other is refused, and the stock
  // comes back once.
  void deleteAtOnce_data() { salesTypes(); }
  void deleteAtOnce() {
    QFETCH(QString, prefix);
    const SalesType& type = salesType(prefix);
    auto& c = dbs->business;
    // G1 on two lines: its stock comes back once for each.
    const QList<DocumentLine> lines{fixture::receiptLine("G1", "螺丝 M6", 1, 1.5), fixture::receiptLine("G2", "垫片", 2, 0.25),
                                    fixture::receiptLine("G3", "钢板 2mm", 3, 120), fixture::receiptLine("G4", "胶水", 4, 12.35),
                                    fixture::receiptLine("G1", "油漆", 5, 30)};
    QCOMPARE(type.save(c, numbered(prefix, 1), lines, [](const QString&) { return true; }).status,
             docs::SaveOutcome::Saved);
    QString said = QStringLiteral("not run");
    dbs->meanwhileOnAnother([&] { type.erase(c, numbered(prefix, 1)); },
                            [&](db::Connection& second) {
                              said = fixture::eraseInTransaction(second, [&] { type.erase(second, numbered(prefix, 1)); });
                            });
    QCOMPARE(said, QStringLiteral("单据%1已不存在，可能已被其他用户删除！").arg(numbered(prefix, 1)));
    QCOMPARE(fixture::stockOf(c, "G1", "成品仓"), 0.0);
    QCOMPARE(fixture::stockOf(c, "G1"), 10.0);
    QCOMPARE(c.scalar("select count(*) from Rzhi where 属性 = '删除'").toInt(), 1);
  }

  // Two workstations return goods against one line of a sale or receipt at once: both quantities
  // and amounts count.
  void returnsOnOneLineAtOnce_data() {
    QTest::addColumn<QString>("prefix");
    QTest::newRow("sales return") << "XT";
    QTest::newRow("purchase return") << "TH";
  }
  void returnsOnOneLineAtOnce() {
    QFETCH(QString, prefix);
    const ReturnType type = returnType(prefix);
    auto& c = dbs->business;
    type.seed(c);
    const auto line = [&](double qty) {
      DocumentLine l = fixture::receiptLine("G1", "货品G1", qty, 1.5);
      l.source = type.source;
      return l;
    };
    docs::SaveOutcome other;
    dbs->meanwhileOnAnother(
        [&] {
          docs::DocumentHeader h = type.header;
          h.number = numbered(prefix, 1);
          type.write(c, h, {line(4)});
        },
        [&](db::Connection& second) {
          other = type.save(second, type.header, numbered(prefix, 1), {line(3)}, [](const QString&) { return true; });
        });
    QCOMPARE(other.status, docs::SaveOutcome::Saved);
    QCOMPARE(c.scalar(QStringLiteral("select 退货数量 from %1 where 货品编码 = 'G1' order by ID limit 1").arg(type.sourceLines))
                 .toDouble(),
             7.0);
    QCOMPARE(fixture::settledTexts(c, type.source), QStringList({"0", "10.50", "50.50"}));
  }

private:
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(TwoWorkstationsTest)

}  // namespace two_workstations_test

#include "TwoWorkstationsTest.moc"
