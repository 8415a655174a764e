// LORVAN_DB_TEST
// The sales invoice form: a new invoice, line entry, its messages, saving through the buttons,
// the customer quick entry, browsing, deleting, printing and exporting.
#include <QtTest>

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "sales/SalesFixture.h"
#include "sales/XSkaidan.h"
#include "support/DocumentSaveMessages.h"
#include "support/FormTest.h"
#include "support/Widgets.h"

namespace invoice_form_test {

namespace {
// Grid columns: 0 code, 1 name, 2 unit, 3 count, 4 quantity, 5 price, 6 amount, 7 remark.
QString cell(QWidget* f, int r, int c) { return testing::control<QTableWidget>(f, "MSHFlexGrid1")->item(r, c)->text(); }
QString text(QWidget* f, const char* name) { return testing::control<QLineEdit>(f, name)->text(); }
}  // namespace

// dbs and driver come from the FormTest base. A test opens the form, fills it through its controls
// and enterCell, then reads back the grid, the labels and the messages that driver collected.
// Stored documents are checked in dbs->business, the unit the form remembers in dbs->work.
class InvoiceFormTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedSales); }

  // This returns a pointer and fillHeader takes a parameter, so Qt Test runs neither as a test
  // although both stand among the private slots. The cast is unchecked and relies on Forms::show
  // giving an XSkaidan for this name.
  XSkaidan* open() { return static_cast<XSkaidan*>(Forms::show("XSkaidan")); }
  void fillHeader(XSkaidan* f) {
    testing::choose(f, "Combo1", "东方机械");
    testing::choose(f, "Combo2", "原料仓");
    testing::type(f, "Text8", "北京路 8 号");
    testing::control<QDateEdit>(f, "DTPicker2")->setDate(QDate(2024, 6, 7));
  }

  // Follows the remembered unit both ways. 箱 must be in JiyiZL before the form opens, because it
  // becomes the heading of the count column; the unit typed into Combo4 is written back when the
  // form is unloaded.
  void newInvoiceAndItsUnit() {
    dbs->work.execute("update JiyiZL set XK = ?", {QStringLiteral("箱")});
    XSkaidan* f = open();
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    QCOMPARE(grid->rowCount(), 8);
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("0.00"));
    QCOMPARE(text(f, "Text1"), QStringLiteral("KD-2024/05/07-0001"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("销售开单"));
    QCOMPARE(grid->horizontalHeaderItem(3)->text(), QStringLiteral("箱"));
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker2")->date(), QDate(2024, 5, 7));
    QVERIFY(testing::control<QPushButton>(f, "Command5")->isHidden());
    auto* customers = testing::control<QComboBox>(f, "Combo1");
    QCOMPARE(QStringList({customers->itemText(0), customers->itemText(1), customers->itemText(2), customers->itemText(3)}),
             QStringList({"<新客户...>", "---------------------", "东方机械", "南方贸易"}));
    // The separator changes nothing; the new-customer entry empties the box and the dialog's
    // customer comes back to it.
    testing::choose(f, "Combo1", "东方机械");
    testing::choose(f, "Combo1", "---------------------");
    QCOMPARE(text(f, "Text3"), QStringLiteral("东方机械"));
    testing::choose(f, "Combo1", "<新客户...>");
    QCOMPARE(text(f, "Text3"), QString());
    QVERIFY(Forms::find("KeHuadd"));
    dbs->business.execute("insert into kehu (客户, 代号) values ('西北公司', '20003')");
    f->partnerAdded("西北公司");
    QCOMPARE(text(f, "Text3"), QStringLiteral("西北公司"));
    // Entries 0 to 3 were there before, so the new customer now stands behind them without the
    // form being reopened.
    QCOMPARE(customers->findText("西北公司"), 4);
    Forms::unload("KeHuadd");
    testing::control<QComboBox>(f, "Combo4")->setEditText(QStringLiteral("个"));
    Forms::unload("XSkaidan");
    QCOMPARE(dbs->work.scalar("select XK from JiyiZL").toString(), QStringLiteral("个"));
  }

  // Entry in one cell of a line holding G1 (1.50 a piece, 12 to a box) with quantity 3, counted in boxes.
  void lineEntry_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("line");   // count, quantity, price, amount afterwards
    // 2.5 boxes x 12 = 30 pieces, and 30 x 1.50 = 45.00: the count sets the quantity, and the
    // amount follows from the quantity.
    QTest::newRow("count in boxes") << 3 << "2.5" << "" << QStringList{"2.5", "30", "1.50", "45.00"};
    // A refused entry leaves the line as it was: no count, quantity 3, amount 3 x 1.50 = 4.50.
    QTest::newRow("count not a number") << 3 << "abc" << "请输入数字！" << QStringList{"", "3", "1.50", "4.50"};
    QTest::newRow("quantity") << 4 << "4" << "" << QStringList{"", "4", "1.50", "6.00"};
    QTest::newRow("quantity letters") << 4 << "abc" << "数量不是数字！" << QStringList{"", "3", "1.50", "4.50"};
    QTest::newRow("quantity commas anywhere") << 4 << "1,2,3" << "数量不是数字！" << QStringList{"", "3", "1.50", "4.50"};
    QTest::newRow("quantity of 20 digits") << 4 << "12345678901234567890" << "数字太大！"
                                           << QStringList{"", "3", "1.50", "4.50"};
    // 2.126 is kept as 2.13, and 3 x 2.13 = 6.39. Multiplying the typed price would give 6.378,
    // shown as 6.38.
    QTest::newRow("price rounds, amount of stored figures") << 5 << "2.126" << "" << QStringList{"", "3", "2.13", "6.39"};
    // A well-formed decimal, yet with 16 digits it gets the same message as letters; the overlong
    // quantity above has a message of its own.
    QTest::newRow("price of 16 digits") << 5 << "1.234567890123456" << "价格不是数字！" << QStringList{"", "3", "1.50", "4.50"};
    QTest::newRow("price letters") << 5 << "x1" << "价格不是数字！" << QStringList{"", "3", "1.50", "4.50"};
  }
  void lineEntry() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QStringList, line);
    dbs->work.execute("update JiyiZL set XK = ?", {QStringLiteral("箱")});
    XSkaidan* f = open();
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "3");
    // Drops what the two setup entries may have said, so that the comparison below sees the tested
    // entry alone: no message or exactly one.
    driver->clear();
    f->enterCell(0, column, typed);
    QCOMPARE(driver->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(QStringList({cell(f, 0, 3), cell(f, 0, 4), cell(f, 0, 5), cell(f, 0, 6)}), line);
  }

  // Messages are collected over the whole test and compared in the order of the calls. Row 1 has
  // no goods, so quantity and price are refused with 货品 in the text, count and remark with 产品. Row
  // 0 has goods, but its boxes cannot be turned into pieces.
  void entryRefusals() {
    XSkaidan* f = open();
    testing::control<QComboBox>(f, "Combo4")->setEditText(QStringLiteral("箱"));
    f->enterCell(0, 0, "G2");   // no box rule for G2
    f->enterCell(1, 4, "5");
    f->enterCell(1, 5, "5");
    f->enterCell(1, 3, "1");
    f->enterCell(1, 7, "备注");
    f->enterCell(0, 3, "2");
    QCOMPARE(driver->texts(), QStringList({"你没有选择货品！", "你没有选择货品！", "你没有选择产品！", "你没有选择产品！",
                                           "G2单位换算不成立！"}));
    // With no box rule the 2 boxes must not turn into a quantity.
    QCOMPARE(cell(f, 0, 4), QStringLiteral("0"));
  }

  // One line is entered by count and one by quantity. G1: 2 boxes x 12 = 24 pieces, amount 36. G4:
  // the price 12.346 is kept as 12.35, so 20 x 12.35 = 247. Together they make the 283.00 still
  // owed in the index row.
  void savedThroughTheFormAndNextInvoice() {
    dbs->work.execute("update JiyiZL set XK = ?", {QStringLiteral("箱")});
    XSkaidan* f = open();
    fillHeader(f);
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 3, "2");
    f->enterCell(1, 0, "G4");
    f->enterCell(1, 4, "20");   // 原料仓 holds 10: the stock goes negative without a word
    f->enterCell(1, 5, "12.346");
    driver->clear();
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    QCOMPARE(fixture::dump(dbs->business, {"xskd"}),
             QStringList({"xskd: KD-2024/05/07-0001|2024/05/07|东方机械|原料仓||北京路 8 号|2024/06/07|G1|螺丝 M6|五金|原材料|个|"
                          "1.5|2|24|36||箱|0||1",
                          "xskd: KD-2024/05/07-0001|2024/05/07|东方机械|原料仓||北京路 8 号|2024/06/07|G4|胶水|五金|原材料|个|"
                          "12.35||20|247||箱|0||2"}));
    QCOMPARE(fixture::stockOf(dbs->business, "G4", "原料仓"), -10.0);
    QCOMPARE(dbs->business.scalar("select 未付款 from SearchDG").toString(), QStringLiteral("283.00"));
    // The next invoice of the day with the same header, eight blank lines and no total.
    QCOMPARE(text(f, "Text1"), QStringLiteral("KD-2024/05/07-0002"));
    // After a save the total is an empty text, unlike the 0.00 of a form just opened.
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QString());
    QCOMPARE(testing::control<QTableWidget>(f, "MSHFlexGrid1")->rowCount(), 8);
    QCOMPARE(cell(f, 0, 0), QString());
    QCOMPARE(QStringList({text(f, "Text3"), text(f, "Text4"), text(f, "Text8")}),
             QStringList({"东方机械", "原料仓", "北京路 8 号"}));
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker2")->date(), QDate(2024, 6, 7));
  }

  void saveMessages_data() { testing::documentSaveMessageRows("customer"); }
  // The setup column and its rows come from the shared helper, which also fills the form and
  // clicks. Only what is special to the invoice is checked here.
  void saveMessages() {
    QFETCH(QString, setup);
    XSkaidan* f = open();
    testing::fillForSaveMessage(f, setup, "东方机械");
    // The number is used up after the form was opened and filled, so the form still holds 0001
    // when its save is clicked. It has to end on 0002.
    if (setup == "taken")
      QCOMPARE(fixture::saveInvoice(dbs->business, fixture::invoiceHeader(), {fixture::receiptLine("G2", "垫片", 1, 1)}).status,
               docs::SaveOutcome::Saved);
    testing::clickForSaveMessage(f, "XSkaidan", driver, dbs->business);
    // A check that fails inside the helper returns from the helper only, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed()) return;
    if (setup == "taken") QCOMPARE(text(f, "Text1"), QStringLiteral("KD-2024/05/07-0002"));
    // The entered line is still in the grid after the message.
    if (setup == "G5") QCOMPARE(cell(f, 0, 0), QStringLiteral("G5"));
  }

  // Closing without saving must drop the typed line, so that showing the form again does not bring
  // it back. The answer is queued first because the question comes up within Forms::unload.
  void reopenedAfterTheCloseBoxShowsBlankLines() {
    XSkaidan* f = open();
    f->enterCell(0, 0, "G1");
    driver->answers.enqueue(ui::Answer::Yes);   // close without saving
    Forms::unload("XSkaidan");
    f = open();
    QCOMPARE(cell(f, 0, 0), QString());
    QCOMPARE(testing::control<QTableWidget>(f, "MSHFlexGrid1")->rowCount(), 8);
  }
};

QTEST_MAIN(InvoiceFormTest)

}  // namespace invoice_form_test

#include "InvoiceFormTest.moc"
