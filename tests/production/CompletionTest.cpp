// LORVAN_DB_TEST
// The completion: finished products into plain stock against a production plan, with piece-rate
// wage lines; its save and delete row by row, the plan import through the chooser, the line
// messages and the count conversion, browsing, grouped print and export; bad input and failures
// that leave every table as it was; two workstations completing one plan line at once.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <atomic>

#include "platform/Report.h"
#include "platform/Transaction.h"
#include "production/CompletionService.h"
#include "production/PlanService.h"
#include "production/SCcpwgD.h"
#include "production/SCxz.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "warehouse/StockDocsFixture.h"
#include "widgets/form/ExportGrid.h"

namespace completion_test {

using docs::DocumentLine;
using docs::SaveOutcome;

namespace {
// These are the column numbers of MSHFlexGrid1 as enterCell, item and column() take them, so the
// order here must stay the grid's own; an entry put in the middle would shift the ones after it.
enum Col { Code, Name, Process, Unit, Count, Quantity, Remark };
const QString kPlan = QStringLiteral("SJ-2024/05/06-0001");
const QString kFirst = QStringLiteral("WG-2024/05/07-0001");

// The refusal and failure tests compare these tables before and after. GjjLL and Rzhi are included
// here, while the save-and-delete round trip leaves them out, because wage lines and log rows
// outlive a delete.
QStringList tables() { return QStringLiteral("kuchun FCkuchun ScJH scwgb SearchDG GjjLL Rzhi").split(' '); }

// A plan of G1 (10 open, 1.5), G2 (5 open, 0.25) and G3 (nothing open); 一车间 with its staff; a
// rate for assembling G1.
void seed(db::Connection& c) {
  c.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QStringLiteral("一车间")});
  c.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QStringLiteral("二车间")});
  for (const char* person : {"李四", "赵六"})
    c.execute(QStringLiteral("insert into ygzl (员工名称, 部门) values (?, ?)"), {QString::fromUtf8(person), QStringLiteral("一车间")});
  // One person in the second department against two in the first lets the staff box show by its
  // count which department it was filled for.
  c.execute(QStringLiteral("insert into ygzl (员工名称, 部门) values (?, ?)"), {QStringLiteral("王五"), QStringLiteral("二车间")});
  const production::PlanHeader h{QDate(2024, 5, 6), kPlan, QStringLiteral("一车间"), QStringLiteral("B-01"), QDate(2024, 5, 6),
                                 QDate(2024, 5, 9), QStringLiteral("张三")};
  // A QCOMPARE that fails here returns from seed only, but it also marks the test as failed, and
  // QtTest then does not run the test function after init.
  QCOMPARE(production::savePlan(c, h,
                                {fixture::line("G1", "螺丝 M6", 10, 1.5), fixture::line("G2", "垫片", 5, 0.25),
                                 fixture::line("G3", "钢板 2mm", 2, 120)},
                                [](const QString&) { return true; })
               .status,
           SaveOutcome::Saved);
  // The plan is saved with 2 of G3 and the open quantity is then set to 0 directly. That gives a
  // line the import must skip, but which a completion can still lower and a delete can still raise
  // again.
  c.execute(QStringLiteral("update ScJH set 未完工数量 = 0 where 产品编码 = 'G3'"));
  // The rate belongs to the pair of process 装配 and goods G1. A G1 line without that process, or
  // another product, finds no rate; 4 pieces at 1.25 make a wage of 5.
  c.execute(QStringLiteral("insert into Gjjgx (工序名称, 所属工种, 工价, 类型) values ('装配', 'G1', 1.25, '计件工序')"));
}

production::CompletionHeader header(const QString& number = kFirst, const QString& warehouse = QStringLiteral("成品仓")) {
  production::CompletionHeader h;
  // The values go in by position. The department sits in the field named partner, which is the one
  // refusals() overwrites to test a missing department.
  h.base = {QDate(2024, 5, 7), QStringLiteral("一车间"), warehouse, QStringLiteral("李四"), QStringLiteral("个"),
            QStringLiteral("张三"), number};
  h.batch = QStringLiteral("B-01");
  h.plan = kPlan;
  // Wages are on by default so that a line with a process and a rate also reaches the insert into
  // GjjLL; tests that don't want wages switch this off.
  h.wages = true;
  return h;
}

DocumentLine line(const QString& code, const QString& name, double qty, double price, const QString& process = {}) {
  return fixture::line(code, name, qty, price, process);
}

// The callback accepts whatever text it is handed, so no question put through it can stop the
// save, and the outcome depends on the lines and the header alone.
SaveOutcome save(db::Connection& c, const QList<DocumentLine>& lines, const production::CompletionHeader& h = header()) {
  return production::saveCompletion(c, h, lines, [](const QString&) { return true; });
}

// The result is an empty string when the delete went through, a text beginning with 删除失败： when a
// statement failed, and "(silent)" when the delete stopped without a message, as for a number that
// was never saved.
QString erase(db::Connection& c, const QString& number = kFirst) {
  return fixture::eraseInTransaction(c, [&] { production::eraseCompletion(c, number, QStringLiteral("张三")); }, QStringLiteral("(silent)"));
}

// The query names no plan, so the answer is clear only while a product stands on a single plan
// line. The seed keeps to that, and the import test uses P codes of its own.
double unfinished(db::Connection& c, const QString& code) {
  return c.scalar(QStringLiteral("select 未完工数量 from ScJH where 产品编码 = ?"), {code}).toDouble();
}

// A cell without an item gives an empty string instead of being left out, so the position in the
// list is always the row number.
QStringList column(QTableWidget* grid, int c) {
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r) out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
  return out;
}
}  // namespace

// Some tests call the service directly through save and erase; others work the window through
// open() and read the messages that the scripted driver recorded. Each one starts from the freshly
// seeded plan, so quantities such as the 10 open pieces of G1 hold at the start of every test.
class CompletionTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() {
    fixture::start(dbs, driver);
    seed(dbs->business);
  }
  // The resets stand here and not at the end of the tests, because a failed check returns from the
  // test at once. An armed fault would otherwise hit the statements of the next test, and the
  // export folder would still point to a temporary directory that is already removed.
  void cleanup() {
    db::Connection::disarmFaults();
    exportgrid::setFolder(QString());
    fixture::finish(dbs, driver);
  }

  // ---- save and delete through the window

  void savedRowByRowAndDeletedBack() {
    auto& c = dbs->business;
    // The snapshot covers only what a delete must restore. It is taken before the window opens and
    // compared again after the delete at the end.
    const QStringList before = fixture::dump(c, QStringLiteral("kuchun FCkuchun ScJH scwgb SearchDG").split(' '));
    SCcpwgD* f = open();
    testing::click(f, "Label14");   // the chooser in the completion mode takes the plan's open lines
    auto* chooser = qobject_cast<SCxz*>(Forms::find(QStringLiteral("SCxz")));
    QVERIFY(chooser);
    // The chooser hands the plan over to the window, which fills number, batch and department from
    // it. G3 does not arrive, since nothing of it is open.
    chooser->Command4_Click();
    QCOMPARE(testing::control<QLineEdit>(f, "Text3")->text(), kPlan);
    QCOMPARE(testing::control<QLineEdit>(f, "Text8")->text(), QStringLiteral("B-01"));
    QCOMPARE(testing::control<QLineEdit>(f, "Text9")->text(), QStringLiteral("一车间"));
    QCOMPARE(column(grid(f), Code).mid(0, 3), QStringList({"G1", "G2", ""}));
    testing::choose(f, "List2", QStringLiteral("成品仓"));
    testing::choose(f, "sg", QStringLiteral("李四"));   // the department's staff only
    QCOMPARE(testing::control<QComboBox>(f, "sg")->count(), 2);
    testing::choose(f, "Combo1", QStringLiteral("个"));
    testing::control<QCheckBox>(f, "Check1")->setChecked(true);
    // GxS receives only the name of the process, so the button click before it is what ties the
    // choice to row 0.
    f->processButton_Click(0);
    f->GxS(QStringLiteral("装配"));
    // The import put the whole open quantity of 10 into the line. Lowering it to 4 makes this a
    // partial completion that must leave 6 open, while G2 is completed in full.
    f->enterCell(0, Quantity, "4");
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());

    // G1 starts with 10 in stock and none in 成品仓, so the 4 completed pieces raise the total to 14
    // and the warehouse to 4.
    QCOMPARE(fixture::stockOf(c, "G1"), 14.0);
    QCOMPARE(fixture::stockOf(c, "G1", QStringLiteral("成品仓")), 4.0);
    QCOMPARE(fixture::stockOf(c, "G2", QStringLiteral("成品仓")), 5.0);
    QCOMPARE(fixture::balanceFault(c), QString());
    QCOMPARE(fixture::dump(c, {"scwgb"}),
             QStringList({"scwgb: 一车间|成品仓|G1|螺丝 M6||原材料|个|1.5||4|装配|6|个|2024/05/07|" + kFirst + "|李四||B-01|" + kPlan + "|1|1",
                          "scwgb: 一车间|成品仓|G2|垫片||原材料|个|0.25||5||1.25|个|2024/05/07|" + kFirst + "|李四||B-01|" + kPlan + "|1|2"}));
    QCOMPARE(unfinished(c, "G1"), 6.0);
    QCOMPARE(unfinished(c, "G2"), 0.0);
    // The filter drops the index row that saving the plan wrote. The total 7.25 is 4 × 1.5 for G1
    // plus 5 × 0.25 for G2.
    QCOMPARE(fixture::dump(c, {"SearchDG"}).filter(kFirst),
             QStringList({"SearchDG: 2024/05/07|产品完工|" + kFirst + "|一车间|7.25||Scwgb||成品仓|||||||2"}));
    // Only the line with a process and a rate earns wages.
    QCOMPARE(fixture::dump(c, {"GjjLL"}), QStringList({"GjjLL: 一车间|李四|2024/05/07|G1|装配|4|1.25|5|1"}));
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from Rzhi where 对象 = '产品完工单' and 属性 = '保存' and 单据 = ?"), {kFirst}).toInt(), 1);
    // The next completion keeps date, unit and the wage choice only.
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("WG-2024/05/07-0002"));
    for (const char* box : {"Text2", "Text3", "Text4", "Text8", "Text9"})
      QVERIFY2(testing::control<QLineEdit>(f, box)->text().isEmpty(), box);
    QCOMPARE(testing::control<QComboBox>(f, "Combo1")->currentText(), QStringLiteral("个"));
    QVERIFY(testing::control<QCheckBox>(f, "Check1")->isChecked());
    QCOMPARE(grid(f)->rowCount(), 8);

    // Shown again: the header is the document's own; the delete gives back stock and plan exactly.
    testing::control<QCheckBox>(f, "Check1")->setChecked(false);
    // The wage box was cleared just before this click, so finding it checked afterwards proves
    // that the state came from the stored document and was not left over from the entry.
    testing::click(f, "Label9");
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), kFirst);
    QVERIFY(testing::control<QCheckBox>(f, "Check1")->isChecked());
    QVERIFY(!testing::control<QCheckBox>(f, "Check1")->isEnabled());
    QVERIFY(!testing::control<QPushButton>(f, "Label14")->isEnabled());
    QVERIFY(!testing::control<QComboBox>(f, "List2")->isEnabled());
    QVERIFY(testing::control<QLineEdit>(f, "Text3")->isReadOnly());
    QCOMPARE(grid(f)->rowCount(), 8);
    // The shown lines keep their stored amounts, so the print after browsing carries them.
    QCOMPARE(dbs->work.scalar(QStringLiteral("select 货品属性 || '/' || 金额 from ScwgbA order by ID limit 1")).toString(),
             QStringLiteral("库存商品/6.00"));
    testing::click(f, "Command5");
    // Equality of the whole dump is stricter than checking single quantities: the document and its
    // index row must be gone, and the plan must be back at 10 open for G1 and 5 for G2.
    QCOMPARE(fixture::dump(c, QStringLiteral("kuchun FCkuchun ScJH scwgb SearchDG").split(' ')), before);
    QCOMPARE(fixture::balanceFault(c), QString());
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from GjjLL")).toInt(), 1);   // wages stay for payroll
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from Rzhi where 属性 = '删除' and 单据 = ?"), {kFirst}).toInt(), 1);
  }

  // The plan follows the quantities exactly: over-completion goes below zero, two lines of one
  // product both lower its line, a product outside the plan or a document without plan changes
  // nothing, and the delete gives back what the save took, also to a line already at 0.
  void planQuantities() {
    auto& c = dbs->business;
    // G1 goes from 10 through 8 and 3.5 down to -1.5, and G3 from 0 to -1. G4 is not on the plan,
    // yet its line must not stop the save.
    QCOMPARE(save(c, {line("G1", "螺丝 M6", 8, 1.5), line("G1", "螺丝 M6", 3.5, 1.5), line("G3", "钢板 2mm", 1, 120),
                      line("G4", "胶水", 1, 12.35)})
                 .status,
             SaveOutcome::Saved);
    QCOMPARE(unfinished(c, "G1"), -1.5);
    QCOMPARE(unfinished(c, "G3"), -1.0);
    // Without a plan number the 2 pieces of G2 are posted to stock but leave the plan's 5 open.
    // This document stays when the first one is erased below, so the erase must touch its own
    // lines only.
    production::CompletionHeader noPlan = header(QStringLiteral("WG-2024/05/07-0002"));
    noPlan.plan.clear();
    QCOMPARE(save(c, {line("G2", "垫片", 2, 0.25)}, noPlan).status, SaveOutcome::Saved);
    QCOMPARE(unfinished(c, "G2"), 5.0);
    QCOMPARE(erase(c), QString());
    QCOMPARE(unfinished(c, "G1"), 10.0);
    QCOMPARE(unfinished(c, "G3"), 0.0);
    QCOMPARE(fixture::balanceFault(c), QString());
  }

  // The index row's total is the sum of the unrounded amounts, rounded once.
  void totalRoundedOnce() {
    auto& c = dbs->business;
    // Each amount of 0.005 is stored as 0.01, so the lines add up to 0.02. The unrounded sum is
    // 0.01, and that is what the index row must hold; adding the stored amounts would give 0.02.
    QCOMPARE(save(c, {line("G1", "螺丝 M6", 0.005, 1), line("G2", "垫片", 0.005, 1)}).status, SaveOutcome::Saved);
    QCOMPARE(c.scalar(QStringLiteral("select sum(金额) from scwgb")).toDouble(), 0.02);
    QCOMPARE(c.scalar(QStringLiteral("select 金额 from SearchDG where 单号 = ?"), {kFirst}).toDouble(), 0.01);
  }

  void refusals_data() {
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no warehouse") << "" << "一车间" << "G1" << "请添写完整!";
    QTest::newRow("no department") << "成品仓" << "" << "G1" << "请添写完整!";
    QTest::newRow("no line counts") << "成品仓" << "一车间" << "" << "没有满足条件的记录要保存！";
    QTest::newRow("goods missing") << "成品仓" << "一车间" << "X9" << "在库中没有找到或有多个该货品！";
    QTest::newRow("no warehouse row") << "成品仓" << "一车间" << "G5" << "该货品在分仓中没找到或错误！";
    // The quote and the condition behind it must be compared as part of the name. No warehouse is
    // called that, so the answer is the same as for goods without a warehouse row.
    QTest::newRow("quoted warehouse") << "成品仓' or '1'='1" << "一车间" << "G1" << "该货品在分仓中没找到或错误！";
  }
  void refusals() {
    QFETCH(QString, warehouse);
    QFETCH(QString, department);
    QFETCH(QString, code);
    QFETCH(QString, message);
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, tables());
    production::CompletionHeader h = header(kFirst, warehouse);
    h.base.partner = department;
    // The refused line comes after one that would post: nothing is posted before the check pass ends.
    QList<DocumentLine> lines{line(code, QStringLiteral("某品"), 2, 1, QStringLiteral("装配"))};
    // With an empty code the good line is left out as well, since a valid G2 line would give the
    // document something to save and the message about no matching records would not appear.
    if (!code.isEmpty()) lines.prepend(line("G2", "垫片", 1, 0.25));
    const SaveOutcome o = save(c, lines, h);
    QCOMPARE(o.status, SaveOutcome::Refused);
    // The message is searched and not compared whole, so text the service puts around it, such as
    // the goods concerned, does not matter here.
    QVERIFY2(o.message.contains(message), qPrintable(o.message));
    QCOMPARE(fixture::dump(c, tables()), before);
  }

  // ---- the window's messages

  void headerMessages() {
    SCcpwgD* f = open();
    f->Addg(fixture::picked("G1", "螺丝 M6", 3, 1.5));
    testing::click(f, "Command4");
    QCOMPARE(driver->messages.last().text, QStringLiteral("请添写完整!"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    testing::choose(f, "List2", QStringLiteral("成品仓"));
    testing::click(f, "Command1");   // 你是否要保存: yes
    // The first text is the message already checked above. Saving through Command1 asks first and
    // words the missing header differently; after the refusal the window must still be open with
    // the entry in it.
    QCOMPARE(driver->texts().mid(1), QStringList({"你是否要保存", "请填写完整！"}));
    QVERIFY(f->isVisible());
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from scwgb")).toInt(), 0);

    // A number taken meanwhile: renumbered and asked.
    QCOMPARE(save(dbs->business, {line("G2", "垫片", 1, 0.25)}).status, SaveOutcome::Saved);
    testing::choose(f, "List1", QStringLiteral("一车间"));
    driver->clear();
    // Answering no must prevent the save, although the new number stays in the box. The single row
    // counted below is the one saved directly to take the first number.
    driver->answers.enqueue(ui::Answer::No);
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList({"当前单号已有，现当前单号系统已自动更改，现在是否保存？"}));
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("WG-2024/05/07-0002"));
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from scwgb")).toInt(), 1);
  }

  void lineMessages_data() {
    QTest::addColumn<bool>("withGoods");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // The enum values are cast because the column is declared as int, and QtTest checks the type
    // of each value streamed into a row against its column.
    QTest::newRow("count without goods") << false << int(Count) << "2" << "你没有选择产品！" << "提示";
    QTest::newRow("count not a number") << true << int(Count) << "1.2.3" << "请输入数字！" << "输入";
    // 1e400 is well formed but overflows a double, so it must be refused as not a number; 1e12
    // converts without trouble and meets the separate size limit.
    QTest::newRow("count beyond a double") << true << int(Count) << "1e400" << "请输入数字！" << "输入";
    QTest::newRow("count too large") << true << int(Count) << "1e12" << "数字太大！" << "输入";
    QTest::newRow("quantity without goods") << false << int(Quantity) << "2" << "你没有选择货品！" << "提示";
    QTest::newRow("quantity not a number") << true << int(Quantity) << "1.2.3" << "数量不是数字！" << "提示";
    QTest::newRow("quantity beyond a double") << true << int(Quantity) << "1e400" << "数量不是数字！" << "提示";
    QTest::newRow("quantity too large") << true << int(Quantity) << "1e12" << "数字太大！" << "提示";
    QTest::newRow("remark without goods") << false << int(Remark) << "急" << "你没有选择产品！" << "提示";
  }
  void lineMessages() {
    QFETCH(bool, withGoods);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, title);
    SCcpwgD* f = open();
    testing::choose(f, "Combo1", QStringLiteral("个"));   // the goods' own unit: factor 1
    if (withGoods) f->Addg(fixture::picked("G1", "螺丝 M6", 3, 1.5));
    f->enterCell(0, column, typed);
    QCOMPARE(driver->messages.size(), 1);
    QCOMPARE(driver->messages.last().text, message);
    QCOMPARE(driver->messages.last().title, title);
    // Only a refused quantity on a line with goods has an old value to keep, the 3 it was added
    // with. In the other cases the left side is the constant 3 and the check passes by itself.
    QCOMPARE(column == Quantity && withGoods ? grid(f)->item(0, Quantity)->text() : QString("3"), QStringLiteral("3"));
  }

  void duplicatesAndCounts() {
    SCcpwgD* f = open();
    f->Addg(fixture::picked("G1", "螺丝 M6", 3, 1.5));
    f->Addg(fixture::picked(" G1 ", "螺丝 M6", 3, 1.5));
    QCOMPARE(driver->lastText(), QStringLiteral("选择重复!"));
    // A code typed into the grid goes through a different check from goods handed over by Addg,
    // with its own message, and the line must stay blank.
    f->enterCell(1, Code, "G1");
    QCOMPARE(driver->lastText(), QStringLiteral("产品重复!"));
    QCOMPARE(column(grid(f), Code).mid(0, 2), QStringList({"G1", ""}));
    for (int i = 2; i <= 5; ++i) f->Addg(fixture::picked(QStringLiteral("G%1").arg(i), QStringLiteral("品%1").arg(i), 1, 1));
    // G1, G2 to G5 and M6 to M9 make nine goods for the eight lines of an empty grid.
    for (int i = 6; i <= 9; ++i) f->Addg(fixture::picked(QStringLiteral("M%1").arg(i), QStringLiteral("品%1").arg(i), 1, 1));
    QCOMPARE(grid(f)->rowCount(), 9);   // a ninth goods appends a ninth line

    // One box of G1 holds 12: the count converts to the stored quantity; a unit without a rule is refused.
    testing::choose(f, "Combo1", QStringLiteral("箱"));
    // 2.5 boxes of 12 give 30. G2 has no rule for boxes, so its count is refused further down and
    // its quantity stays at 1.
    f->enterCell(0, Count, "2.5");
    QCOMPARE(grid(f)->item(0, Quantity)->text(), QStringLiteral("30"));
    driver->clear();
    f->enterCell(1, Count, "2");
    QVERIFY(driver->lastText().contains(QStringLiteral("单位换算不成立")));
    QCOMPARE(grid(f)->item(1, Quantity)->text(), QStringLiteral("1"));

    // Eight lines go per press, as many blank lines come back.
    grid(f)->setRangeSelected(QTableWidgetSelectionRange(0, 0, 8, 0), true);
    testing::click(f, "Command3");
    // Nine lines are selected, but only eight are removed, so M9 moves up to the first row and
    // eight blank lines follow it.
    QCOMPARE(grid(f)->rowCount(), 9);
    QCOMPARE(column(grid(f), Code).first(), QStringLiteral("M9"));
  }

  // ---- the plan import

  void importTakesOpenLinesInPlanOrder() {
    auto& c = dbs->business;
    const QString plan = QStringLiteral("SJ-2024/05/06-0002");
    // Eleven lines are written: P04 has nothing open, P02 has 12.5 and the other nine have 12
    // each. The codes are padded to two digits, so plan order and code order agree.
    for (int i = 1; i <= 11; ++i)
      c.execute(QStringLiteral("insert into ScJH (单号, 产品编码, 产品名称, 货品属性, 单位, 参考单价, 生产计划数量, 未完工数量) "
                               "values (?, ?, ?, '成品', '台', ?, 20, ?)"),
                {plan, QStringLiteral("P%1").arg(i, 2, 10, QChar('0')), QStringLiteral("机架%1").arg(i), i == 1 ? 3.0 : 1.005,
                 i == 4 ? 0.0 : (i == 2 ? 12.5 : 12.0)});
    SCcpwgD* f = open();
    // The first line is filled and given a process beforehand, so the checks can tell a line that
    // was really replaced from one whose old values shine through.
    f->Addg(fixture::picked("G1", "螺丝 M6", 3, 1.5));
    f->processButton_Click(0);
    f->GxS(QStringLiteral("装配"));
    // The plan number is passed with a trailing space. The lines must still be found, and the
    // working table must hold the number without the space.
    f->takeProductionPlan(plan + " ", QStringLiteral("B-02"), QStringLiteral("二车间"));
    QCOMPARE(grid(f)->rowCount(), 10);   // ten open lines: eight reused, two appended
    QCOMPARE(column(grid(f), Code).mid(0, 4), QStringList({"P01", "P02", "P03", "P05"}));
    QCOMPARE(column(grid(f), Quantity).mid(0, 2), QStringList({"12", "12.5"}));
    QCOMPARE(column(grid(f), Process).first(), QString());   // the reused line keeps nothing of G1
    QCOMPARE(dbs->work.scalar(QStringLiteral("select 单价 || '/' || 生产计划单号 || '/' || 产品类别 from ScwgbA order by ID limit 1")).toString(),
             QStringLiteral("3.00/") + plan + QStringLiteral("/"));
    QCOMPARE(testing::control<QComboBox>(f, "sg")->count(), 1);   // 二车间's staff
    // A plan with nothing open leaves blank lines only.
    f->takeProductionPlan(QStringLiteral("SJ-none"), QString(), QStringLiteral("二车间"));
    // The pattern matches any text of at least one character, so an empty result means that no
    // line has a code.
    QCOMPARE(column(grid(f), Code).filter(QRegularExpression(".")), QStringList());
    // Importing only reads the plan. The open quantities still add up to 12.5 + 9 × 12 = 120.5,
    // because they are lowered by saving a completion and not by choosing one.
    QCOMPARE(dbs->business.scalar(QStringLiteral("select sum(未完工数量) from ScJH where 单号 = ?"), {plan}).toDouble(), 12.5 + 12 * 9);
  }

  // ---- failures

  void failuresLeaveEveryTable_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("deleting");
    // Each pattern is tied to the start of a statement and picks a different point of the save or
    // the delete, so that work done before it has to be rolled back.
    QTest::newRow("line insert after the postings") << "^insert into scwgb" << false;
    QTest::newRow("plan update") << "^update ScJH" << false;
    QTest::newRow("wage line") << "^insert into GjjLL" << false;
    QTest::newRow("index row") << "^insert into SearchDG" << false;
    QTest::newRow("delete after its reversal") << "^delete from scwgb" << true;
    QTest::newRow("plan given back") << "^update ScJH" << true;
  }
  void failuresLeaveEveryTable() {
    QFETCH(QString, pattern);
    QFETCH(bool, deleting);
    auto& c = dbs->business;
    // G1 carries the process because without it no wage line would be written; the fault on GjjLL
    // would then never fire and the save would succeed.
    const QList<DocumentLine> lines{line("G1", "螺丝 M6", 3, 1.5, QStringLiteral("装配")), line("G2", "垫片", 2, 0.25)};
    if (deleting) QCOMPARE(save(c, lines).status, SaveOutcome::Saved);
    const QStringList before = fixture::dump(c, tables());
    // The fault is armed only after the preparing save and the snapshot, since the same patterns
    // could match statements of that save, as with the plan update.
    db::Connection::failMatching(QRegularExpression(pattern));
    if (deleting)
      QVERIFY(erase(c).startsWith(QStringLiteral("删除失败：")));
    else
      QCOMPARE(save(c, lines).status, SaveOutcome::Failed);
    fixture::verifyFaultLeft(c, tables(), before);
    QCOMPARE(fixture::balanceFault(c), QString());
  }

  void neverSavedNumberDeletesNothing() {
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, tables());
    // The number is compared as plain text, quote included, and matches no document. The delete
    // then ends without a message and without a change.
    QCOMPARE(erase(c, QStringLiteral("WG-2024/05/07-0009' or '1'='1")), QStringLiteral("(silent)"));
    QCOMPARE(fixture::dump(c, tables()), before);
  }

  // ---- browsing, print, export

  void browsingPrintAndExport() {
    auto& c = dbs->business;
    production::CompletionHeader earlier = header(QStringLiteral("WG-2024/05/06-0001"));
    earlier.base.date = QDate(2024, 5, 6);
    earlier.wages = false;
    QCOMPARE(save(c, {line("G2", "垫片", 1, 0.25)}, earlier).status, SaveOutcome::Saved);
    production::CompletionHeader h = header();
    h.base.unit = QStringLiteral("箱");
    QList<DocumentLine> lines{line("G1", "螺丝 M6", 24, 1.5, QStringLiteral("装配"))};
    // Two boxes stand for the stored 24 pieces, so the shown count can be told apart from the
    // quantity after browsing.
    lines[0].count = 2;
    QCOMPARE(save(c, lines, h).status, SaveOutcome::Saved);
    SCcpwgD* f = open();
    testing::choose(f, "Combo1", QStringLiteral("箱"));
    // From a new entry the first step back shows the latest document, and the next one the
    // document before it. Label10 goes the other way, and past the last document the window
    // returns to a new entry.
    testing::click(f, "Label9");
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往产品完工单"));
    QCOMPARE(column(grid(f), Count).first(), QStringLiteral("2"));
    testing::click(f, "Label9");
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("WG-2024/05/06-0001"));
    QVERIFY(!testing::control<QCheckBox>(f, "Check1")->isChecked());
    testing::click(f, "Label10");
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), kFirst);
    testing::click(f, "Label10");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QVERIFY(testing::control<QComboBox>(f, "List2")->isEnabled());
    QCOMPARE(testing::control<QLineEdit>(f, "Text4")->text(), QStringLiteral("李四"));   // the person stays
    QCOMPARE(testing::control<QLineEdit>(f, "Text2")->text(), QString());
    // The same window must come back, not a second one, and it must switch from the new entry to
    // the requested document.
    QCOMPARE(OpenDocument(QStringLiteral("WG"), QDate(2024, 5, 7), kFirst), static_cast<QWidget*>(f));
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), kFirst);
    QCOMPARE(testing::control<QLineEdit>(f, "Text2")->text(), QStringLiteral("成品仓"));

    const QStringList buffer = fixture::dump(dbs->work, {"ScwgbA"});
    testing::click(f, "Label11");
    QCOMPARE(fixture::dump(dbs->work, {"ScwgbA"}), buffer);   // printing writes nothing
    const QString text = driver->lastReportText;
    QCOMPARE(text.count(QStringLiteral("产品完工单")), 1);
    for (const char* part : {"单号:WG-2024/05/07-0001", "已生成计件工资", "部门:一车间", "生产计划单号:SJ-2024/05/06-0001",
                             "入库仓库:成品仓", "完工人:李四", "开单:张三", "箱", "装配"})
      QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    // One heading row and eight lines are printed: the blank lines are filled up although the
    // document has a single line of goods.
    QCOMPARE(driver->lastReportHtml.count(QStringLiteral("<tr")), 1 + 8);
    // The wage note stands at the top right in red, above the title; the number is flush right.
    QVERIFY(text.indexOf(QStringLiteral("已生成计件工资")) < text.indexOf(QStringLiteral("产品完工单")));
    QCOMPARE(driver->reportAlignment(QStringLiteral("已生成计件工资")), Qt::AlignRight);
    QCOMPARE(driver->reportColour(QStringLiteral("已生成计件工资")), QColor(Qt::red));
    QCOMPARE(driver->reportAlignment(QStringLiteral("单号:WG-2024/05/07-0001")), Qt::AlignRight);
    QTemporaryDir dir;
    QTextDocument printed;
    printed.setHtml(driver->lastReportHtml);
    // savePdf reports an error as text, so an empty string means success; the four bytes read next
    // are the signature every PDF file begins with.
    QCOMPARE(report::savePdf(printed, dir.filePath("wg.pdf")), QString());
    QFile pdf(dir.filePath("wg.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(4) == "%PDF");

    exportgrid::setFolder(dir.path());
    testing::click(f, "Label15");
    QStringList texts;
    // The texts are collected as whole cells, so each part below must fill a cell exactly, whereas
    // the printed report was only searched for parts of its text.
    for (const testing::Cell& cell : testing::readCells(driver->opened.first().toLocalFile())) texts << cell.value;
    for (const char* part : {"已往产品完工单", "生产批次:B-01", "单号:WG-2024/05/07-0001", "部门:一车间", "产品入库仓库:成品仓", "螺丝 M6"})
      QVERIFY2(texts.contains(QString::fromUtf8(part)), part);
  }

  // ---- two workstations

  void twoCompletionsOfOnePlanLineAtOnce() {
    if (!testing::onPostgres()) QSKIP("needs a server shared by two workstations");
    auto& c = dbs->business;
    // Both threads may add to the counter at the same moment, hence the atomic. The checks run in
    // the main thread after both saves have ended.
    std::atomic<int> saved{0};
    auto run = [&](const QString& number) {
      db::Connection o;   // a connection lives in the thread that opened it
      dbs->openAnother(o);
      if (save(o, {line("G1", "螺丝 M6", 2.5, 1.5), line("G2", "垫片", 1, 0.25)}, header(number)).status == SaveOutcome::Saved)
        ++saved;
    };
    QVERIFY(fixture::runAtOnce(run, QStringLiteral("WG-2024/05/07-0001"), QStringLiteral("WG-2024/05/07-0002")));
    QCOMPARE(saved.load(), 2);
    // Both savings must count: 10 - 2 × 2.5 leaves 5 of G1. If one save overwrote the other's
    // result, 7.5 would remain open, and the stock figures below would be short in the same way.
    QCOMPARE(unfinished(c, "G1"), 5.0);
    QCOMPARE(unfinished(c, "G2"), 3.0);
    QCOMPARE(fixture::stockOf(c, "G1", QStringLiteral("成品仓")), 5.0);
    QCOMPARE(fixture::stockOf(c, "G1"), 15.0);
    QCOMPARE(fixture::balanceFault(c), QString());
  }

private:
  SCcpwgD* open() { return qobject_cast<SCcpwgD*>(Forms::show(QStringLiteral("SCcpwgD"))); }
  static QTableWidget* grid(QWidget* f) { return testing::control<QTableWidget>(f, "MSHFlexGrid1"); }
};

QTEST_MAIN(CompletionTest)

}  // namespace completion_test

#include "CompletionTest.moc"
