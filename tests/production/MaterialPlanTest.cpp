// LORVAN_DB_TEST
// The material plan: its lines picked, typed, priced and counted, browsing, grouped print and
// export; the explosion of a production plan through the quota; the save and delete in one
// transaction with the open material need and the production plan's mark; failures that leave
// every table as it was; two workstations at once.
#include <QtTest>

#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

#include "core/OpenNeed.h"
#include "platform/Transaction.h"
#include "production/MaterialPlanService.h"
#include "production/PlanService.h"
#include "production/SCYLjh.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "warehouse/StockDocsFixture.h"
#include "widgets/form/ExportGrid.h"

namespace material_plan_test {

using docs::DocumentLine;
using docs::SaveOutcome;

namespace {
// The order must match the columns of the form's grid, because the values are used directly as
// column indexes.
enum Col { Code, Name, Unit, Price, Quantity, Amount, Remark };
// The seeded production plan, dated a day before the material plan, which is made from it.
const QString kPlan = QStringLiteral("SJ-2024/05/06-0001");
// Also the number the form itself is expected to offer for a first material plan: the form tests
// never type it.
const QString kFirst = QStringLiteral("YL-2024/05/07-0001");

// The log is included here, so a comparison of these tables also proves that a refused or failed
// action logged nothing.
QStringList tables() { return QStringLiteral("ScylJH scquehuo SearchDG Rzhi").split(' '); }

// Reads the item of each row without a null check, so the grid must hold an item in every row of
// that column.
QStringList column(QTableWidget* grid, int c) {
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, c)->text();
  return out;
}

// A production plan of products P1 (10) and P2 (5); the quota: P1 takes 2 of G1 and 0.5 of G2,
// P2 takes 1 of G1 and 3 of G9, which kuchun does not hold.
void seedPlanAndQuota(db::Connection& c) {
  for (const char* p : {"P1", "P2"})
    c.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性) values (?, ?, 100, '成品', '台', '生产产品')"),
              {QString::fromUtf8(p), QStringLiteral("机架") + QString::fromUtf8(p)});
  // The plan is saved through its own service, so that it has the index row in SearchDG whose mark
  // planMark() reads.
  const production::PlanHeader h{QDate(2024, 5, 6), kPlan, QStringLiteral("一车间"), QStringLiteral("B-01"), QDate(2024, 5, 6),
                                 QDate(2024, 5, 9), QStringLiteral("张三")};
  QCOMPARE(production::savePlan(c, h, {fixture::line("P1", "机架P1", 10, 100), fixture::line("P2", "机架P2", 5, 100)},
                                [](const QString&) { return true; })
               .status,
           SaveOutcome::Saved);
  const struct {
    const char *product, *material, *name;
    double quantity, price;
  } quota[] = {{"P1", "G1", "螺丝 M6", 2, 1.5}, {"P1", "G2", "垫片", 0.5, 0.25}, {"P2", "G1", "螺丝 M6", 1, 1.5}, {"P2", "G9", "无此料", 3, 1}};
  // The quota is written straight into its table. G9 goes in although kuchun has no such goods,
  // which gives the explosion a material to leave out.
  for (const auto& q : quota)
    c.execute(QStringLiteral("insert into yldine (所组编码, 原料编码, 原料名称, 单位, 定额数量, 参考单价, 说明) values (?, ?, ?, '个', ?, ?, '')"),
              {QString::fromUtf8(q.product), QString::fromUtf8(q.material), QString::fromUtf8(q.name), q.quantity, q.price});
}

// Passing an empty plan gives a material plan that belongs to no production plan, which some tests
// use to keep the plan's mark and lock out of the picture.
production::MaterialPlanHeader header(const QString& number = kFirst, const QString& plan = kPlan) {
  return {QDate(2024, 5, 7), number, QStringLiteral("一车间"), QStringLiteral("B-01"), plan, QStringLiteral("张三")};
}

// Answers yes to the confirmation and returns the outcome; a database failure comes back as the
// status Failed rather than as an exception.
SaveOutcome save(db::Connection& c, const QList<DocumentLine>& lines, const production::MaterialPlanHeader& h = header()) {
  return production::saveMaterialPlan(c, h, lines, [](const QString&) { return true; });
}

// Turns the end of a delete into a text to compare: the refusal's message, "(silent)" for a
// refusal without one, or a text beginning with the delete failure wording for a database error.
QString erase(db::Connection& c, const QString& number = kFirst) {
  return fixture::eraseInTransaction(c, [&] { production::eraseMaterialPlan(c, number, QStringLiteral("张三")); }, QStringLiteral("(silent)"));
}

// The mark is 是 while a material plan uses the production plan and goes back to 否 when that
// material plan is deleted.
QString planMark(db::Connection& c) {
  return c.scalar(QStringLiteral("select 执行完毕 from SearchDG where 单号 = ?"), {kPlan}).toString();
}
}  // namespace

// The tests go through both the form and the service functions beneath it. Form tests press the
// controls by name and read the grid, the messages and the reports from the driver, then look into
// the tables; service tests skip the form.
class MaterialPlanTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // The department has to be in ygbm for the tests that choose it in Combo4.
  void init() {
    fixture::start(dbs, driver);
    dbs->business.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QStringLiteral("一车间")});
    seedPlanAndQuota(dbs->business);
  }
  // Faults are disarmed first, so that one left over from a test cannot hit the statements of the
  // clean-up. The export folder is a global setting and is reset so that it does not carry over
  // into the next test.
  void cleanup() {
    db::Connection::disarmFaults();
    exportgrid::setFolder(QString());
    fixture::finish(dbs, driver);
  }

  // ---- the form's lines

  void pickedLines() {
    SCYLjh* f = open();
    QCOMPARE(grid(f)->rowCount(), 10);
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("0.00"));
    // Four lines of 4 x 12.5 = 50 each make the total of 200.
    for (int i = 1; i <= 4; ++i) f->Addg(fixture::picked(QStringLiteral("G%1").arg(i), QStringLiteral("料%1").arg(i), 4, 12.5));
    // G2 is already on a line, so the pick is refused with a message and the fifth line stays
    // empty.
    f->Addg(fixture::picked("G2", "料2", 1, 1));
    QCOMPARE(driver->messages.last().text, QStringLiteral("选择重复!"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    QCOMPARE(column(grid(f), Code).mid(0, 5), QStringList({"G1", "G2", "G3", "G4", ""}));
    QCOMPARE(column(grid(f), Price).first(), QStringLiteral("12.50"));
    QCOMPARE(column(grid(f), Amount).first(), QStringLiteral("50.00"));
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("200.00"));
    // A free line in the middle is filled; a material only below it is not looked at.
    grid(f)->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 0), true);
    // Command3 takes out the selected line and moves the ones below it up, leaving no gap: G1, G3,
    // G4.
    testing::click(f, "Command3");
    QCOMPARE(column(grid(f), Code).mid(0, 4), QStringList({"G1", "G3", "G4", ""}));
    // Seven more after the three left fill the ten lines exactly, so the grid must not grow yet.
    for (int i = 5; i <= 11; ++i) f->Addg(fixture::picked(QStringLiteral("M%1").arg(i), QStringLiteral("料%1").arg(i), 1, 1));
    QCOMPARE(grid(f)->rowCount(), 10);
    f->Addg(fixture::picked("M12", "料12", 1, 1));   // ten lines used: an eleventh appended
    QCOMPARE(grid(f)->rowCount(), 11);
    QCOMPARE(grid(f)->item(10, Code)->text(), QStringLiteral("M12"));
  }

  void typedCodes() {
    SCYLjh* f = open();
    // Typing a known code fills name, unit and price from the stock record; the quantity starts at
    // 0, and so does the amount.
    f->enterCell(0, Code, "G3");
    QCOMPARE(QStringList({grid(f)->item(0, Name)->text(), grid(f)->item(0, Unit)->text(), grid(f)->item(0, Price)->text(),
                          grid(f)->item(0, Quantity)->text(), grid(f)->item(0, Amount)->text()}),
             QStringList({"钢板 2mm", "个", "120.00", "0", "0.00"}));
    QCOMPARE(grid(f)->currentColumn(), int(Price));   // on to the price
    f->enterCell(1, Code, "XX9");                     // not in kuchun: nothing, no message
    QCOMPARE(grid(f)->item(1, Name)->text(), QString());
    QCOMPARE(driver->texts(), QStringList());
    f->enterCell(1, Code, "G3");                      // already on a line
    f->enterCell(0, Code, "G3");                      // its own line counts too
    QCOMPARE(driver->texts(), QStringList({"原料重复!", "原料重复!"}));
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    // The refused code is not left standing in the second line.
    QCOMPARE(grid(f)->item(1, Code)->text(), QString());
  }

  void figures_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("shownPrice");
    QTest::addColumn<QString>("shownQuantity");
    QTest::addColumn<QString>("amount");
    QTest::newRow("12.5 by 4") << "12.5" << "4" << "12.50" << "4" << "50.00";
    QTest::newRow("leading zeros") << "3" << "012.50" << "3.00" << "12.5" << "37.50";
    // Only the amount is shown with thousands separators; the price and the quantity are shown
    // without them.
    QTest::newRow("thousands") << "1234.5" << "1000" << "1234.50" << "1000" << "1,234,500.00";
    // The quantity is rounded to four decimals before it is multiplied: 0.1 x 2.1235 = 0.21235,
    // shown as 0.21.
    QTest::newRow("four decimals") << "0.1" << "2.12345" << "0.10" << "2.1235" << "0.21";
  }
  void figures() {
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, shownPrice);
    QFETCH(QString, shownQuantity);
    QFETCH(QString, amount);
    SCYLjh* f = open();
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Price, price);
    QCOMPARE(grid(f)->currentColumn(), int(Quantity));   // price, then quantity
    f->enterCell(0, Quantity, quantity);
    QCOMPARE(QStringList({grid(f)->item(0, Price)->text(), grid(f)->item(0, Quantity)->text(), grid(f)->item(0, Amount)->text()}),
             QStringList({shownPrice, shownQuantity, amount}));
    // With a single line the total must equal that line's amount, formatted the same way.
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), amount);
  }

  void messages_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("withMaterial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("price, no material") << int(Price) << false << "5" << "你没有选择原料！";
    QTest::newRow("quantity, no material") << int(Quantity) << false << "5" << "你没有选择原料！";
    QTest::newRow("price 1.2.3") << int(Price) << true << "1.2.3" << "参考单价不是数字！";
    QTest::newRow("quantity 1.2.3") << int(Quantity) << true << "1.2.3" << "计划用料数量不是数字！";
    // This is written as a number but lies beyond the range of a double, which ends near 1.8e308,
    // so it must be refused like the malformed ones.
    QTest::newRow("price 1e400") << int(Price) << true << "1e400" << "参考单价不是数字！";
    // An empty text means that the wording is not checked; one message must still appear and the
    // quantity must stay as it was.
    QTest::newRow("quantity 30 digits") << int(Quantity) << true << QString(30, QChar('9')) << "";
  }
  void messages() {
    QFETCH(int, column);
    QFETCH(bool, withMaterial);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    SCYLjh* f = open();
    if (withMaterial) f->enterCell(0, Code, "G1");
    f->enterCell(0, column, typed);
    QCOMPARE(driver->messages.size(), 1);
    if (!text.isEmpty()) QCOMPARE(driver->messages.last().text, text);
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    // A refused entry leaves the old figures: G1 keeps its price of 1.50 and quantity 0, and a
    // line without a material stays blank.
    QCOMPARE(grid(f)->item(0, Price)->text(), withMaterial ? QStringLiteral("1.50") : QString());
    QCOMPARE(grid(f)->item(0, Quantity)->text(), withMaterial ? QStringLiteral("0") : QString());
  }

  void saveButtonWithoutDepartment() {
    SCYLjh* f = open();
    f->enterCell(0, Code, "G1");
    // Command1 asks whether to save before it finds the department missing, while Command4 reports
    // it straight away. The two texts differ in the exclamation mark, full width in the first and
    // half width in the second.
    testing::click(f, "Command1");
    QCOMPARE(driver->texts(), QStringList({"你是否要保存", "请选择部门！"}));
    QVERIFY(f->isVisible());
    testing::click(f, "Command4");
    QCOMPARE(driver->lastText(), QStringLiteral("请选择部门!"));
    // The dump is empty because neither button wrote a line of the plan.
    QCOMPARE(fixture::dump(dbs->business, {"ScylJH"}), QStringList());
  }

  void linesRemovedNineAtMost() {
    SCYLjh* f = open();
    for (int i = 1; i <= 12; ++i) f->Addg(fixture::picked(QStringLiteral("M%1").arg(i), QStringLiteral("料%1").arg(i), 1, 1));
    // All twelve lines are selected, yet one click removes only the first nine. The last three
    // move to the top and the grid keeps its twelve rows.
    grid(f)->setRangeSelected(QTableWidgetSelectionRange(0, 0, 11, 0), true);
    testing::click(f, "Command3");
    QCOMPARE(grid(f)->rowCount(), 12);
    QCOMPARE(column(grid(f), Code).mid(0, 4), QStringList({"M10", "M11", "M12", ""}));
  }

  // ---- the explosion

  void explosion() {
    auto& c = dbs->business;
    // The explosion reads the saved plan and the quota and returns one entry per material, in the
    // order in which the materials first turn up.
    const QList<production::PlanMaterial> m = production::explodePlan(c, kPlan);
    // G1: 10 x 2 from P1, then 5 x 1 from P2, on one line; G9 is not in kuchun and is left out.
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[0].code, QStringLiteral("G1"));
    QCOMPARE(m[0].quantity, 25.0);
    // 25 x 1.5 = 37.5, taken from the summed quantity.
    QCOMPARE(m[0].amount, 37.5);
    QCOMPARE(m[0].attribute, QStringLiteral("原材料"));
    QCOMPARE(m[1].code, QStringLiteral("G2"));
    // Only P1 uses G2: 10 x 0.5 = 5.
    QCOMPARE(m[1].quantity, 5.0);
    QVERIFY(production::explodePlan(c, QStringLiteral("SJ-2024/05/06-0009")).isEmpty());
    // A quoted text is taken as a plan number like any other, and no plan has it.
    QVERIFY(production::explodePlan(c, QStringLiteral("' or 1=1 --")).isEmpty());

    SCYLjh* f = open();
    f->Addg(fixture::picked("G4", "胶水", 1, 1));   // entered before: replaced by the explosion
    // Search_YL takes the production plan's number from Text3, so it has to be typed first.
    testing::type(f, "Text3", kPlan);
    f->Search_YL();
    QCOMPARE(column(grid(f), Code).mid(0, 3), QStringList({"G1", "G2", ""}));
    QCOMPARE(column(grid(f), Quantity).mid(0, 2), QStringList({"25", "5"}));
    QCOMPARE(column(grid(f), Price).mid(0, 2), QStringList({"1.50", "0.25"}));
    QCOMPARE(column(grid(f), Amount).mid(0, 2), QStringList({"37.50", "1.25"}));
    // 37.50 + 1.25 = 38.75; the line entered by hand before no longer counts.
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("38.75"));
    QCOMPARE(grid(f)->rowCount(), 10);
  }

  // ---- save and delete

  void savedRowByRowAndDeletedBack() {
    auto& c = dbs->business;
    // G1 starts with an open need of 4 and G2 with no row, so the save has to go through both ways
    // of writing a need: raising one and inserting one.
    c.execute(QStringLiteral("insert into scquehuo (原料编码, 原料名称, 单位, 参考单价, 计划用料数量, 选择) values ('G1', '螺丝 M6', '个', 1.5, 4, '')"));
    SCYLjh* f = open();
    testing::choose(f, "Combo4", QStringLiteral("一车间"));
    testing::type(f, "Text3", kPlan);
    testing::type(f, "Text2", QStringLiteral("B-01"));
    f->Search_YL();
    // The remark goes on the second line, G2, and must turn up in that row only.
    f->enterCell(1, Remark, "备料");
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    QCOMPARE(fixture::dump(c, {"ScylJH"}),
             QStringList({"ScylJH: YL-2024/05/07-0001|2024/05/07|一车间|B-01|SJ-2024/05/06-0001||G1|螺丝 M6|个|原材料|1.5|25|25|37.5||1",
                          "ScylJH: YL-2024/05/07-0001|2024/05/07|一车间|B-01|SJ-2024/05/06-0001||G2|垫片|个|原材料|0.25|5|5|1.25|备料|2"}));
    // 4 open before plus 25 planned.
    QCOMPARE(need::openNeed(c, "G1"), 29.0);   // raised
    QCOMPARE(need::openNeed(c, "G2"), 5.0);    // inserted
    QCOMPARE(planMark(c), QStringLiteral("是"));
    // The production plan has an index row of its own in this table, hence the filter by number.
    // The amount is the form's total of 38.75.
    QCOMPARE(fixture::dump(c, {"SearchDG"}).filter(kFirst),
             QStringList({"SearchDG: 2024/05/07|用料计划|YL-2024/05/07-0001|一车间|38.75||ScylJH|B-01|||||||否|2"}));
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from Rzhi where 对象 = '用料计划' and 属性 = '保存' and 单据 = ?"), {kFirst}).toInt(), 1);
    // The next material plan keeps date and department only.
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("YL-2024/05/07-0002"));
    QCOMPARE(testing::control<QLineEdit>(f, "Text3")->text(), QString());
    QCOMPARE(testing::control<QComboBox>(f, "Combo4")->currentText(), QStringLiteral("一车间"));

    // Deleted: everything back, a material whose need row went is left owing it, the plan offered again.
    c.execute(QStringLiteral("delete from scquehuo where 原料编码 = 'G2'"));
    // Label9 steps back from the new, empty plan to the one just saved, which has to be shown
    // before Command5 can delete it.
    testing::click(f, "Label9");
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), kFirst);
    QVERIFY(!testing::control<QComboBox>(f, "Combo4")->isEnabled());   // a shown plan's header is its own
    QVERIFY(!testing::control<QPushButton>(f, "Label4")->isEnabled());
    testing::click(f, "Command5");
    QCOMPARE(fixture::dump(c, {"ScylJH"}), QStringList());
    // The delete takes the planned 25 off again: 29 - 25 = 4, the need from before the save.
    QCOMPARE(need::openNeed(c, "G1"), 4.0);
    // With its row gone, G2 counts from 0, and taking off 5 leaves -5 instead of losing the
    // difference.
    QCOMPARE(need::openNeed(c, "G2"), -5.0);
    QCOMPARE(planMark(c), QStringLiteral("否"));
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from SearchDG where 单号 = ?"), {kFirst}).toInt(), 0);
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from Rzhi where 属性 = '删除' and 单据 = ?"), {kFirst}).toInt(), 1);
  }

  void deleteRefusedWhileRequisitioned() {
    auto& c = dbs->business;
    QCOMPARE(save(c, {fixture::line("G1", "螺丝 M6", 3, 1.5)}).status, SaveOutcome::Saved);
    // The trailing blank is deliberate: the requisition must still be recognised as belonging to
    // this material plan.
    c.execute(QStringLiteral("insert into Clinliao (单号, 用料计划单号) values ('LL-1', ?)"), {kFirst + " "});
    const QStringList before = fixture::dump(c, tables());
    QCOMPARE(erase(c), production::requisitioned());
    QCOMPARE(fixture::dump(c, tables()), before);
    // No plan has this number, so the delete is refused without a message and changes nothing.
    QCOMPARE(erase(c, QStringLiteral("YL-2024/05/07-0009")), QStringLiteral("(silent)"));
    QCOMPARE(fixture::dump(c, tables()), before);
    // The production plan is still in use.
    QCOMPARE(erasePlan(c), production::usedByMaterialPlan());
  }

  // The faults hit writes to different tables, so that work done earlier in the same transaction
  // has to be undone as well.
  void failuresLeaveEveryTable_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("deleting");
    QTest::newRow("need write") << "^insert into scquehuo" << false;
    QTest::newRow("plan's mark") << "^update SearchDG set 执行完毕" << false;
    QTest::newRow("index row") << "^insert into SearchDG" << false;
    QTest::newRow("delete after the need was restored") << "^delete from ScylJH" << true;
    QTest::newRow("plan's unmark") << "^update SearchDG set 执行完毕" << true;
  }
  void failuresLeaveEveryTable() {
    QFETCH(QString, pattern);
    QFETCH(bool, deleting);
    auto& c = dbs->business;
    const QList<DocumentLine> lines{fixture::line("G1", "螺丝 M6", 3, 1.5), fixture::line("G2", "垫片", 2, 0.25)};
    // A delete needs a saved plan; the dump below is taken after that save and before the fault is
    // armed.
    if (deleting) QCOMPARE(save(c, lines).status, SaveOutcome::Saved);
    const QStringList before = fixture::dump(c, tables());
    // failAtNth takes a plain beginning of a statement, so mid(1) drops the leading ^. For the
    // delete the whole pattern is armed as a regular expression.
    if (!deleting)
      QVERIFY(fixture::failAtNth(c, pattern.mid(1), 1,
                                 [&] { production::writeMaterialPlan(c, header(), lines); }));
    else
      db::Connection::failMatching(QRegularExpression(pattern));
    // Neither path lets the error out: the delete reports it as a text and the save as the status
    // Failed.
    if (deleting)
      QVERIFY(erase(c).startsWith(QStringLiteral("删除失败：")));
    else
      QCOMPARE(save(c, lines).status, SaveOutcome::Failed);
    fixture::verifyFaultLeft(c, tables(), before);
  }

  // ---- browsing, print, export

  void browsingPrintAndExport() {
    auto& c = dbs->business;
    // Twelve lines are more than the ten rows of an empty grid, so loading this plan has to
    // enlarge it.
    QList<DocumentLine> twelve;
    for (int i = 1; i <= 12; ++i) twelve << fixture::line(QStringLiteral("M%1").arg(i), QStringLiteral("料%1").arg(i), 1, 1);
    // Dated a day earlier and without a production plan, so that stepping back lands on a plan
    // that differs in date, line count and Text3.
    production::MaterialPlanHeader earlier = header("YL-2024/05/06-0001", QString());
    earlier.date = QDate(2024, 5, 6);
    QCOMPARE(save(c, {fixture::line("G1", "螺丝 M6", 3, 1.5)}, earlier).status, SaveOutcome::Saved);
    QCOMPARE(save(c, twelve).status, SaveOutcome::Saved);
    SCYLjh* f = open();
    testing::click(f, "Label9");
    QCOMPARE(grid(f)->rowCount(), 12);
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往用料计划单"));
    testing::click(f, "Label9");
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("YL-2024/05/06-0001"));
    // Going from twelve lines to one brings the grid back to its usual ten rows.
    QCOMPARE(grid(f)->rowCount(), 10);
    testing::click(f, "Label10");
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), kFirst);
    QCOMPARE(testing::control<QLineEdit>(f, "Text3")->text(), kPlan);
    // Stepping forward from the last plan gives the message and returns to a new plan, whose
    // department can be chosen again.
    testing::click(f, "Label10");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QVERIFY(testing::control<QComboBox>(f, "Combo4")->isEnabled());
    // The open form is used again and not a second one made: the pointer returned must be f, now
    // showing the requested plan.
    QCOMPARE(OpenDocument(QStringLiteral("YL"), QDate(2024, 5, 6), QStringLiteral("YL-2024/05/06-0001")), static_cast<QWidget*>(f));
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("YL-2024/05/06-0001"));
    // Loaded lines carry "库存商品", and so does a save of them never: they are shown only.
    QCOMPARE(dbs->work.scalar(QStringLiteral("select 货品属性 from SCYLJHA order by ID limit 1")).toString(), QStringLiteral("库存商品"));

    testing::click(f, "Label11");
    const QString text = driver->lastReportText;
    QCOMPARE(text.count(QStringLiteral("用料计划单")), 1);
    QVERIFY(text.contains(QStringLiteral("单号:YL-2024/05/06-0001")));
    QVERIFY(text.contains(QStringLiteral("开单:张三")));
    QVERIFY(text.contains(QStringLiteral("螺丝 M6")));
    // One heading row and the ten rows of the grid: the empty lines are printed too.
    QCOMPARE(driver->lastReportHtml.count(QStringLiteral("<tr")), 1 + 10);

    QTemporaryDir dir;
    // The folder is set before the export so that the workbook lands in the temporary directory,
    // which is removed when dir goes out of scope.
    exportgrid::setFolder(dir.path());
    testing::click(f, "Label7");
    QStringList texts;
    for (const testing::Cell& cell : testing::readCells(driver->opened.first().toLocalFile())) texts << cell.value;
    // The exported total is that of the plan shown, 3 x 1.5 = 4.50.
    for (const char* line : {"用料计划单", "单号:YL-2024/05/06-0001", "部门:一车间", "备注", "　合　计:4.50", "螺丝 M6"})
      QVERIFY2(texts.contains(QString::fromUtf8(line)), line);
  }

  // Printing changes nothing: a plan printed before it is saved keeps its materials' categories.
  void printWritesNothing() {
    SCYLjh* f = open();
    testing::choose(f, "Combo4", QStringLiteral("一车间"));
    f->Addg(fixture::picked("G1", "螺丝 M6", 3, 1.5));
    // Printing comes before saving on purpose: if it altered the form's working lines, the
    // category saved afterwards would no longer be 五金.
    testing::click(f, "Label11");
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar(QStringLiteral("select 原料类别 from ScylJH")).toString(), QStringLiteral("五金"));
  }

  // ---- two workstations

  void twoPlansSharingMaterialsAtOnce() {
    if (!testing::onPostgres()) QSKIP("needs a server shared by two workstations");
    auto& c = dbs->business;
    // Both threads count their successes here, so the counter has to be atomic.
    std::atomic<int> saved{0};
    // The numbers differ and no production plan is named, so the two saves share only their
    // materials. G7 has no need row yet, which makes both threads want to insert the same one.
    auto run = [&](const QString& number) {
      db::Connection o;   // a connection lives in the thread that opened it
      dbs->openAnother(o);
      if (save(o, {fixture::line("G1", "螺丝 M6", 1.25, 1.5), fixture::line("G7", "新料", 2, 1)}, header(number, QString())).status ==
          SaveOutcome::Saved)
        ++saved;
    };
    QVERIFY(fixture::runAtOnce(run, QStringLiteral("YL-2024/05/07-0001"), QStringLiteral("YL-2024/05/07-0002")));
    QCOMPARE(saved.load(), 2);
    // One row must hold both needs, 2 + 2 = 4; a lost update would show 2 and a double insert two
    // rows. G1 adds up likewise, 1.25 + 1.25 = 2.5.
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from scquehuo where 原料编码 = 'G7'")).toInt(), 1);
    QCOMPARE(need::openNeed(c, "G7"), 4.0);
    QCOMPARE(need::openNeed(c, "G1"), 2.5);
  }

  // A production plan's delete racing the save of its material plan either refuses or commits first.
  void planDeleteRacingItsMaterialPlan() {
    if (!testing::onPostgres()) QSKIP("needs a server shared by two workstations");
    auto& c = dbs->business;
    // The transaction stays open after the write, which fixes the order of the race: the material
    // plan is in first and the delete has to wait.
    db::Transaction tx(c);
    production::writeMaterialPlan(c, header(), {fixture::line("G1", "螺丝 M6", 1, 1.5)});
    // The starting text cannot be mistaken for a result, since erasePlan() returns an empty text
    // when the delete succeeds.
    QString verdict = QStringLiteral("unfinished");
    std::atomic<bool> done{false};
    QThread* t = QThread::create([&] {
      db::Connection o;
      dbs->openAnother(o);
      verdict = erasePlan(o);
      done = true;
    });
    t->start();
    // Gives the other thread time to open its connection and run into the lock before the test
    // looks at done.
    QTest::qWait(300);
    QVERIFY(!done.load());   // the save holds the plan's lock
    tx.commit();
    // The wait is limited so that a delete that stays blocked fails the test instead of hanging
    // it. Once it returns, the thread has ended and verdict can be read.
    QVERIFY(t->wait(20000));
    delete t;
    // Once the save is committed, the delete sees the material plan and refuses.
    QCOMPARE(verdict, production::usedByMaterialPlan());
  }

private:
  // Returns an empty text if the plan was deleted, otherwise the refusal's message or the database
  // error's text. Both exceptions are caught here, so the function can run in a thread, where an
  // exception that escaped would end the program.
  static QString erasePlan(db::Connection& c) {
    try {
      db::Transaction tx(c);
      production::erasePlan(c, kPlan, QStringLiteral("张三"));
      tx.commit();
      return {};
    } catch (const docs::Refusal& r) {
      return r.message;
    } catch (const db::DbError& e) {
      return e.text;
    }
  }
  // Opens the form by its registered name, as a user would; the cast gives null if the window
  // shown is of another type.
  SCYLjh* open() { return qobject_cast<SCYLjh*>(Forms::show(QStringLiteral("SCYLjh"))); }
  static QTableWidget* grid(QWidget* f) { return testing::control<QTableWidget>(f, "MSHFlexGrid1"); }
};

QTEST_MAIN(MaterialPlanTest)

}  // namespace material_plan_test

#include "MaterialPlanTest.moc"
