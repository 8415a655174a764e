// LORVAN_DB_TEST
// The purchase return window: a new return and its supplier list, the receipt chooser copying what
// is left to return, saving through the buttons with every message, browsing, deleting, printing
// and exporting.
#include <QtTest>

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include "platform/Transaction.h"
#include "purchasing/ReturnFixture.h"
#include "purchasing/tuihuo.h"
#include "support/DocumentSaveMessages.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"

using fixture::kReceipt;

namespace {
// Grid columns: 0 code, 1 name, 2 unit, 3 count, 4 quantity, 5 price, 6 amount, 7 remark, 8 receipt.
QTableWidget* grid(QWidget* f) { return testing::control<QTableWidget>(f, "MSHFlexGrid1"); }
// A cell that was never filled may have no item at all; it reads as empty text, so blank lines
// compare the same either way.
QString cell(QWidget* f, int r, int c) {
  QTableWidgetItem* i = grid(f)->item(r, c);
  return i ? i->text() : QString();
}
// Code, quantity, price, amount and receipt number: the cells that show what was copied from a
// receipt and what it is worth.
QStringList line(QWidget* f, int r) {
  QStringList out;
  for (int c : {0, 4, 5, 6, 8}) out << cell(f, r, c);
  return out;
}
QString text(QWidget* f, const char* name) { return testing::control<QLineEdit>(f, name)->text(); }
QString total(QWidget* f) { return testing::control<QLabel>(f, "C_jine")->text(); }
bool enabled(QWidget* f, const char* name) { return testing::control<QPushButton>(f, name)->isEnabled(); }
// The numbers the chooser lists, top down.
QStringList listed(QWidget* chooser) {
  // The number column is found by its header text, so the chooser's column order does not matter
  // here.
  auto* view = testing::control<QTableView>(chooser, "MSHFlexGrid1");
  QStringList out;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    for (int c = 0; c < view->model()->columnCount(); ++c)
      if (view->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("单号"))
        out << view->model()->index(r, c).data().toString().trimmed();
  return out;
}
}  // namespace

// Drives the return window through its controls and checks the result in the database. Receipts
// and competing returns that a test needs beforehand are stored through the services, so only the
// return under test passes through the form.
class PurchaseReturnFormTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Qt Test calls this before every test function and every data row, so each starts from fresh
  // databases holding one returnable receipt: G1 24 at 1.50, G2 100 at 0.25 and a second G1 line
  // of 6 at no price, 61.00 in all.
  void init() {
    fixture::start(dbs, driver);
    fixture::saveReturnableReceipt(dbs->business);
  }

  void newReturnWindow() {
    // Stored before the window opens, and with a trailing blank, to show that the count column's
    // header takes the remembered unit trimmed.
    dbs->work.execute("update JiyiZL set Ct = ?", {QStringLiteral("箱 ")});
    tuihuo* f = open();
    QCOMPARE(f->windowTitle(), QStringLiteral(" -- 采购退货 --"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("采购退货"));
    QCOMPARE(testing::control<QLabel>(f, "Label4")->text(), QStringLiteral("＊ 退款冲减应付款"));
    QCOMPARE(testing::control<QLabel>(f, "Label3")->text(), QStringLiteral("退货仓:"));
    // The date comes from the day pinned by the fixture, and the counter starts at 1 because no
    // return is stored yet.
    QCOMPARE(text(f, "Text1"), QStringLiteral("TH-2024/05/07-0001"));
    QCOMPARE(grid(f)->rowCount(), 8);
    QCOMPARE(grid(f)->horizontalHeaderItem(3)->text(), QStringLiteral("箱"));
    QCOMPARE(grid(f)->horizontalHeaderItem(8)->text(), QStringLiteral("收货单号"));
    QVERIFY(testing::control<QPushButton>(f, "Command5")->isHidden());
    // Without a supplier the chooser does not open; blanks are no supplier.
    testing::type(f, "Text3", "  ");
    testing::click(f, "Label12");
    QCOMPARE(driver->texts(), QStringList{"供应商不能为空！"});
    QVERIFY(!Forms::find("TH_sel_dan"));
    // The unit typed here is written back when the window is unloaded, so the stored value can
    // only be checked after that.
    testing::control<QComboBox>(f, "Combo4")->setEditText(QStringLiteral("个"));
    Forms::unload("tuihuo");
    QCOMPARE(dbs->work.scalar("select Ct from JiyiZL").toString(), QStringLiteral("个"));
  }

  // An earlier return took 4 of the first G1 line and all of G2: the chooser offers only the rest,
  // and the return saved from it marks the receipt row by row.
  void chooserCopiesWhatIsLeftThenTheReturnMarksTheReceipt() {
    // This return is stored first and takes number 0001, which is why the one saved from the form
    // below is looked up as 0002.
    QCOMPARE(fixture::saveReturn(dbs->business, {fixture::returnLine("G1", 4, 1.5), fixture::returnLine("G2", 100, 0.25)}).status,
             docs::SaveOutcome::Saved);
    // A later receipt of the same supplier, one of another supplier, one outside the period.
    dbs->business.execute("insert into gonyin (供应商) values ('乙''s 公司')");
    // Each of these receipts holds one line of G3, so they differ only in supplier, day and
    // number, the things the chooser's list is tested on.
    const auto receipt = [&](const QString& supplier, const QDate& day, const QString& number) {
      const purchasing::ReceiptHeader h{day, supplier, "成品仓", QString(), "个", "张三"};
      QCOMPARE(purchasing::saveReceipt(dbs->business, h, number, {fixture::receiptLine("G3", "钢板 2mm", 1, 120)},
                                       [](const QString&) { return true; })
                   .status,
               docs::SaveOutcome::Saved);
    };
    receipt("华丰五金", QDate(2024, 5, 7), "SH-2024/05/07-0002");
    receipt("乙's 公司", QDate(2024, 5, 7), "SH-2024/05/07-0003");
    receipt("华丰五金", QDate(2023, 12, 31), "SH-2023/12/31-0001");

    tuihuo* f = open();
    testing::choose(f, "Combo1", "乙's 公司");
    testing::click(f, "Label12");
    QWidget* chooser = Forms::find("TH_sel_dan");
    QVERIFY(chooser);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("选择被退购进单"));
    QVERIFY(chooser->isModal() || chooser->windowModality() != Qt::NonModal);
    QCOMPARE(listed(chooser), QStringList{"SH-2024/05/07-0003"});   // a quote in the name lists its receipts
    testing::click(chooser, "Command3");

    testing::choose(f, "Combo1", "华丰五金");
    // Deliberately not the receipt's warehouse: copying the receipt must replace it with 原料仓.
    testing::choose(f, "Combo2", "成品仓");
    f->enterCell(0, 0, "G4");   // a line of its own stays first
    f->enterCell(0, 4, "1");
    testing::click(f, "Label12");
    chooser = Forms::find("TH_sel_dan");
    // The period now starts on 1 January 2024, so the receipt of 31 December 2023 falls just
    // outside it. The list is checked only after Command1 has been clicked.
    testing::control<QDateEdit>(chooser, "DTPicker1")->setDate(QDate(2024, 1, 1));
    testing::click(chooser, "Command1");
    QCOMPARE(listed(chooser), QStringList({"SH-2024/05/07-0002", kReceipt}));   // newest first
    // Row 1 is the older receipt, the one the earlier return was made against.
    testing::setCurrentCell(testing::control<QTableView>(chooser, "MSHFlexGrid1"), 1, 2);
    testing::click(chooser, "Command2");
    // A closed chooser may be destroyed or merely hidden; either will do.
    QVERIFY(!Forms::find("TH_sel_dan") || !Forms::find("TH_sel_dan")->isVisible());

    // G1 24 less 4, the second G1 line whole, G2 nothing; the warehouse is the receipt's.
    QCOMPARE(line(f, 1), QStringList({"G1", "20", "1.50", "30.00", kReceipt}));
    QCOMPARE(line(f, 2), QStringList({"G1", "6", "0.00", "0.00", kReceipt}));
    QCOMPARE(cell(f, 3, 0), QString());
    QCOMPARE(text(f, "Text4"), QStringLiteral("原料仓"));
    // The form's own G4 line counts too: 1 at 12.346 is 12.35, plus 30.00 and 0.00 from the
    // receipt.
    QCOMPARE(total(f), QStringLiteral("42.35"));

    testing::click(f, "Command4");
    // The 40 is the seeded 10 plus the receipt's 24 and 6; this return takes 20 and 6 of it.
    QCOMPARE(fixture::stockOf(dbs->business, "G1", "原料仓"), 40.0 - 26);   // the earlier return left 成品仓
    // Ordered by ID so that the quantities line up with the receipt's lines as stored; two of them
    // share the code G1 and could not be told apart otherwise.
    QSqlQuery q = dbs->business.select("select 退货数量 from Csouhuo where 单号 = ? order by ID", {kReceipt});
    QList<double> returned;
    while (q.next()) returned << q.value(0).toDouble();
    QCOMPARE(returned, QList<double>({30, 100, 0}));   // both G1 lines mark the first one
    // The earlier return gave back 6.00 and 25.00 and this one 30.00, together the receipt's
    // 61.00, so nothing is left unpaid. The G4 line names no receipt and its 12.35 is not counted.
    QCOMPARE(fixture::settledTexts(dbs->business, kReceipt), QStringList({"0", "61.00", "0.00"}));
    QCOMPARE(dbs->business.scalar("select 收货单号 from Ctuihuo where 单号 = 'TH-2024/05/07-0002' and 货品编码 = 'G4'").toString(),
             QString());

    // Both G1 lines marked the first one, so only the second G1 line still offers something.
    testing::click(f, "Label12");
    chooser = Forms::find("TH_sel_dan");
    testing::control<QDateEdit>(chooser, "DTPicker1")->setDate(QDate(2024, 1, 1));
    testing::click(chooser, "Command1");
    testing::setCurrentCell(testing::control<QTableView>(chooser, "MSHFlexGrid1"), 1, 2);
    testing::click(chooser, "Command2");
    // The copied line lands in row 0, which also shows that the save left an empty grid behind.
    QCOMPARE(line(f, 0), QStringList({"G1", "6", "0.00", "0.00", kReceipt}));
    QCOMPARE(cell(f, 1, 0), QString());
  }

  // The cases and their messages are shared with other document forms; the argument selects the
  // wording for a supplier.
  void saveMessages_data() { testing::documentSaveMessageRows("supplier"); }
  void saveMessages() {
    QFETCH(QString, setup);
    tuihuo* f = open();
    testing::fillForSaveMessage(f, setup, "华丰五金");
    // Stored only after the form has opened and been filled, so another return takes the number
    // that the form already shows.
    if (setup == "taken") QCOMPARE(fixture::saveReturn(dbs->business, {fixture::returnLine("G2", 1, 1)}).status, docs::SaveOutcome::Saved);
    testing::clickForSaveMessage(f, "tuihuo", driver, dbs->business);
  }

  void badCellsSayWhy_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("quantity abc") << 4 << "abc" << "数量不是数字！";
    QTest::newRow("price abc") << 5 << "abc" << "成本价格不是数字！";
    // Twenty digits do form a number, so this case gets the message about size and not the one
    // about text.
    QTest::newRow("quantity of 20 digits") << 4 << "12345678901234567890" << "数字太大！";
  }
  void badCellsSayWhy() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    tuihuo* f = open();
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "3");
    // Messages from filling the line are dropped, so the last text can only come from the bad
    // entry.
    driver->clear();
    f->enterCell(0, column, typed);
    QTEST(driver->lastText(), "message");
    // A rejected entry leaves the cell, the price that came with G1 and the total as they were: 3
    // at 1.50 is 4.50.
    QCOMPARE(QStringList({cell(f, 0, 4), cell(f, 0, 5), total(f)}), QStringList({"3", "1.50", "4.50"}));
  }

  void browseAndDeleteThroughTheForm() {
    const QStringList before = fixture::dump(dbs->business, fixture::returnTables());
    tuihuo* f = open();
    testing::choose(f, "Combo1", "华丰五金");
    testing::choose(f, "Combo2", "成品仓");
    testing::click(f, "Label12");
    // This database holds a single receipt, so the chooser's period and selection are used as they
    // open.
    testing::click(Forms::find("TH_sel_dan"), "Command2");   // the receipt, whole, out of its 原料仓
    testing::click(f, "Command4");
    // The seeded 10 plus 30 received, less the 30 returned.
    QCOMPARE(fixture::stockOf(dbs->business, "G1", "原料仓"), 10.0);
    QCOMPARE(fixture::settledTexts(dbs->business, kReceipt), QStringList({"0", "61.00", "0.00"}));

    // Reached by 后单 from a new return whose date was moved back: shown, never to be saved again.
    testing::control<QDateEdit>(f, "DTPicker1")->setDate(QDate(2024, 5, 6));
    testing::click(f, "Label10");
    QCOMPARE(text(f, "Text1"), QStringLiteral("TH-2024/05/07-0001"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往采购退货单"));
    for (const char* b : {"Command1", "Command2", "Command3", "Command4"}) QVERIFY(!enabled(f, b));
    // `isVisibleTo` asks whether the control would show if the form did, so the check does not
    // depend on the window itself being on screen.
    QVERIFY(testing::control<QPushButton>(f, "Command5")->isVisibleTo(f));
    QVERIFY(!testing::control<QComboBox>(f, "Combo2")->isVisibleTo(f));
    QCOMPARE(text(f, "Text4"), QStringLiteral("原料仓"));

    // The header check comes before the question.
    testing::control<QLineEdit>(f, "Text4")->setText(QString());
    driver->clear();
    testing::click(f, "Command5");
    // The whole list is compared, so a confirmation question following the refusal would fail the
    // test.
    QCOMPARE(driver->texts(), QStringList{"请添写供应商或退货仓!"});
    testing::control<QLineEdit>(f, "Text4")->setText("成品仓");   // the stored warehouse gets the stock back
    driver->answers.enqueue(ui::Answer::No);
    testing::click(f, "Command5");
    // After the answer No, all three returned lines are still stored.
    QCOMPARE(dbs->business.scalar("select count(*) from Ctuihuo").toInt(), 3);
    driver->clear();
    testing::click(f, "Command5");
    QCOMPARE(driver->texts().first(), QStringLiteral("您真的要删除吗？"));
    // Comparing full dumps catches any trace the delete leaves in these tables, not just a wrong
    // stock figure.
    QCOMPARE(fixture::dump(dbs->business, fixture::returnTables()), before);
    QCOMPARE(fixture::settledTexts(dbs->business, kReceipt).value(1), QStringLiteral("0"));
    // Nothing paid or returned: the receipt can be deleted again.
    db::Transaction tx(dbs->business);
    // A refusal would be thrown from here, ahead of the commit, and fail the test.
    purchasing::eraseReceipt(dbs->business, kReceipt, "张三");
    tx.commit();
  }

  void printedReturnCarriesItsFigures() {
    tuihuo* f = open();
    testing::choose(f, "Combo1", "华丰五金");
    testing::choose(f, "Combo2", "原料仓");
    testing::control<QComboBox>(f, "Combo4")->setEditText("箱");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "4");
    f->enterCell(0, 7, "第一批");
    f->enterCell(1, 0, "G2");
    f->enterCell(1, 4, "3");
    f->enterCell(1, 5, "0.3");
    // Taken after the form is filled and compared again at the end, to show that printing an
    // unsaved return stores nothing in these tables.
    const QStringList business = fixture::dump(dbs->business, fixture::returnTables());
    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles, QStringList{"采购退货报表"});
    const QString printed = driver->lastReportText;
    // The figures follow from the lines typed: 4 at 1.50 is 6.00, 3 at the typed 0.30 is 0.90, and
    // together they make 6.90.
    for (const char* s : {"示例机械厂", "采购退货单", "退货仓:", "原料仓", "供应商:", "华丰五金", "单号:", "TH-2024/05/07-0001", "螺丝 M6",
                          "垫片", "箱", "单价", "金额", "第一批", "批准:", "业务员:", "开单:", "张三", "合计:", "6.90",
                          "1.50", "6.00", "0.30", "0.90"})
      QVERIFY2(printed.contains(QString::fromUtf8(s)), s);
    QVERIFY(printed.indexOf("螺丝 M6") < printed.indexOf("垫片"));
    QCOMPARE(dataenv::fetch("Ctuihuo").first().lines.rows.size(), 8);   // blank lines print as empty rows
    QCOMPARE(fixture::dump(dbs->business, fixture::returnTables()), business);
  }

  void exportWritesTheHeaderSlots() {
    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    tuihuo* f = open();
    testing::choose(f, "Combo1", "华丰五金");
    testing::choose(f, "Combo2", "原料仓");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "4");
    testing::click(f, "Label13");
    // The folder is handed back before the first check, because a failing QCOMPARE returns at once
    // and would leave it pointing at a deleted directory.
    exportgrid::setFolder(QString());
    QCOMPARE(driver->opened.size(), 1);
    QStringList texts;
    for (const testing::Cell& c : testing::readCells(driver->opened.first().toLocalFile())) texts << c.value;
    // `contains` on a string list matches a whole cell, so each caption must share one cell with
    // its value; where the cell stands on the sheet is not checked.
    for (const char* s : {"采购退货单据", "单号:TH-2024/05/07-0001", "退货仓:原料仓", "供应商:华丰五金", "发票类型：收据", "业务员:",
                          "合 计:6.00", "收货单号"})
      QVERIFY2(texts.contains(QString::fromUtf8(s)), s);
  }

private:
  // The cast is unchecked, so the form name and the class must stay in step.
  tuihuo* open() { return static_cast<tuihuo*>(Forms::show("tuihuo")); }
};

// The test class is declared in a .cpp, so its moc output has to be included after it or its
// meta-object would be missing at link time.
QTEST_MAIN(PurchaseReturnFormTest)
#include "PurchaseReturnFormTest.moc"
