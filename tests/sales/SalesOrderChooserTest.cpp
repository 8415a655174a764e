// LORVAN_DB_TEST
// The sales-order chooser over a small caller: the customer's open orders of the period, the
// outstanding lines handed over in ID order, an order with nothing left marked done when looked
// at, and a failed read that keeps the list.
#include <QtTest>

#include <QDateEdit>
#include <QRegularExpression>
#include <QTableView>

#include "sales/SalesFixture.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "widgets/document/SourceChooser.h"

namespace sales_order_chooser_test {

namespace {

// A document that takes what the chooser hands over.
class FakeInvoice : public QWidget, public SourceDocumentChooser {
public:
  QString customer;
  QList<SourceLine> received;
  void AddG_O(const SourceLine& line) override { received << line; }
  QString chooserPartner() const override { return customer; }
  QStringList texts() const {
    QStringList out;
    for (const SourceLine& s : received)
      out << QStringList{s.line.code, QString::number(s.line.quantity), QString::number(s.line.price), s.line.source,
                         s.salesman}
                 .join(' ');
    return out;
  }
};

struct OrderLineSeed {
  const char* code;
  double quantity, done;
  const char* salesman;
};

// An order's index row and lines, as the order's save writes them.
void seedOrder(db::Connection& c, const QString& number, const QString& date, const QString& customer,
               const QList<OrderLineSeed>& lines, const QString& kind = QStringLiteral("销售订单")) {
  c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 执行完毕) values (?, ?, ?, ?, ?, ?, ?)"),
            {date, kind, number, customer, 10.0, QStringLiteral("XsDDb"), QStringLiteral("否")});
  for (const OrderLineSeed& l : lines)
    c.execute(QStringLiteral("insert into XsDDb (单号, 日期, 客户, 业务员, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 单价, 数量, 完成数量) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {number, date, customer, QString::fromUtf8(l.salesman), QString::fromUtf8(l.code),
               QStringLiteral("品名") + QString::fromUtf8(l.code), QStringLiteral("五金"), QStringLiteral("库存商品"),
               QStringLiteral("个"), 2.5, l.quantity, l.done});
}

}  // namespace

class SalesOrderChooserTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() {
    fixture::start(dbs, driver);
    caller.customer = QStringLiteral("东方机械");
    caller.received.clear();
  }
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  // Lines in ID order with what is left of each; a line invoiced in full or beyond is not handed
  // over, and the first line's salesman comes along even when that line is not.
  void outstandingLinesInIdOrder() {
    seedOrder(dbs->business, "XD-2024/05/06-0001", "2024/05/06", "东方机械",
              {{"G1", 10, 10, "王五 "}, {"G2", 8, 3, "李四"}, {"G3", 5, 6, ""}, {"G4", 2.5, 0, ""}});
    QCOMPARE(listed(), QStringList{"XD-2024/05/06-0001"});
    testing::click(chooser(), "Command2");
    QCOMPARE(caller.texts(), QStringList({"G2 5 2.5 XD-2024/05/06-0001 王五", "G4 2.5 2.5 XD-2024/05/06-0001 王五"}));
    QVERIFY(!Forms::find("SelXsdd"));
  }

  void listedOrders_data() {
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QStringList>("numbers");
    const QStringList both{"XD-2024/05/07-0001", "XD-2024/05/01-0001"};
    QTest::newRow("period ends included") << "东方机械" << QDate(2024, 5, 1) << both;
    QTest::newRow("from the first day") << "东方机械" << QDate(2002, 1, 1) << (both + QStringList{"XD-2002/01/01-0001"});
    QTest::newRow("trailing blanks") << "东方机械  " << QDate(2024, 5, 1) << both;
    QTest::newRow("leading blank") << " 东方机械" << QDate(2024, 5, 1) << QStringList();
    QTest::newRow("quote") << "O'Brien" << QDate(2024, 5, 1) << QStringList{"XD-2024/05/02-0001"};
    QTest::newRow("percent") << "%" << QDate(2024, 5, 1) << QStringList();
    QTest::newRow("quote closes the text") << "' or '1'='1" << QDate(2024, 5, 1) << QStringList();
  }
  void listedOrders() {
    QFETCH(QString, customer);
    QFETCH(QDate, from);
    QFETCH(QStringList, numbers);
    auto& c = dbs->business;
    // Inserted out of number order: the list follows ID.
    seedOrder(c, "XD-2024/05/07-0001", "2024/05/07", "东方机械", {{"G1", 1, 0, ""}});
    seedOrder(c, "XD-2024/05/01-0001", "2024/05/01", "东方机械", {{"G1", 1, 0, ""}});
    seedOrder(c, "XD-2002/01/01-0001", "2002/01/01", "东方机械", {{"G1", 1, 0, ""}});
    seedOrder(c, "XD-2024/05/08-0001", "2024/05/08", "东方机械", {{"G1", 1, 0, ""}});   // after today
    seedOrder(c, "XD-2024/05/02-0001", "2024/05/02", "O'Brien", {{"G1", 1, 0, ""}});
    seedOrder(c, "XD-2024/05/03-0001", "2024/05/03", "东方机械公司", {{"G1", 1, 0, ""}});
    seedOrder(c, "CD-2024/05/03-0001", "2024/05/03", "东方机械", {{"G1", 1, 0, ""}}, "采购订单");
    seedOrder(c, "XD-2024/05/04-0001", "2024/05/04", "东方机械", {{"G1", 1, 0, ""}});
    c.execute("update SearchDG set 执行完毕 = '是' where 单号 = 'XD-2024/05/04-0001'");
    caller.customer = customer;
    QCOMPARE(listed(from), numbers);
    // The list is read again with the dates as they stand.
    testing::control<QDateEdit>(chooser(), "DTPicker1")->setDate(QDate(2024, 5, 7));
    testing::click(chooser(), "Command1");
    QCOMPARE(rows("MSHFlexGrid1").size(), int(numbers.contains("XD-2024/05/07-0001")));
  }

  // Looked at with nothing left, an order is done and leaves the list; one without lines is not.
  void nothingLeftMarksTheOrderDone() {
    auto& c = dbs->business;
    seedOrder(c, "XD-2024/05/06-0001", "2024/05/06", "东方机械", {{"G1", 10, 10, ""}, {"G2", 1, 2, ""}});
    seedOrder(c, "XD-2024/05/06-0002", "2024/05/06", "东方机械", {});
    QCOMPARE(listed(), QStringList({"XD-2024/05/06-0001", "XD-2024/05/06-0002"}));
    auto* list = testing::control<QTableView>(chooser(), "MSHFlexGrid1");
    static_cast<choosers::SourceChooser*>(chooser())->MSHFlexGrid1_Click(0);
    QCOMPARE(rows("MSHFlexGrid2").size(), 2);   // its lines stay shown
    QCOMPARE(rows("MSHFlexGrid1"), QStringList{"XD-2024/05/06-0002"});
    QCOMPARE(c.scalar("select 执行完毕 from SearchDG where 单号 = 'XD-2024/05/06-0001'").toString(), QStringLiteral("是"));
    list->setCurrentIndex(list->model()->index(0, 2));
    testing::click(chooser(), "Command2");
    QVERIFY(caller.received.isEmpty());
    QCOMPARE(c.scalar("select 执行完毕 from SearchDG where 单号 = 'XD-2024/05/06-0002'").toString(), QStringLiteral("否"));
    // Nothing sets it back, even when an invoice is deleted later.
    c.execute("update XsDDb set 完成数量 = 0");
    QCOMPARE(listed(), QStringList{"XD-2024/05/06-0002"});
  }

  void emptyListClosesOnOk() {
    QCOMPARE(listed(), QStringList());
    QCOMPARE(chooser()->windowModality(), Qt::WindowModal);
    QCOMPARE(chooser()->windowTitle(), QStringLiteral("选择销售订单"));
    testing::click(chooser(), "Command2");
    QVERIFY(!Forms::find("SelXsdd"));
    QVERIFY(driver->messages.isEmpty());
  }

  // A read that fails shows the database's reason; the list keeps what it showed.
  void failedReadKeepsTheList() {
    seedOrder(dbs->business, "XD-2024/05/06-0001", "2024/05/06", "东方机械", {{"G1", 1, 0, ""}});
    QCOMPARE(listed(), QStringList{"XD-2024/05/06-0001"});
    db::Connection::failMatching(QRegularExpression("from SearchDG"));
    testing::click(chooser(), "Command1");
    QCOMPARE(driver->messages.size(), 1);
    QCOMPARE(rows("MSHFlexGrid1"), QStringList{"XD-2024/05/06-0001"});
    db::Connection::failMatching(QRegularExpression("from XsDDb"));
    testing::click(chooser(), "Command2");
    QCOMPARE(driver->messages.size(), 2);
    QVERIFY(Forms::find("SelXsdd"));
    QVERIFY(caller.received.isEmpty());
  }

private:
  QWidget* chooser() const { return Forms::find("SelXsdd"); }
  // Opens the chooser for the caller (with the period starting at `from`) and returns the orders listed.
  QStringList listed(const QDate& from = QDate(2002, 1, 1)) {
    auto* d = dynamic_cast<SourceChooserDialog*>(Forms::load("SelXsdd"));
    testing::control<QDateEdit>(Forms::find("SelXsdd"), "DTPicker1")->setDate(from);
    d->chooseFor(&caller);
    Forms::show("SelXsdd");
    return rows("MSHFlexGrid1");
  }
  // The 单号 (order list) or 货品编码 (lines) of every row of a grid.
  QStringList rows(const char* grid) {
    auto* view = testing::control<QTableView>(chooser(), grid);
    auto* m = view->model();
    int key = -1;
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == (QString(grid) == "MSHFlexGrid1" ? "单号" : "货品编码")) key = c;
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, key).data().toString();
    return out;
  }

  FakeInvoice caller;
};

QTEST_MAIN(SalesOrderChooserTest)

}  // namespace sales_order_chooser_test

#include "SalesOrderChooserTest.moc"
