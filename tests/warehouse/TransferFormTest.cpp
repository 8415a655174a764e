// LORVAN_DB_TEST
// The warehouse transfer window: lines typed, picked and given a process, counts converted, the
// line messages, what "保 存" does after each end of a save, browsing, opening by number, the
// delete from the stored warehouses, printing and export.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "warehouse/CKdiaobo.h"
#include "warehouse/StockDocsFixture.h"
#include "widgets/form/Forms.h"

namespace transfer_form_test {

namespace {
// Grid columns, as the transfer's settings list them.
enum Col { Code, Name, Process, Unit, Count, Quantity, Remark };

// Opens the window through the form registry by name, and the cast is unchecked, so that name must
// belong to a CKdiaobo. The source goes into Combo2 and the destination into sg. An empty argument
// skips that choice, which is how the save cases reach a transfer with one warehouse missing.
CKdiaobo* openTransfer(const QString& from = QStringLiteral("原料仓"), const QString& to = QStringLiteral("成品仓")) {
  auto* f = static_cast<CKdiaobo*>(Forms::show(QStringLiteral("CKdiaobo")));
  if (!from.isEmpty()) testing::choose(f, QStringLiteral("Combo2"), from);
  if (!to.isEmpty()) testing::choose(f, QStringLiteral("sg"), to);
  return f;
}
// A grid cell that was never filled has no item, so null reads as an empty string and blank lines
// can be compared like filled ones.
QString cell(QWidget* f, int r, int c) {
  QTableWidgetItem* i = testing::control<QTableWidget>(f, "MSHFlexGrid1")->item(r, c);
  return i ? i->text() : QString();
}
QString text(QWidget* f, const char* name) { return testing::control<QLineEdit>(f, name)->text(); }
// The buffer's lines as text, to show that a refused entry changed none.
QStringList lines(CKdiaobo* f) {
  QStringList out;
  for (const docs::Line& l : f->buffer().lines()) {
    QStringList cells;
    for (auto it = l.values.cbegin(); it != l.values.cend(); ++it) cells << it.key() + "=" + it.value();
    // Sorting the key=value pairs makes two snapshots of the same line equal whatever order its
    // values are walked in.
    cells.sort();
    out << cells.join('|');
  }
  return out;
}
}  // namespace

// Qt Test runs each private slot as a test and calls init before each one, and before each row of
// a _data table. No test therefore sees another's documents, and the first transfer opened is
// numbered 0001.
class TransferFormTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedProcess); }

  // Takes one transfer from entry to stock: a typed line with a count, and a picked line with a
  // process. It then checks the stock, the saved document and the blank form that follows.
  void typedPickedAndSaved() {
    // Set before the window opens, because the unit is expected in the count column's heading as
    // soon as the form is shown.
    dbs->work.execute("update JiyiZL set DBB = ?", {QStringLiteral("箱")});
    CKdiaobo* f = openTransfer();
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("仓库调拔"));
    QCOMPARE(text(f, "Text1"), QStringLiteral("DB-2024/05/07-0001"));
    QCOMPARE(testing::control<QTableWidget>(f, "MSHFlexGrid1")->horizontalHeaderItem(Count)->text(), QStringLiteral("箱"));
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Count, "0.5");   // half a box of twelve
    f->Addg(fixture::picked("G2", "垫片", 3, 0.25));
    f->processButton_Click(1);
    f->GxS(QStringLiteral("打磨"));
    f->enterCell(1, Remark, "急用");
    QCOMPARE(QStringList({cell(f, 0, Quantity), cell(f, 1, Process), cell(f, 1, Quantity)}), QStringList({"6", "打磨", "3"}));
    // Command4 saves and keeps the window open for the next transfer, while Command1, tested
    // further down, closes it after a save.
    testing::click(f, "Command4");

    QCOMPARE(fixture::cell(dbs->business, "G1", "成品仓", "库存数量"), 6.0);
    // The line with a process moves stock held in column A1, not 库存数量. The 3 pieces leave 2 at the
    // source and appear as 3 at the destination.
    QCOMPARE(fixture::cell(dbs->business, "G2", "原料仓", "A1"), 2.0);
    QCOMPARE(fixture::cell(dbs->business, "G2", "成品仓", "A1"), 3.0);
    // The document keeps the count as typed, 0.5, beside its unit 箱, although 6 pieces were moved
    // in stock.
    QCOMPARE(dbs->business.scalar("select 件数 from Cdiaobo where 货品编码 = 'G1'").toDouble(), 0.5);
    QCOMPARE(dbs->business.scalar("select danwei from Cdiaobo where 货品编码 = 'G1'").toString(), QStringLiteral("箱"));
    QCOMPARE(fixture::balanceFault(dbs->business), QString());
    // The next transfer: next number, same warehouses, date and unit, eight blank lines.
    QCOMPARE(text(f, "Text1"), QStringLiteral("DB-2024/05/07-0002"));
    QCOMPARE(text(f, "Text4"), QStringLiteral("原料仓"));
    QCOMPARE(text(f, "Text2"), QStringLiteral("成品仓"));
    QCOMPARE(testing::control<QComboBox>(f, "Combo1")->currentText(), QStringLiteral("箱"));
    QCOMPARE(testing::control<QTableWidget>(f, "MSHFlexGrid1")->rowCount(), 8);
    QCOMPARE(cell(f, 0, Code), QString());
  }

  void countConverts_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("quantity");
    QTest::newRow("base unit, a half stays") << "个" << "2.5" << "2.5";
    QTest::newRow("base unit, four places") << "个" << "3.14159" << "3.1416";
    QTest::newRow("boxes of twelve") << "箱" << "1.5" << "18";
    // 0.33333 of twelve is 3.99996, which becomes 4 at the four places that the row 3.14159 also
    // shows.
    QTest::newRow("a third of a box") << "箱" << "0.33333" << "4";
  }
  void countConverts() {
    QFETCH(QString, unit);
    QFETCH(QString, count);
    CKdiaobo* f = openTransfer();
    // The unit is set before the count is typed, so the conversion to a quantity already uses it.
    testing::control<QComboBox>(f, "Combo1")->setEditText(unit);
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Count, count);
    QTEST(cell(f, 0, Quantity), "quantity");
    // The amount is the stored quantity at the stored price (1.50).
    const docs::DocumentLine l = f->buffer().documentLines().first();
    // The amount has to follow the rounded quantity: a third of a box gives 4 × 1.50 = 6, not
    // 3.99996 × 1.50.
    QCOMPARE(l.amount, fmt::roundMoney(l.quantity * 1.5));
  }

  void lineMessages_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("code on another line") << 1 << int(Code) << "G1" << "货品重复!";
    // The trailing space makes the text differ from the code in the cell, yet it still counts as
    // the same goods.
    QTest::newRow("own code again") << 0 << int(Code) << "G1 " << "货品重复!";
    QTest::newRow("count without goods") << 1 << int(Count) << "1" << "你没有选择产品！";
    QTest::newRow("count not a number") << 0 << int(Count) << "1.2.3" << "请输入数字！";
    QTest::newRow("quantity without goods") << 1 << int(Quantity) << "1" << "你没有选择货品！";
    // 1e999 is written like a number but is beyond the range of a double, so it is refused as not
    // being one.
    QTest::newRow("quantity too large") << 0 << int(Quantity) << "1e999" << "数量不是数字！";
    QTest::newRow("remark without goods") << 1 << int(Remark) << "x" << "你没有选择产品！";
  }
  void lineMessages() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    CKdiaobo* f = openTransfer();
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Quantity, "2");
    const QStringList before = lines(f);
    // Drops whatever was shown during setup, so the comparison below proves that the refused entry
    // gave exactly one message.
    driver->clear();
    f->enterCell(row, column, typed);
    QFETCH(QString, message);
    QCOMPARE(driver->texts(), QStringList{message});
    QCOMPARE(lines(f), before);
  }

  // Saved and closed are separate results: answering no, or declining a new number, closes the
  // window with nothing stored, while a refusal leaves it open for correction.
  void saveButtonClosesOnlyAfterASaveOrADeclinedRenumbering_data() {
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("message");   // the last message shown
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("closed");
    QTest::newRow("no") << "no" << "你是否要保存" << false << true;
    QTest::newRow("saved") << "" << "你是否要保存" << true << true;
    QTest::newRow("no source") << "no source" << "请填写完整！" << false << false;
    QTest::newRow("no destination") << "no destination" << "请添写完整!" << false << false;
    QTest::newRow("no lines") << "no lines" << "没有满足条件的记录要保存！" << false << false;
    QTest::newRow("into itself") << "itself" << "调出仓与调入仓不能相同！" << false << false;
    QTest::newRow("short") << "short" << "调出数量大于调出仓的数量！所以保存失败！" << false << false;
    QTest::newRow("renumbering declined") << "declined" << "当前单号已有，现当前单号系统已自动更改，现在是否保存？" << false
                                          << true;
  }
  void saveButtonClosesOnlyAfterASaveOrADeclinedRenumbering() {
    QFETCH(QString, case_);
    CKdiaobo* f = openTransfer(case_ == "no source" ? QString() : QStringLiteral("原料仓"),
                               case_ == "no destination" ? QString()
                               : case_ == "itself"       ? QStringLiteral("原料仓")
                                                         : QStringLiteral("成品仓"));
    if (case_ != "no lines") {
      f->enterCell(0, Code, "G1");
      // 11 is more than the source warehouse can give, and 2 is within its stock.
      f->enterCell(0, Quantity, case_ == "short" ? "11" : "2");
    }
    if (case_ == "declined") {
      // Takes the number after the form has already shown it, so the save meets a duplicate. The
      // first answer agrees to save and the second declines the changed number.
      dbs->business.execute("insert into SearchDG (日期, 业务类型, 单号, 金额) values ('2024/05/07', '仓库调拔', ?, 0)",
                            {text(f, "Text1")});
      driver->answers << ui::Answer::Yes << ui::Answer::No;
    }
    if (case_ == "no") driver->answers << ui::Answer::No;
    testing::click(f, "Command1");
    QTEST(driver->lastText(), "message");
    // What no answer could save is refused before the question is asked.
    if (case_ == "itself") QCOMPARE(driver->texts(), QStringList{"调出仓与调入仓不能相同！"});
    QTEST(dbs->business.scalar("select count(*) from Cdiaobo").toInt() == 1, "saved");
    QTEST(Forms::find("CKdiaobo") == nullptr, "closed");
    // A closed window has no grid left to read, so the last check is only for the cases that stay
    // open.
    if (!Forms::find("CKdiaobo")) return;
    QCOMPARE(cell(f, 0, Code), case_ == "no lines" ? QString() : QStringLiteral("G1"));   // the lines stay
  }

  void browsedOpenedDeletedPrinted() {
    for (const char* code : {"G1", "G2", "G3"}) {
      CKdiaobo* f = openTransfer();
      f->enterCell(0, Code, code);
      f->enterCell(0, Quantity, "1");
      testing::click(f, "Command4");
    }
    CKdiaobo* f = static_cast<CKdiaobo*>(Forms::find("CKdiaobo"));
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
      testing::click(f, "Label9");
      // Joins the last four digits of the number to the first line's code, so one string shows
      // that header and grid belong to the same document.
      seen << text(f, "Text1").right(4) + cell(f, 0, Code);
    }
    // The form stands on the unsaved 0004, so the first step back reaches 0003. The fourth click
    // finds nothing earlier and stays on 0001.
    QCOMPARE(seen, QStringList({"0003G3", "0002G2", "0001G1", "0001G1"}));
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往调拔单"));
    // isVisibleTo tells whether the box itself is hidden within the form, whether or not the
    // window is on screen.
    QVERIFY(!testing::control<QComboBox>(f, "Combo2")->isVisibleTo(f));
    QVERIFY(!testing::control<QComboBox>(f, "sg")->isVisibleTo(f));
    QVERIFY(testing::control<QLineEdit>(f, "Text2")->isReadOnly());
    seen.clear();
    for (int i = 0; i < 3; ++i) {
      testing::click(f, "Label10");
      seen << text(f, "Text1").right(4) + cell(f, 0, Code);
    }
    // Stepping past the last saved transfer leads to a new one, 0004, whose first code is empty.
    // Unlike the form after a save, it has no destination filled in.
    QCOMPARE(seen, QStringList({"0002G2", "0003G3", "0004"}));
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QCOMPARE(text(f, "Text2"), QString());

    // Opened by number by a user with the transfer's right, then deleted: the stock goes back and
    // the form shows the one before.
    app::session().modules.insert(22);
    ShowDocument(f, QDate(2024, 5, 7), QStringLiteral("DB-2024/05/07-0002"));
    QCOMPARE(cell(f, 0, Code), QStringLiteral("G2"));
    QCOMPARE(text(f, "Text4"), QStringLiteral("原料仓"));
    testing::click(f, "Command5");
    // The transfer had taken 1 piece of G2 from the source, and deleting it brings the stock back
    // to 10.
    QCOMPARE(fixture::cell(dbs->business, "G2", "原料仓", "库存数量"), 10.0);
    QCOMPARE(dbs->business.scalar("select count(*) from SearchDG where 单号 = 'DB-2024/05/07-0002'").toInt(), 0);
    QCOMPARE(text(f, "Text1"), QStringLiteral("DB-2024/05/07-0001"));
    QCOMPARE(fixture::balanceFault(dbs->business), QString());

    testing::click(f, "Label11");
    // value(0) gives an empty string when no report was made, so the comparison fails instead of
    // reading outside the list.
    QCOMPARE(driver->reportTitles.value(0), QStringLiteral("仓库调拔报表"));
    for (const char* s : {"示例机械厂", "仓库调拔单", "原料仓", "成品仓", "DB-2024/05/07-0001", "G1", "张三"})
      QVERIFY2(driver->lastReportText.contains(QString::fromUtf8(s)), s);
    testing::click(f, "Label15");
    const ExportLines exported = f->exportLines();
    QCOMPARE(exported[4], QStringLiteral("调出仓:原料仓"));
    QCOMPARE(exported[6], QStringLiteral("调入仓:成品仓"));
  }

  // Printing writes to the work table prin while the transfer is still unsaved. The save that
  // follows must still store the category 五金 with the line.
  void printingKeepsTheLinesCategories() {
    CKdiaobo* f = openTransfer();
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Quantity, "2");
    testing::click(f, "Label11");
    QCOMPARE(dbs->work.scalar("select 调入仓 from prin").toString(), QStringLiteral("成品仓"));
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar("select 货品类别 from Cdiaobo").toString(), QStringLiteral("五金"));
  }
};

QTEST_MAIN(TransferFormTest)

}  // namespace transfer_form_test

#include "TransferFormTest.moc"
