// LORVAN_DB_TEST
// The sales return window: lines copied through the sold-document chooser and saved, every message
// with its title, browsing with the sold-document numbers, deleting, printing and exporting.
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include "sales/SalesFixture.h"
#include "sales/SalesReturnService.h"
#include "sales/XSth.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/document/SourceChooser.h"

namespace sales_return_form_test {

using fixture::returnedLine;

namespace {
// The two sold documents that seedSoldDocuments puts in the database before a test. From the
// amounts checked below, the invoice holds 24 of G1 at 1.50 and 100 of G2 at 0.25, together 61.00.
const QString kInvoice = QStringLiteral("KD-2024/05/07-0001");
const QString kCash = QStringLiteral("XK-2024/05/07-0001");
// The number saveReturn builds for its default day, which is also the number a freshly opened
// window proposes on that day.
const QString kReturn = QStringLiteral("XT-2024/05/07-0001");

// Grid columns: 0 code, 1 name, 2 unit, 3 count, 4 quantity, 5 price, 6 amount, 7 remark, 8 sold document.
QTableWidget* grid(QWidget* f) { return testing::control<QTableWidget>(f, "MSHFlexGrid1"); }
// A grid position without an item reads as empty text, so tests can compare rows that were never
// filled.
QString cell(QWidget* f, int r, int c) {
  QTableWidgetItem* i = grid(f)->item(r, c);
  return i ? i->text() : QString();
}
// One row as code, quantity, price, amount and sold document. A blank row gives four blanks, the
// separators of five empty texts, and a row without a sold document ends in one blank.
QString line(QWidget* f, int r) {
  return QStringList({cell(f, r, 0), cell(f, r, 4), cell(f, r, 5), cell(f, r, 6), cell(f, r, 8)}).join(' ');
}
QString text(QWidget* f, const char* name) { return testing::control<QLineEdit>(f, name)->text(); }

// Stores a return directly through the service, without the window. The number follows the day and
// ends in 0001, so a test can store one return a day with it; the "earlier" step of messages uses
// the day before for that reason. The callback agrees to whatever the save asks.
void saveReturn(db::Connection& c, const QList<docs::DocumentLine>& lines, const QDate& day = QDate(2024, 5, 7)) {
  docs::DocumentHeader h = fixture::invoiceHeader(QStringLiteral("原料仓"));
  h.date = day;
  const QString number = "XT-" + day.toString("yyyy/MM/dd") + "-0001";
  QCOMPARE(sales::saveSalesReturn(c, h, number, lines, [](const QString&) { return true; }).status, docs::SaveOutcome::Saved);
}
}  // namespace

// Drives the real window: a test opens it with open(), types and clicks through its controls, then
// reads what the scripted driver recorded and what the tables hold. The databases and the driver
// come from the FormTest base.
class SalesReturnFormTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Qt Test runs this before each test function and again before each data row, so a row starts
  // from newly seeded tables. The sold documents come after the sales seed, and a failure there
  // stops the row before it opens a window.
  void init() {
    fixture::start(dbs, driver, fixture::seedSales);
    QVERIFY(fixture::seedSoldDocuments(dbs->business));
  }

  // Part of the invoice's G2 and all of the cash sale came back before: the chooser lists both
  // sales, offers only what is left and the save marks the invoice.
  void chosenSaleLinesSaved() {
    auto& c = dbs->business;
    // Of the 100 sold, 60 of G2 remain to be returned, while G1 keeps its full 24. The marks are
    // set straight on the sold lines, so neither the stock nor the invoice's returned amount knows
    // of these 40.
    c.execute("update xskd set 退货数量 = 40 where 货品编码 = 'G2'");
    c.execute("update XKXSb set 退货数量 = 5");
    XSth* f = open();
    testing::choose(f, "Combo1", "东方机械");
    testing::choose(f, "Combo2", "原料仓");
    // The cash sale is listed although nothing is left on it; what is left is worked out only when
    // a sale is taken over.
    QCOMPARE(listed(f), QStringList({kInvoice, kCash}));
    QCOMPARE(chooser()->windowModality(), Qt::WindowModal);
    // Rows count from 0, so this is the cash sale, second in the list just checked.
    chooser()->MSHFlexGrid1_Click(1);
    testing::click(chooser(), "Command2");   // the fully returned cash sale offers nothing
    // Taking over a sale with nothing left still closes the chooser and leaves the grid empty.
    QVERIFY(!Forms::find("XS_sel_dan"));
    QCOMPARE(cell(f, 0, 0), QString());
    // Opened again without clicking a row: the confirm button then takes the first sale listed,
    // the invoice.
    listed(f);
    testing::click(chooser(), "Command2");
    // G1 gives 24 × 1.50 = 36.00 and G2 gives 60 × 0.25 = 15.00, the 51.00 of the total label
    // below. The third row is still blank.
    QCOMPARE(QStringList({line(f, 0), line(f, 1), line(f, 2)}),
             QStringList({"G1 24 1.50 36.00 " + kInvoice, "G2 60 0.25 15.00 " + kInvoice, "    "}));
    QCOMPARE(text(f, "Text4"), QStringLiteral("成品仓"));   // where the goods left from
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("51.00"));
    // A line deleted: the others are numbered from 1 again.
    f->enterCell(2, 0, "G3");
    // The delete button works on the current row, so G1's row has to be made current first.
    grid(f)->setCurrentCell(0, 0);
    testing::click(f, "Command3");
    QStringList ids;
    // The buffer is read as well as the grid, because the numbering is kept in its lines; the
    // third id belongs to a line the grid shows as blank.
    for (const auto& l : f->buffer().lines()) ids << QString::number(l.id);
    QCOMPARE(ids.mid(0, 3), QStringList({"1", "2", "3"}));
    QCOMPARE(QStringList({cell(f, 0, 0), cell(f, 1, 0)}), QStringList({"G2", "G3"}));
    // G3 was typed by hand and names no sold document. With a quantity it is saved as the second
    // line.
    f->enterCell(1, 4, "1");

    // Empties the record so that the next check sees only what saving says, which has to be
    // nothing.
    driver->clear();
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    QCOMPARE(fixture::dump(c, {"XStuihuo"}).size(), 2);
    QCOMPARE(c.scalar("select 退入仓 from XStuihuo where 货品编码 = 'G2'").toString(), QStringLiteral("成品仓"));
    QCOMPARE(c.scalar("select 销售单号 from XStuihuo where 货品编码 = 'G2'").toString(), kInvoice);
    // The 40 returned before plus the 60 of this return.
    QCOMPARE(c.scalar("select 退货数量 from xskd where 货品编码 = 'G2'").toDouble(), 100.0);
    // G1's line was deleted from the grid before the save, so its sold line stays unmarked.
    QCOMPARE(c.scalar("select 退货数量 from xskd where 货品编码 = 'G1'").toDouble(), 0.0);
    // The sale had taken 100 out of this warehouse; the 60 coming back leave -40.
    QCOMPARE(fixture::stockOf(c, "G2", "成品仓"), -40.0);
    QSqlQuery idx = c.select("select 已退金额, 未付款 from SearchDG where 单号 = ?", {kInvoice});
    QVERIFY(idx.next());
    // Only this return's 15.00 counts as returned, since the earlier 40 were marked on the line
    // alone; 61.00 - 15.00 leaves 46.00 unpaid.
    QCOMPARE(QStringList({idx.value(0).toString(), idx.value(1).toString()}), QStringList({"15.00", "46.00"}));
    // After a save the window moves on to the day's next number.
    QCOMPARE(text(f, "Text1"), QStringLiteral("XT-2024/05/07-0002"));
  }

  // The customer as typed picks the sales: a quote is a plain character, blanks at the end do not count.
  void chooserListsTheCustomersSales_data() {
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("trailing blank") << "东方机械 " << QStringList{kInvoice, kCash};
    QTest::newRow("quote") << "O'Brien" << QStringList{"KD-2024/05/06-0001"};
    // A percent sign would match any name if the customer were compared as a pattern, so the empty
    // list shows a plain comparison.
    QTest::newRow("percent") << "%" << QStringList();
    // Pasted into the statement as it stands, this text would make its condition true for other
    // customers' sales as well. The empty list shows that it is compared as a value.
    QTest::newRow("quote closes the text") << "' or '1'='1" << QStringList();
  }
  void chooserListsTheCustomersSales() {
    QFETCH(QString, customer);
    sales::InvoiceHeader h = fixture::invoiceHeader();
    h.partner = QStringLiteral("O'Brien");
    h.date = QDate(2024, 5, 6);
    // Two invoices for the customer with the quote, one the day before today and one the day
    // after, so the "quote" row checks the name and the end of the period together.
    QCOMPARE(fixture::saveInvoice(dbs->business, h, {fixture::receiptLine("G2", "垫片", 1, 1)}, "KD-2024/05/06-0001").status,
             docs::SaveOutcome::Saved);
    h.date = QDate(2024, 5, 8);   // after today: outside the period
    QCOMPARE(fixture::saveInvoice(dbs->business, h, {fixture::receiptLine("G2", "垫片", 1, 1)}, "KD-2024/05/08-0001").status,
             docs::SaveOutcome::Saved);
    XSth* f = open();
    testing::type(f, "Text3", customer);
    QTEST(listed(f), "numbers");
    // A customer without sales gets an empty list and no message.
    QVERIFY(driver->messages.isEmpty());
  }

  // Every message of the window with its title; nothing is saved or deleted by any of them.
  // Steps: "Text3=…" types a header box, "unit=…" the counting unit, "r,c=…" enters a cell, "saved"
  // stores a return under the window's number, "earlier" one of the day before, "drop G1" removes
  // the goods, any other a click.
  void messages_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("messages");   // text|title
    const QStringList header{"Text3=东方机械", "Text4=成品仓"};
    // The goods come before the quantity, as a cell other than the code is refused on a row
    // without goods; see the "without goods" rows below.
    const QStringList g1 = header + QStringList{"0,0=G1", "0,4=5"};
    const int yes = int(ui::Answer::Yes), no = int(ui::Answer::No);
    // A customer of one blank counts as none.
    QTest::newRow("chooser without a customer") << QStringList{"Text3= ", "Label12"} << QList<int>{}
                                                << QStringList{"客户不能为空！|提示"};
    // Command1 asks before it checks, so a Yes has to be queued to reach the refusal. Command4 in
    // the next row asks nothing first and words its refusal differently.
    QTest::newRow("save without a warehouse") << QStringList{"Text3=东方机械", "0,0=G1", "0,4=5", "Command1"} << QList<int>{yes}
                                              << QStringList{"你是否要保存|提示", "请填写完整！|提示"};
    QTest::newRow("save and new without a customer") << QStringList{"Text4=成品仓", "0,0=G1", "0,4=5", "Command4"}
                                                     << QList<int>{} << QStringList{"请添写完整!|提示"};
    // The return is stored after the window opened with the same number, so the save finds the
    // number taken. Declining the new number must leave the tables as they were.
    QTest::newRow("number taken, renumbering declined")
        << (QStringList{"saved"} + g1 + QStringList{"Command4"}) << QList<int>{no}
        << QStringList{"当前单号已有，现当前单号系统已自动更改，现在是否保存？|提示"};
    QTest::newRow("no line with goods") << (header + QStringList{"Command4"}) << QList<int>{}
                                        << QStringList{"没有满足条件的记录要保存！|"};
    QTest::newRow("goods without a row in the warehouse") << (header + QStringList{"0,0=G5", "0,4=5", "Command4"})
                                                           << QList<int>{} << QStringList{"该货品在分仓中没找到或错误！|提示"};
    QTest::newRow("goods gone since typed") << (g1 + QStringList{"drop G1", "Command4"}) << QList<int>{}
                                            << QStringList{"在库中没有找到或有多个该货品！|保存"};
    // Label9 browses back to the stored return; its warehouse is then blanked, so the delete is
    // refused after the question was answered with Yes.
    QTest::newRow("delete without a warehouse") << QStringList{"earlier", "Label9", "Text4=", "Command5"} << QList<int>{yes}
                                                << QStringList{"您真的要删除吗？|删除", "请添写客户或退入仓!|提示"};
    QTest::newRow("price without goods") << QStringList{"0,5=2"} << QList<int>{} << QStringList{"你没有选择货品！|提示"};
    QTest::newRow("quantity without goods") << QStringList{"0,4=2"} << QList<int>{} << QStringList{"你没有选择货品！|提示"};
    QTest::newRow("count without goods") << QStringList{"0,3=2"} << QList<int>{} << QStringList{"你没有选择产品！|提示"};
    QTest::newRow("remark without goods") << QStringList{"0,7=x"} << QList<int>{} << QStringList{"你没有选择产品！|提示"};
    QTest::newRow("count letters") << QStringList{"0,0=G1", "0,3=abc"} << QList<int>{} << QStringList{"请输入数字！|输入"};
    QTest::newRow("count without a box rule") << QStringList{"unit=箱", "0,0=G2", "0,3=2"} << QList<int>{}
                                              << QStringList{"G2单位换算不成立！|单位换算"};
    QTest::newRow("quantity letters") << QStringList{"0,0=G1", "0,4=abc"} << QList<int>{} << QStringList{"数量不是数字！|提示"};
    QTest::newRow("quantity of 20 digits") << QStringList{"0,0=G1", "0,4=12345678901234567890"} << QList<int>{}
                                           << QStringList{"数字太大！|提示"};
    QTest::newRow("price letters") << QStringList{"0,0=G1", "0,5=abc"} << QList<int>{} << QStringList{"价格不是数字！|提示"};
    QTest::newRow("price of 20 digits") << QStringList{"0,0=G1", "0,5=12345678901234567890"} << QList<int>{}
                                        << QStringList{"数字太大！|提示"};
  }
  void messages() {
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, answers);
    auto& c = dbs->business;
    XSth* f = open();
    // Answers are queued before the first step, since a question comes up in the middle of a click
    // and takes the next answer from the queue.
    for (int a : answers) driver->answers.enqueue(ui::Answer(a));
    QStringList before;
    for (const QString& step : steps) {
      const int eq = step.indexOf('=');
      // The tables are recorded after the return is stored, so that the return itself is part of
      // what has to survive.
      if (step == "saved" || step == "earlier") {
        saveReturn(c, {returnedLine("G1", 2, 1.5, kInvoice)}, step == "saved" ? QDate(2024, 5, 7) : QDate(2024, 5, 6));
        before = fixture::dump(c, {"kuchun", "FCkuchun", "xskd", "XStuihuo", "SearchDG", "YSKminxi"});
      } else if (step == "drop G1") {
        c.execute("delete from kuchun where 货品编码 = 'G1'");
      } else if (step.startsWith("unit=")) {
        // Steps starting with "unit=" or "Text" have to be recognised before the general test for
        // an equals sign, which would read them as a row and column.
        testing::control<QComboBox>(f, "Combo4")->setEditText(step.mid(eq + 1));
      } else if (step.startsWith("Text")) {
        testing::type(f, step.left(eq), step.mid(eq + 1));
      } else if (eq > 0) {
        // "0,4=5" splits into row 0, column 4 and the text 5.
        const QStringList at = step.left(eq).split(',');
        f->enterCell(at[0].toInt(), at[1].toInt(), step.mid(eq + 1));
      } else {
        // Recorded at the first click, after the typing and after "drop G1", so that changes made
        // by the steps themselves are not taken for changes made by the window.
        if (before.isEmpty()) before = fixture::dump(c, {"kuchun", "FCkuchun", "xskd", "XStuihuo", "SearchDG", "YSKminxi"});
        testing::click(f, step);
      }
    }
    QStringList got;
    for (const auto& m : driver->messages) got << m.text + "|" + m.title;
    QTEST(got, "messages");
    // Rows that only enter cells never record the tables, and for them just the messages are
    // compared.
    if (!before.isEmpty()) QCOMPARE(fixture::dump(c, {"kuchun", "FCkuchun", "xskd", "XStuihuo", "SearchDG", "YSKminxi"}), before);
    QVERIFY(Forms::find("XSth"));
  }

  // A saved return browsed back shows each line's sold document, prints with its warehouse, exports
  // its header and is deleted through the window, the invoice's amounts going back.
  void browsedPrintedExportedDeleted() {
    auto& c = dbs->business;
    // The amounts are 4 × 1.5 = 6.00, 1 × 120 = 120.00 and 2 × 2 = 4.00, together the 130.00
    // looked for in the print and the export. The three lines come from an invoice, from no
    // document and from a cash sale.
    saveReturn(c, {returnedLine("G1", 4, 1.5, kInvoice), returnedLine("G3", 1, 120, {}), returnedLine("G1", 2, 2, kCash)});
    XSth* f = open();
    testing::click(f, "Label9");
    QCOMPARE(text(f, "Text1"), kReturn);
    QCOMPARE(QStringList({line(f, 0), line(f, 1), line(f, 2), line(f, 3)}),
             QStringList({"G1 4 1.50 6.00 " + kInvoice, "G3 1 120.00 120.00 ", "G1 2 2.00 4.00 " + kCash, "    "}));
    QCOMPARE(text(f, "Text4"), QStringLiteral("原料仓"));

    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles, QStringList{"销售退货报表"});
    const QString printed = driver->lastReportText;
    const int at = printed.indexOf(QStringLiteral("退入仓:"));
    QVERIFY(at >= 0);
    // Skips the four characters of the label; the next three after any blanks are the warehouse
    // name.
    QCOMPARE(printed.mid(at + 4).trimmed().left(3), QStringLiteral("原料仓"));
    QVERIFY(printed.contains(QRegularExpression(QStringLiteral("批准:\\s+开单:张三"))));   // signed by hand
    for (const char* s : {"东方机械", "XT-2024/05/07-0001", "货品G3", "120.00", "130.00"})
      QVERIFY2(printed.contains(QString::fromUtf8(s)), s);

    QTemporaryDir dir;
    // The export folder is set only around the click, because the temporary directory is removed
    // when the test ends.
    exportgrid::setFolder(dir.path());
    testing::click(f, "Label13");
    exportgrid::setFolder(QString());
    QCOMPARE(driver->opened.size(), 1);
    QStringList texts;
    // Cells are compared whole, so blanks inside or after a label count too, as in the customer's
    // cell.
    for (const testing::Cell& cell : testing::readCells(driver->opened.first().toLocalFile())) texts << cell.value;
    for (const char* s : {"销 售 退 货 单 据", "单号:XT-2024/05/07-0001", "退入仓:原料仓", "客  户:东方机械 ", "业务员:李四",
                          "合 计:130.00", "XK-2024/05/07-0001"})
      QVERIFY2(texts.contains(QString::fromUtf8(s)), s);

    driver->clear();
    testing::click(f, "Command5");
    // No answer is queued, and the scripted driver then lets the delete go ahead. The second
    // message comes from the window looking for an earlier return to show.
    QCOMPARE(driver->texts(), QStringList({"您真的要删除吗？", "已到最前单！"}));   // no return before it
    QCOMPARE(c.scalar("select count(*) from XStuihuo").toInt(), 0);
    QCOMPARE(c.scalar("select 已退金额 from SearchDG where 单号 = ?", {kInvoice}).toString(), QStringLiteral("0"));
    QCOMPARE(c.scalar("select 已退金额 from SearchDG where 单号 = ?", {kCash}).toString(), QStringLiteral("0"));
  }

private:
  XSth* open() { return static_cast<XSth*>(Forms::show("XSth")); }
  choosers::SourceChooser* chooser() const { return dynamic_cast<choosers::SourceChooser*>(Forms::find("XS_sel_dan")); }
  // Opens the chooser through the window's link and returns the sales it lists.
  QStringList listed(XSth* f) {
    // When the chooser did not open, the result is a text that no expected list holds, so the
    // comparison fails readably instead of the code below using a null window.
    testing::click(f, "Label12");
    if (!chooser()) return {"not open"};
    auto* m = testing::control<QTableView>(chooser(), "MSHFlexGrid1")->model();
    // The number column is found by its heading, so moving the chooser's columns does not disturb
    // the tests.
    int key = -1;
    for (int col = 0; col < m->columnCount(); ++col)
      if (m->headerData(col, Qt::Horizontal).toString() == "单号") key = col;
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, key).data().toString();
    return out;
  }
};

QTEST_MAIN(SalesReturnFormTest)

}  // namespace sales_return_form_test

#include "SalesReturnFormTest.moc"
