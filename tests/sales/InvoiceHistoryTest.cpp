// LORVAN_DB_TEST
// Saved sales invoices: browsing back and forth, opening one by number, deleting one through the
// form (everything it stored undone), printing and exporting one.
#include <QtTest>

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "sales/SalesFixture.h"
#include "sales/XSkaidan.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "support/Widgets.h"

namespace invoice_history_test {

namespace {
QString number(QWidget* f) { return testing::control<QLineEdit>(f, "Text1")->text(); }
// An absent item reads as an empty string, just like a blank one.
QString cell(QWidget* f, int r, int c) {
  QTableWidgetItem* i = testing::control<QTableWidget>(f, "MSHFlexGrid1")->item(r, c);
  return i ? i->text() : QString();
}
int rows(QWidget* f) { return testing::control<QTableWidget>(f, "MSHFlexGrid1")->rowCount(); }
bool enabled(QWidget* f, const char* name) { return testing::control<QPushButton>(f, name)->isEnabled(); }
}  // namespace

// Label9 steps to the earlier invoice and Label10 to the later one; the new, unsaved invoice lies
// behind the last saved one. While a saved invoice is shown, Command4, which saves, is disabled
// and Command5, which deletes, is visible; back on the new invoice both are reversed. Invoices are
// stored by the save helper, by the fixture directly or through the form, and results are read
// from the controls, the messages in driver and table dumps.
class InvoiceHistoryTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedSales); }

  // The invoices are 0001 on the 6th and 0002 and 0010 on the 7th, with gaps between the numbers.
  // Two index rows are there only to be ignored. The walk goes back to the first invoice and then
  // forward to the new one, so each stop is checked for what the previous one may have left in the
  // form.
  void browsingBothWays() {
    save("2024/05/06", "KD-2024/05/06-0001", "G1");
    QList<sales::InvoiceLine> nine;
    // One line more than the eight rows the form shows at least: the grid has to grow to 9 for
    // this invoice and shrink to 8 for the next.
    for (int i = 0; i < 9; ++i) nine << fixture::receiptLine("G2", QStringLiteral("垫片%1").arg(i), 1, 1);
    sales::InvoiceHeader h = fixture::invoiceHeader();
    h.address = QStringLiteral("  路 1 号 ");
    h.due = QDate(2024, 6, 30);
    QCOMPARE(fixture::saveInvoice(dbs->business, h, nine, "KD-2024/05/07-0002").status, docs::SaveOutcome::Saved);
    // An index row without lines is passed over both ways.
    dbs->business.execute("insert into SearchDG (日期, 业务类型, 单号, 金额) values ('2024/05/07', '销售开单', 'KD-2024/05/07-0005', 0)");
    save("2024/05/07", "KD-2024/05/07-0010", "G4");
    save("2024/05/07", "SH-2024/05/07-0011", "G3", "采购收货");   // another type is never shown

    XSkaidan* f = static_cast<XSkaidan*>(Forms::show("XSkaidan"));
    // The new number follows the highest invoice number of the day, 0010. Gaps are not filled, and
    // the row of the other type does not push it to 0012.
    QCOMPARE(number(f), QStringLiteral("KD-2024/05/07-0011"));
    QStringList seen;
    // One click more than there are earlier invoices: the fourth finds nothing, leaves 0001 in
    // place and brings the message checked below.
    for (int i = 0; i < 4; ++i) {
      testing::click(f, "Label9");
      seen << number(f) + " " + cell(f, 0, 0) + " " + QString::number(rows(f));
    }
    QCOMPARE(seen, QStringList({"KD-2024/05/07-0010 G4 8", "KD-2024/05/07-0002 G2 9", "KD-2024/05/06-0001 G1 8",
                                "KD-2024/05/06-0001 G1 8"}));
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往销售开单"));
    for (const char* b : {"Command1", "Command2", "Command3", "Command4"}) QVERIFY(!enabled(f, b));
    // isVisibleTo asks whether the button would show within the form, so the result does not
    // depend on the form being on the screen.
    QVERIFY(testing::control<QPushButton>(f, "Command5")->isVisibleTo(f));
    QVERIFY(!testing::control<QComboBox>(f, "Combo2")->isVisibleTo(f));

    testing::click(f, "Label10");
    QCOMPARE(number(f), QStringLiteral("KD-2024/05/07-0002"));
    // Customer, warehouse and address as stored, with their blanks; dates trimmed.
    QCOMPARE(QStringList({testing::control<QLineEdit>(f, "Text3")->text(), testing::control<QLineEdit>(f, "Text8")->text()}),
             QStringList({"东方机械 ", "  路 1 号 "}));
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker2")->date(), QDate(2024, 6, 30));
    // Index 8 is the ninth line, the one beyond the usual eight rows.
    QCOMPARE(cell(f, 8, 1), QStringLiteral("垫片8"));
    testing::click(f, "Label10");
    QCOMPARE(number(f), QStringLiteral("KD-2024/05/07-0010"));
    // There is no saved invoice after 0010, so this step gives the message and returns to the new
    // invoice with its number, blank header and usable buttons.
    testing::click(f, "Label10");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QCOMPARE(number(f), QStringLiteral("KD-2024/05/07-0011"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("销售开单"));
    for (const char* box : {"Text3", "Text4", "Text8"}) QCOMPARE(testing::control<QLineEdit>(f, box)->text(), QString());
    // This is the date of 0010, the invoice shown last, not the 30 June of 0002.
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker2")->date(), QDate(2024, 6, 7));   // kept
    QVERIFY(enabled(f, "Command4"));
    QVERIFY(testing::control<QComboBox>(f, "Combo2")->isVisibleTo(f));
    QVERIFY(!testing::control<QPushButton>(f, "Command5")->isVisibleTo(f));
    QCOMPARE(rows(f), 8);
  }

  // With nothing saved yet, stepping back keeps the typed line but still locks saving.
  // Command4_Click is then called directly, past the disabled button, to show that the handler
  // itself stores nothing.
  void nothingEarlierKeepsTheNewLinesUnsaveable() {
    XSkaidan* f = static_cast<XSkaidan*>(Forms::show("XSkaidan"));
    f->enterCell(0, 0, "G1");
    testing::click(f, "Label9");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    QCOMPARE(cell(f, 0, 0), QStringLiteral("G1"));
    QVERIFY(!enabled(f, "Command4"));
    f->Command4_Click();
    QCOMPARE(dbs->business.scalar("select count(*) from SearchDG").toInt(), 0);
  }

  // The earlier of two invoices is asked for, so a form that simply showed the latest would be
  // noticed. The second call passes a number containing a quote and a delete statement: a form
  // still opens, saving stays locked, and the tables must be the same as before.
  void openByNumberShowsExactlyThatInvoice() {
    save("2024/05/07", "KD-2024/05/07-0002", "G2");
    save("2024/05/07", "KD-2024/05/07-0003", "G3");
    QWidget* f = OpenDocument("KD", QDate(2024, 5, 7), "KD-2024/05/07-0002");
    QVERIFY(f);
    QCOMPARE(number(f), QStringLiteral("KD-2024/05/07-0002"));
    QCOMPARE(cell(f, 0, 0), QStringLiteral("G2"));
    QVERIFY(!enabled(f, "Command4"));
    // A malformed number breaks nothing and stores nothing.
    const QStringList before = fixture::dump(dbs->business, fixture::salesTables());
    QVERIFY(OpenDocument("KD", QDate(2024, 5, 7), "KD-x'; delete from xskd; --"));
    QVERIFY(!enabled(f, "Command4"));
    QCOMPARE(fixture::dump(dbs->business, fixture::salesTables()), before);
  }

  // The order is seeded before the first dump, so its uncompleted lines belong to the state the
  // delete must restore. The log is not among the compared tables, because the delete adds an
  // entry to it.
  void saveThenDeleteThroughTheForm() {
    const QString order = fixture::seedSalesOrder(dbs->business);
    const QStringList tables{"kuchun", "FCkuchun", "xskd", "XsDDb", "SearchDG", "YSKminxi"};
    const QStringList before = fixture::dump(dbs->business, tables);
    XSkaidan* f = static_cast<XSkaidan*>(Forms::show("XSkaidan"));
    testing::choose(f, "Combo1", "东方机械");
    testing::choose(f, "Combo2", "原料仓");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "7");
    f->enterCell(1, 0, "G3");
    f->enterCell(1, 4, "2");
    // The grid has no column for the order number, so it is written into the line's buffer, and
    // this must happen before the save. Only a line that names its order completes one: the 7
    // pieces of G1 appear as 完成数量 7 below.
    f->buffer().set(f->buffer().lines().first().id, {{"销售订单号", order}});
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar("select 完成数量 from XsDDb where ID = 1").toDouble(), 7.0);
    // The save moved the form on to the next new invoice, so one step back is needed to show the
    // saved one, which Command5 then deletes.
    testing::click(f, "Label9");
    QCOMPARE(number(f), QStringLiteral("KD-2024/05/07-0001"));

    // Header check first, then the question; No changes nothing.
    testing::control<QLineEdit>(f, "Text4")->setText(QString());
    driver->clear();
    testing::click(f, "Command5");
    // The header message alone: with an empty warehouse the question must not be asked.
    QCOMPARE(driver->texts(), QStringList{"客户或出货仓不能为空！"});
    testing::control<QLineEdit>(f, "Text4")->setText("原料仓");
    driver->answers.enqueue(ui::Answer::No);
    testing::click(f, "Command5");
    QCOMPARE(dbs->business.scalar("select count(*) from xskd").toInt(), 2);

    driver->clear();
    testing::click(f, "Command5");
    // No answer is queued for this click, and the delete goes through. The form then looks for an
    // earlier invoice and finds none, which gives the second text.
    QCOMPARE(driver->texts(), QStringList({"您真的要删除吗？", "已到最前单！"}));
    QCOMPARE(fixture::dump(dbs->business, tables), before);
    QCOMPARE(dbs->business.scalar("select count(*) from Rzhi where 属性 = '删除'").toInt(), 1);
    QCOMPARE(rows(f), 8);
    QCOMPARE(cell(f, 0, 0), QString());
  }

  // After a delete the form goes to the invoice before it, here across a change of day, and not to
  // a new one.
  void deleteShowsThePreviousInvoice() {
    save("2024/05/06", "KD-2024/05/06-0003", "G1");
    save("2024/05/07", "KD-2024/05/07-0001", "G2");
    XSkaidan* f = static_cast<XSkaidan*>(Forms::show("XSkaidan"));
    testing::click(f, "Label9");
    testing::click(f, "Command5");
    QCOMPARE(number(f), QStringLiteral("KD-2024/05/06-0003"));
    QCOMPARE(cell(f, 0, 0), QStringLiteral("G1"));
  }

  void deleteRefusedOnceReceivedOrReturned_data() {
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("returned");
    QTest::newRow("received") << "12.00" << "0";
    QTest::newRow("returned") << "0" << "3.50";
    // 0.00 received is still nothing received, but it is not written as the save writes it, and
    // the delete must refuse it as well.
    QTest::newRow("zero written otherwise") << "0.00" << "0";
  }
  void deleteRefusedOnceReceivedOrReturned() {
    QFETCH(QString, paid);
    QFETCH(QString, returned);
    save("2024/05/07", "KD-2024/05/07-0001", "G2");
    // No where clause is needed: the save above made the only index row.
    dbs->business.execute("update SearchDG set 已付金额 = ?, 已退金额 = ?", {paid, returned});
    const QStringList before = fixture::dump(dbs->business, fixture::salesTables());
    XSkaidan* f = static_cast<XSkaidan*>(Forms::show("XSkaidan"));
    testing::click(f, "Label9");
    testing::click(f, "Command5");
    // Only the last message counts, so a question asked before the refusal does not matter.
    QCOMPARE(driver->messages.last().text, sales::invoiceSettledMessage());
    QCOMPARE(driver->messages.last().title, QStringLiteral("不能删除"));
    QCOMPARE(fixture::dump(dbs->business, fixture::salesTables()), before);
  }

  // Prints an invoice that is not yet saved. The report must show the header, the lines in grid
  // order and the figures 24 x 1.50 = 36.00, 3 x 0.25 = 0.75 and their total 36.75, while the
  // business tables stay as they were.
  void printedInvoiceChangesOnlyThePrintRow() {
    // Left from an earlier print. The invoice does not write this column, so the value must still
    // be there afterwards.
    dbs->work.execute("update prin set 供应商 = '上次的供应商'");
    XSkaidan* f = static_cast<XSkaidan*>(Forms::show("XSkaidan"));
    testing::choose(f, "Combo1", "东方机械");
    testing::choose(f, "Combo2", "原料仓");
    // Begins with = and contains quotes: it has to arrive in the report and in prin exactly as
    // typed, not as a formula.
    testing::type(f, "Text8", "=SUM(A1) \"南门\"");
    testing::control<QDateEdit>(f, "DTPicker2")->setDate(QDate(2024, 6, 30));
    testing::control<QComboBox>(f, "Combo4")->setEditText("箱");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "24");
    f->enterCell(0, 7, "第一批");
    f->enterCell(1, 0, "G2");
    f->enterCell(1, 4, "3");
    const QStringList business = fixture::dump(dbs->business, fixture::salesTables());
    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles, QStringList{"销售开单报表"});
    const QString text = driver->lastReportText;
    for (const char* s : {"示例机械厂", "销售开单", "东方机械", "KD-2024/05/07-0001", "2024/06/30", "原料仓",
                          "=SUM(A1) \"南门\"", "螺丝 M6", "垫片", "24", "第一批", "箱", "张三"})
      QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    // The printed invoice carries its figures: goods code, price, amount and total.
    for (const char* figure : {"G1", "1.50", "36.00", "0.25", "0.75", "36.75"})
      QVERIFY2(text.contains(QString::fromUtf8(figure)), figure);
    QVERIFY(text.indexOf("螺丝 M6") < text.indexOf("垫片"));
    // The column names do not tell what the invoice puts there: 发票类型 receives the due date,
    // 2024/06/30.
    QSqlQuery prin = dbs->work.select("select 进货仓, 客户, 发票类型, 单号, 业务员, 送货地址, 货品类别, admin, Gs, Dw, 供应商 from prin");
    QVERIFY(prin.next());
    QStringList got;
    for (int i = 0; i < 11; ++i) got << prin.value(i).toString();
    QCOMPARE(got, QStringList({"原料仓", "东方机械", "2024/06/30", "KD-2024/05/07-0001", "", "=SUM(A1) \"南门\"", "A", "张三",
                               "示例机械厂", "箱", "上次的供应商"}));
    QCOMPARE(fixture::dump(dbs->business, fixture::salesTables()), business);
    // The lines keep their categories: saved after the print, they are stored with them.
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar("select 货品类别 from xskd where 货品编码 = 'G1'").toString(), QStringLiteral("五金"));
  }

  // contains on a QStringList compares whole entries, so blanks and the kind of colon matter. The
  // total is 4 x 1.50 = 6.00. The due date was not entered, so it is the one a new form starts
  // with.
  void exportWritesTheHeaderSlotsAsText() {
    XSkaidan* f = static_cast<XSkaidan*>(Forms::show("XSkaidan"));
    testing::choose(f, "Combo1", "东方机械");
    testing::choose(f, "Combo2", "原料仓");
    testing::type(f, "Text8", "=1+2");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "4");
    QStringList texts;
    fixture::exportTexts(f, *driver, texts);
    for (const char* s : {"销售开单单据", "单号:KD-2024/05/07-0001", "客  户:东方机械", "出货仓:原料仓", "收款期限：2024/05/07",
                          " 送货地址:=1+2", "业务员:", "合 计:6.00"})
      QVERIFY2(texts.contains(QString::fromUtf8(s)), s);
  }

private:
  // Stores an invoice with a single line of 2 x 3 = 6. For another kind it writes just an index
  // row and ignores the code. Date and number are passed separately, so the caller keeps them in
  // step. A failed check in here does not stop the calling test.
  void save(const QString& date, const QString& no, const QString& code, const QString& kind = QStringLiteral("销售开单")) {
    if (kind != QStringLiteral("销售开单")) {
      dbs->business.execute("insert into SearchDG (日期, 业务类型, 单号, 金额) values (?, ?, ?, 0)", {date, kind, no});
      return;
    }
    sales::InvoiceHeader h = fixture::invoiceHeader();
    h.date = QDate::fromString(date, "yyyy/MM/dd");
    QCOMPARE(fixture::saveInvoice(dbs->business, h, {fixture::receiptLine(code, "货品" + code, 2, 3)}, no).status,
             docs::SaveOutcome::Saved);
  }
};

QTEST_MAIN(InvoiceHistoryTest)

}  // namespace invoice_history_test

#include "InvoiceHistoryTest.moc"
