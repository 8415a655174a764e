// LORVAN_DB_TEST
// The cash sale window: a new sale with its customer list and quick add, line entry and the unit
// change, saving through the buttons with every message, browsing both ways, opening by number,
// deleting, printing and exporting.
#include <QtTest>

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "sales/SalesFixture.h"
#include "sales/XKXS.h"
#include "shell/OpenDocument.h"
#include "support/DocumentSaveMessages.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "widgets/form/DataEnvironment.h"

namespace cash_sale_form_test {

namespace {
// Grid columns: 0 code, 1 name, 2 unit, 3 count, 4 quantity, 5 price, 6 amount, 7 remark.
QTableWidget* grid(QWidget* f) { return testing::control<QTableWidget>(f, "MSHFlexGrid1"); }
// A cell without an item reads as empty, so a blank line and a line never filled compare alike.
QString cell(QWidget* f, int r, int c) {
  QTableWidgetItem* i = grid(f)->item(r, c);
  return i ? i->text() : QString();
}
QString text(QWidget* f, const char* name) { return testing::control<QLineEdit>(f, name)->text(); }
// Empty, not 0.00, while a new sale has no amounts.
QString total(QWidget* f) { return testing::control<QLabel>(f, "C_jine")->text(); }
bool enabled(QWidget* f, const char* name) { return testing::control<QPushButton>(f, name)->isEnabled(); }
}  // namespace

// Drives the window XKXS through its buttons, boxes and grid, with the scripted driver recording
// messages and giving the answers. Most slots then compare whole table rows, so an unwanted change
// in stock, receivables or the log table shows as well as a missing one. The seeded data and the
// current day, 2024/05/07, decide the document numbers expected here.
class CashSaleFormTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Seeds anew before each data row, so stock and document numbers start from the same point.
  void init() { fixture::start(dbs, driver, fixture::seedSales); }

  void newSaleAndItsCustomers() {
    dbs->work.execute("update JiyiZL set XKXS = ?", {QStringLiteral("箱 ")});
    // Added last but numbered first: the list follows the table until a customer is quick-added.
    dbs->business.execute("insert into kehu (客户, 代号) values ('甲方', '10000')");
    XKXS* f = open();
    QCOMPARE(f->windowTitle(), QStringLiteral("-- 现款销售 --"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("现款销售"));
    // No sale is stored for the day yet, so numbering starts at 0001.
    QCOMPARE(text(f, "Text1"), QStringLiteral("XK-2024/05/07-0001"));
    QCOMPARE(grid(f)->rowCount(), 8);
    // The remembered unit was stored with a trailing blank. The column heading must show it
    // without.
    QCOMPARE(grid(f)->horizontalHeaderItem(3)->text(), QStringLiteral("箱"));
    // A new sale has nothing stored to delete.
    QVERIFY(testing::control<QPushButton>(f, "Command5")->isHidden());
    QCOMPARE(entries(f), QStringList({"<新客户...>", "---------------------", "东方机械", "南方贸易", "甲方"}));
    testing::choose(f, "Combo1", "南方贸易");
    testing::choose(f, "Combo1", "---------------------");
    // The dashed entry is a divider: choosing it leaves the customer picked before.
    QCOMPARE(text(f, "Text3"), QStringLiteral("南方贸易"));
    // The new-customer entry empties the box even when the dialog is then cancelled.
    testing::choose(f, "Combo1", "<新客户...>");
    QCOMPARE(text(f, "Text3"), QString());
    testing::click(Forms::find("KeHuadd"), "Command2");
    QCOMPARE(text(f, "Text3"), QString());
    // Cancelling adds no entry.
    QCOMPARE(entries(f).size(), 5);
    // A stored one comes back chosen, in a list now in code order.
    testing::choose(f, "Combo1", "<新客户...>");
    // A quote and a percent sign in the name must reach the table and come back unchanged.
    testing::type(Forms::find("KeHuadd"), "Text1(0)", "它's 100%");
    testing::click(Forms::find("KeHuadd"), "Command1");
    QCOMPARE(text(f, "Text3"), QStringLiteral("它's 100%"));
    // 甲方 has code 10000 and moves to the front, and the new customer comes last.
    QCOMPARE(entries(f), QStringList({"<新客户...>", "---------------------", "甲方", "东方机械", "南方贸易", "它's 100%"}));
    testing::control<QComboBox>(f, "Combo4")->setEditText(QStringLiteral("个"));
    Forms::unload("XKXS");
    // The unit is written back when the window is unloaded, ready for the next time it opens.
    QCOMPARE(dbs->work.scalar("select XKXS from JiyiZL").toString(), QStringLiteral("个"));
  }

  void unitChangeOnTheCurrentLine_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("line");   // unit, quantity, price, amount afterwards
    QTest::addColumn<QString>("total");
    // G1 costs 1.50 a piece, so a box of 12 costs 18.00, and 3 of them 54.00. The quantity is not
    // converted.
    QTest::newRow("old price times the factor") << 0 << "" << QStringList{"箱", "3", "18.00", "54.00"} << "54.00";
    // A given price replaces the calculated one: 3 x 20 = 60.
    QTest::newRow("the price given") << 0 << "20" << QStringList{"箱", "3", "20.00", "60.00"} << "60.00";
    QTest::newRow("a line without goods") << 1 << "" << QStringList{"个", "3", "1.50", "4.50"} << "4.50";
  }
  void unitChangeOnTheCurrentLine() {
    QFETCH(int, row);
    QFETCH(QString, price);
    XKXS* f = open();
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "3");
    grid(f)->setCurrentCell(row, 0);
    driver->clear();
    f->Udw(QStringLiteral("箱"), 12, price);
    QCOMPARE(driver->texts(), QStringList());
    QTEST(QStringList({cell(f, 0, 2), cell(f, 0, 4), cell(f, 0, 5), cell(f, 0, 6)}), "line");
    QTEST(total(f), "total");
    QCOMPARE(cell(f, 1, 2), QString());
  }

  // Typed cells that are no number or too large: a message, and the line as it was.
  void badCellsChangeNothing_data() {
    // The column numbers are those of the grid: 3 is the count, 4 the quantity, 5 the price.
    // Letters get a message of their own per column, while 20 digits give the same one for
    // quantity and price.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("count letters") << 3 << "abc" << "请输入数字！";
    QTest::newRow("quantity letters") << 4 << "abc" << "数量不是数字！";
    QTest::newRow("quantity of 20 digits") << 4 << "12345678901234567890" << "数字太大！";
    QTest::newRow("price letters") << 5 << "abc" << "价格不是数字！";
    QTest::newRow("price of 20 digits") << 5 << "12345678901234567890" << "数字太大！";
  }
  void badCellsChangeNothing() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    XKXS* f = open();
    testing::control<QComboBox>(f, "Combo4")->setEditText(QStringLiteral("箱"));
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "3");
    // Forgets earlier messages, so the one read below comes from the bad cell.
    driver->clear();
    f->enterCell(0, column, typed);
    QTEST(driver->lastText(), "message");
    // The count stays empty because the quantity was typed directly, and 3 x 1.50 is still 4.50.
    QCOMPARE(QStringList({cell(f, 0, 3), cell(f, 0, 4), cell(f, 0, 5), cell(f, 0, 6), total(f)}),
             QStringList({"", "3", "1.50", "4.50", "4.50"}));
  }

  void savedThroughTheFormThenTheNextSale() {
    dbs->work.execute("update JiyiZL set XKXS = ?", {QStringLiteral("箱")});
    XKXS* f = open();
    // 200 characters, far more than is stored: the saved rows below hold the first 50.
    fillHeader(f, QString(200, QChar(u'长')));
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 3, "2");
    // 2 boxes of 12 make 24 pieces, and 24 x 1.50 = 36.00.
    QCOMPARE(total(f), QStringLiteral("36.00"));   // the total follows the count at once
    f->enterCell(1, 0, "G4");
    f->enterCell(1, 4, "20");   // 原料仓 holds 10: the stock goes below zero without a word
    // Rounded to 12.35 before it is multiplied: 20 x 12.35 = 247, where 12.346 would have given
    // 246.92.
    f->enterCell(1, 5, "12.346");
    f->enterCell(1, 7, "50% 'off'");
    driver->clear();
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    const QString head = "XK-2024/05/07-0001|2024/05/07|东方机械|原料仓|" + QString(50, QChar(u'长')) + "||";
    // The header is repeated on both lines. G1 carries its count of 2 next to the quantity 24,
    // while the count of G4 stays empty.
    QCOMPARE(fixture::dump(dbs->business, {"XKXSb"}),
             QStringList({"XKXSb: " + head + "G1|螺丝 M6|五金|库存商品|个|箱|1.5|2|24|36||0|1",
                          "XKXSb: " + head + "G4|胶水|五金|库存商品|个|箱|12.35||20|247|50% 'off'|0|2"}));
    // 10 - 20 = -10 in the chosen warehouse, and the other one is untouched.
    QCOMPARE(fixture::stockOf(dbs->business, "G4", "原料仓"), -10.0);
    QCOMPARE(fixture::stockOf(dbs->business, "G4", "成品仓"), 0.0);
    // 36 + 247 = 283, the same amount that goes into the customer's row in YSKminxi.
    QCOMPARE(dbs->business.scalar("select 金额 from SearchDG").toDouble(), 283.0);
    QCOMPARE(fixture::dump(dbs->business, {"YSKminxi"}),
             QStringList{"YSKminxi: 1|东方机械|2024/05/07|XK-2024/05/07-0001|现款销售|283|0|283|0"});
    QCOMPARE(dbs->business.scalar("select count(*) from Rzhi where 对象 = '现款销售' and 属性 = '保存'").toInt(), 1);
    // The next sale of the day with the same header, eight blank lines and no total.
    QCOMPARE(text(f, "Text1"), QStringLiteral("XK-2024/05/07-0002"));
    QCOMPARE(total(f), QString());
    QCOMPARE(grid(f)->rowCount(), 8);
    QCOMPARE(cell(f, 0, 0), QString());
    // Customer and warehouse carry over to the next sale. Number, lines and total start afresh.
    QCOMPARE(QStringList({text(f, "Text3"), text(f, "Text4")}), QStringList({"东方机械", "原料仓"}));
  }

  // The rows are shared with other document windows, and the arguments fit them to this one.
  void saveMessages_data() { testing::documentSaveMessageRows("customer", true); }
  // Each case opens the window, fills it as its setup says, and presses the button under test. The
  // helper checks the messages, and what is left here is whether the lines survive a refused save.
  void saveMessages() {
    QFETCH(QString, button);
    QFETCH(QString, setup);
    XKXS* f = open();
    testing::fillForSaveMessage(f, setup, "东方机械");
    // Stored past the window after it has opened, so the number it shows can be used up before its
    // own save.
    if (setup == "taken")
      QCOMPARE(fixture::saveCashSale(dbs->business, fixture::cashSaleHeader(), {fixture::receiptLine("G2", "垫片", 1, 1)}).status,
               docs::SaveOutcome::Saved);
    testing::clickForSaveMessage(f, "XKXS", driver, dbs->business);
    // A failed check inside the helper returns from the helper alone, so this stops the slot as
    // well.
    if (QTest::currentTestFailed()) return;
    // After a refused save the user's lines must still be there: G5 in its own case, G1 when the
    // number was taken and Command4 was pressed.
    if (setup == "G5" || (setup == "taken" && button == "Command4")) QCOMPARE(cell(f, 0, 0), setup == "G5" ? "G5" : "G1");
  }

  void browsingBothWaysAndByNumber() {
    save("2024/05/06", "XK-2024/05/06-0001", "G1");
    QList<docs::DocumentLine> twelve;
    // Twelve lines, more than the eight a blank sale shows, to make the grid grow.
    for (int i = 0; i < 12; ++i) twelve << fixture::receiptLine("G2", QStringLiteral("垫片%1").arg(i), 1, 1);
    sales::CashSaleHeader h = fixture::cashSaleHeader();
    // Blanks at both ends, to see that browsing shows the address exactly as stored.
    h.address = QStringLiteral("  路 1 号 ");
    QCOMPARE(fixture::saveCashSale(dbs->business, h, twelve, "XK-2024/05/07-0002").status, docs::SaveOutcome::Saved);
    save("2024/05/07", "XK-2024/05/07-0013", "G4");
    QCOMPARE(fixture::saveInvoice(dbs->business, fixture::invoiceHeader(), {fixture::receiptLine("G3", "钢板", 1, 1)},
                                  "KD-2024/05/07-0020").status,
             docs::SaveOutcome::Saved);   // another type is never shown

    XKXS* f = open();
    // One above the highest number of the day, 13, not the first gap. The invoice's 0020 has no
    // influence.
    QCOMPARE(text(f, "Text1"), QStringLiteral("XK-2024/05/07-0014"));
    QStringList seen;
    // Four steps back over three sales: the fourth stays on the oldest and gives the message. The
    // grid has 12 rows for the long sale and goes back to 8 for the short ones.
    for (int i = 0; i < 4; ++i) {
      testing::click(f, "Label9");
      seen << text(f, "Text1") + " " + cell(f, 0, 0) + " " + QString::number(grid(f)->rowCount());
    }
    QCOMPARE(seen, QStringList({"XK-2024/05/07-0013 G4 8", "XK-2024/05/07-0002 G2 12", "XK-2024/05/06-0001 G1 8",
                                "XK-2024/05/06-0001 G1 8"}));
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往现款销售单"));
    // A stored sale is for viewing: the editing and saving buttons are off, and the delete button
    // appears instead.
    for (const char* b : {"Command1", "Command2", "Command3", "Command4"}) QVERIFY(!enabled(f, b));
    QVERIFY(testing::control<QPushButton>(f, "Command5")->isVisibleTo(f));
    QVERIFY(!testing::control<QComboBox>(f, "Combo2")->isVisibleTo(f));

    testing::click(f, "Label10");
    QCOMPARE(text(f, "Text1"), QStringLiteral("XK-2024/05/07-0002"));
    // Customer, warehouse and address as stored, with their blanks; browsed lines keep their figures.
    QCOMPARE(QStringList({text(f, "Text3"), text(f, "Text4"), text(f, "Text8")}),
             QStringList({"东方机械 ", "成品仓", "  路 1 号 "}));
    // Row 11 is the twelfth line, beyond the usual eight.
    QCOMPARE(QStringList({cell(f, 11, 1), cell(f, 11, 4), cell(f, 11, 5), cell(f, 11, 6)}),
             QStringList({"垫片11", "1", "1.00", "1.00"}));
    QCOMPARE(f->buffer().lines().first().get("货品属性"), QStringLiteral("库存商品"));
    // The first step reaches 0013. The second runs past the end, gives the message and returns to
    // a new sale.
    testing::click(f, "Label10");
    testing::click(f, "Label10");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QCOMPARE(text(f, "Text1"), QStringLiteral("XK-2024/05/07-0014"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("现款销售"));
    // Nothing of the browsed sale may stay behind in the boxes of the new one.
    for (const char* box : {"Text3", "Text4", "Text8"}) QCOMPARE(text(f, box), QString());
    QVERIFY(enabled(f, "Command4"));
    QCOMPARE(grid(f)->rowCount(), 8);

    // A later one reached from a new sale (its date moved back) is read-only.
    testing::control<QDateEdit>(f, "DTPicker1")->setDate(QDate(2024, 5, 6));
    // Going forward starts from the date in the window: from 6 May the next sale is 0002 of 7 May.
    testing::click(f, "Label10");
    QCOMPARE(text(f, "Text1"), QStringLiteral("XK-2024/05/07-0002"));
    for (const char* b : {"Command1", "Command2", "Command3", "Command4"}) QVERIFY(!enabled(f, b));

    // Opened by number: exactly that sale, never to be saved again.
    QCOMPARE(OpenDocument("XK", QDate(2024, 5, 7), "XK-2024/05/07-0013"), f);
    // The window already open is reused, not a second one created.
    QCOMPARE(text(f, "Text1"), QStringLiteral("XK-2024/05/07-0013"));
    QCOMPARE(cell(f, 0, 0), QStringLiteral("G4"));
    QVERIFY(!enabled(f, "Command4"));
  }

  void deleteThroughTheForm() {
    save("2024/05/06", "XK-2024/05/06-0003", "G1");
    const QStringList tables{"kuchun", "FCkuchun", "XKXSb", "SearchDG", "YSKminxi"};
    // Taken before the second sale is saved, so deleting that sale has to bring stock, sale rows
    // and receivables back to exactly this.
    const QStringList before = fixture::dump(dbs->business, tables);
    XKXS* f = open();
    testing::choose(f, "Combo1", "东方机械");
    testing::choose(f, "Combo2", "原料仓");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "7");
    testing::click(f, "Command4");
    // 10 - 7 = 3.
    QCOMPARE(fixture::stockOf(dbs->business, "G1", "原料仓"), 3.0);
    // Saving moved the window on to a new sale, so one step back shows the sale just stored.
    testing::click(f, "Label9");
    QCOMPARE(text(f, "Text1"), QStringLiteral("XK-2024/05/07-0001"));

    // The header check comes before the question; No changes nothing.
    testing::control<QLineEdit>(f, "Text4")->setText(QString());
    driver->clear();
    testing::click(f, "Command5");
    QCOMPARE(driver->texts(), QStringList{"客户或出货仓不能为空！"});
    testing::control<QLineEdit>(f, "Text4")->setText("成品仓");   // the stored warehouse gets the stock back
    // Answers the next question alone. Once the queue is empty, the later questions let the
    // deletion go ahead.
    driver->answers.enqueue(ui::Answer::No);
    testing::click(f, "Command5");
    // Two sales of one line each: both are still stored.
    QCOMPARE(dbs->business.scalar("select count(*) from XKXSb").toInt(), 2);

    driver->clear();
    testing::click(f, "Command5");
    QCOMPARE(driver->texts(), QStringList{"您真的要删除吗？"});
    // The stock went back to 原料仓, where the sale was stored, although the box said 成品仓.
    QCOMPARE(fixture::dump(dbs->business, tables), before);
    QCOMPARE(text(f, "Text1"), QStringLiteral("XK-2024/05/06-0003"));   // the one before
    // A sale something was returned against stays.
    dbs->business.execute("update SearchDG set 已退金额 = '0.00'");
    driver->clear();
    testing::click(f, "Command5");
    // Even a returned amount of 0.00 blocks the deletion. The check follows the question, so both
    // messages appear.
    QCOMPARE(driver->texts(), QStringList({"您真的要删除吗？", sales::cashSaleReturnedMessage()}));
    QCOMPARE(driver->messages.last().title, QStringLiteral("不能删除"));
    QCOMPARE(dbs->business.scalar("select count(*) from XKXSb").toInt(), 1);
  }

  void printedSaleChangesOnlyThePrintRow() {
    // A value this report does not fill in. It has to be unchanged after printing.
    dbs->work.execute("update prin set 供应商 = '上次的供应商'");
    XKXS* f = open();
    // Looks like a formula and holds quotes: it must be printed and stored literally.
    fillHeader(f, "=SUM(A1) \"南门\"");
    testing::control<QComboBox>(f, "Combo4")->setEditText("箱");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 3, "2");
    f->enterCell(0, 7, "第一批");
    f->enterCell(1, 0, "G2");
    f->enterCell(1, 4, "3");
    // Printing comes before saving here, so the business tables must not change at all.
    const QStringList business = fixture::dump(dbs->business, fixture::cashSaleTables());
    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles, QStringList{"现款销售开单报表"});
    const QString printed = driver->lastReportText;
    // 36.00 for the 24 pieces of G1 plus 0.75 for the 3 of G2 gives the 36.75.
    for (const char* s : {"示例机械厂", "现款销售单", "东方机械", "XK-2024/05/07-0001", "原料仓", "=SUM(A1) \"南门\"", "螺丝 M6",
                          "垫片", "箱", "24", "1.50", "36.00", "0.75", "第一批", "开单:", "张三", "合计:", "36.75"})
      QVERIFY2(printed.contains(QString::fromUtf8(s)), s);
    QVERIFY(printed.indexOf("螺丝 M6") < printed.indexOf("垫片"));
    QSqlQuery prin = dbs->work.select("select 进货仓, 客户, 单号, 合计, 业务员, 送货地址, 货品类别, admin, Gs, Dw, 供应商 from prin");
    QVERIFY(prin.next());
    QStringList got;
    for (int i = 0; i < 11; ++i) got << prin.value(i).toString();
    // The work row takes header, total and unit from the window. 业务员 is empty because none was
    // chosen, and 供应商 keeps its earlier value.
    QCOMPARE(got, QStringList({"原料仓", "东方机械", "XK-2024/05/07-0001", "36.75", "", "=SUM(A1) \"南门\"", "A", "张三",
                               "示例机械厂", "箱", "上次的供应商"}));
    QCOMPARE(fixture::dump(dbs->business, fixture::cashSaleTables()), business);
    // Blank lines print as empty rows: the report reads all eight buffer lines.
    QCOMPARE(dataenv::fetch("XKxsP").first().lines.rows.size(), 8);
    // The lines keep their categories: saved after the print, they are stored with them.
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar("select 货品类别 from XKXSb where 货品编码 = 'G1'").toString(), QStringLiteral("五金"));
  }

  // The address "=1+2" must arrive in the sheet as those characters, not as a formula with the
  // result 3. The total is 4 x 1.50 = 6.00.
  void exportWritesTheHeaderSlotsAsText() {
    XKXS* f = open();
    fillHeader(f, "=1+2");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "4");
    QStringList texts;
    fixture::exportTexts(f, *driver, texts);
    for (const char* s : {"现 款 销 售 单", "单号:XK-2024/05/07-0001", "客  户:东方机械", "出货仓:原料仓", " 送货地址:=1+2",
                          "业务员:", "合 计:6.00"})
      QVERIFY2(texts.contains(QString::fromUtf8(s)), s);
  }

private:
  // The cast is unchecked: it relies on the name "XKXS" being registered for this class.
  XKXS* open() { return static_cast<XKXS*>(Forms::show("XKXS")); }
  // Customer and warehouse are chosen from the lists, so both must exist in the seeded data. The
  // address is free text.
  void fillHeader(XKXS* f, const QString& address) {
    testing::choose(f, "Combo1", "东方机械");
    testing::choose(f, "Combo2", "原料仓");
    testing::type(f, "Text8", address);
  }
  QStringList entries(QWidget* f) {
    auto* c = testing::control<QComboBox>(f, "Combo1");
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  // Stores a sale of one line without the window. Date and number are passed separately and not
  // compared, so the caller keeps them in step. The date must be written yyyy/MM/dd, or it parses
  // to an invalid one.
  void save(const QString& date, const QString& no, const QString& code) {
    sales::CashSaleHeader h = fixture::cashSaleHeader();
    h.date = QDate::fromString(date, "yyyy/MM/dd");
    QCOMPARE(fixture::saveCashSale(dbs->business, h, {fixture::receiptLine(code, "货品" + code, 2, 3)}, no).status,
             docs::SaveOutcome::Saved);
  }
};

QTEST_MAIN(CashSaleFormTest)

}  // namespace cash_sale_form_test

#include "CashSaleFormTest.moc"
