// LORVAN_DB_TEST
// The production plan: its save and delete in one transaction (lines with their open quantity,
// index row, log), the delete refused while a material plan or a completion refers to the plan,
// the form's entry, messages, browsing, grouped print and export, and failures that leave every
// table as it was.
#include <QtTest>

#include <QDateEdit>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

#include "platform/Transaction.h"
#include "production/PlanService.h"
#include "production/SenchanJH.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "warehouse/StockDocsFixture.h"
#include "widgets/form/ExportGrid.h"

namespace plan_test {

using docs::DocumentLine;
using docs::SaveOutcome;

namespace {
// Columns of the plan's grid from left to right, starting at 0. They are passed as plain numbers
// to enterCell() and item(), so their order must follow the grid.
enum Col { Code, Name, Unit, Price, Quantity, Amount, Remark };
// The number a fresh form proposes while no plan of that day is saved; the tests count on the day
// being 2024/05/07.
const QString kFirst = QStringLiteral("SJ-2024/05/07-0001");

// The tables a plan's save and delete write, and the two whose documents can refer to a plan.
// Dumps of all five before and after a step show that it changed nothing.
QStringList planTables() { return QStringLiteral("ScJH SearchDG Rzhi ScylJH scwgb").split(' '); }

// The number stays empty here; save() fills it in on its own copy. The other values match those
// enterHeader() types into the form.
production::PlanHeader planHeader(const QDate& date = QDate(2024, 5, 7)) {
  return {date, {}, QStringLiteral("一车间"), QStringLiteral("B-01"), QDate(2024, 5, 8), QDate(2024, 5, 20), QStringLiteral("张三")};
}

// Codes run through G1 to G4 and begin again, while names and quantities differ by line: index 5
// gives G2, 产品5, quantity 6, price 2.5. Plans longer than four lines therefore hold the same
// product more than once.
QList<DocumentLine> planLines(int n) {
  QList<DocumentLine> lines;
  for (int i = 0; i < n; ++i) lines << fixture::line(QStringLiteral("G%1").arg(1 + i % 4), QStringLiteral("产品%1").arg(i), 1 + i, 2.5);
  return lines;
}

// Saves through the service, past the form, and answers yes to any question it asks. Callers must
// check the status, since a refused or failed save is reported there.
SaveOutcome save(db::Connection& c, const QList<DocumentLine>& lines, const QString& number = kFirst,
                 const production::PlanHeader& base = planHeader()) {
  production::PlanHeader h = base;
  h.number = number;
  return production::savePlan(c, h, lines, [](const QString&) { return true; });
}

// Deletes through the service inside a transaction and hands back a text for the tests to compare:
// a refusal's message, a text starting with 删除失败： for a database failure, or "(silent)" for a
// number never saved.
QString erase(db::Connection& c, const QString& number) {
  return fixture::eraseInTransaction(c, [&] { production::erasePlan(c, number, QStringLiteral("张三")); }, QStringLiteral("(silent)"));
}

// Needs an item in every cell of the column, blank lines included, because item() gives null for a
// cell that was never filled.
QStringList column(QTableWidget* grid, int c) {
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, c)->text();
  return out;
}
}  // namespace

// The tests reach a plan from two sides: the form, through openPlan(), enterHeader() and
// enterCell(), and the service, through save() and erase(). Plans saved by the service are what
// the form then browses, deletes or collides with, and the tables are compared as dumps.
class PlanTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() {
    fixture::start(dbs, driver);
    // The second department serves browsingBothWays(), where two plans must differ in their
    // header.
    for (const char* d : {"一车间", "二车间"})
      dbs->business.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QString::fromUtf8(d)});
  }
  void cleanup() {
    // Comes first, since a test that stopped at a failed check may have left a fault armed, which
    // would then hit the statements of finish() or of the next test.
    db::Connection::disarmFaults();
    exportgrid::setFolder(QString());
    fixture::finish(dbs, driver);
  }

  void savedPlanRowByRow() {
    SenchanJH* f = openPlan();
    QCOMPARE(grid(f)->rowCount(), 10);
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("0.00"));
    QCOMPARE(testing::control<QComboBox>(f, "Combo4")->currentText(), QString());
    enterHeader(f);
    // The picked product goes to the first line, so the one typed by code follows in row 1.
    f->Addg(fixture::picked("G1", "螺丝 M6", 3, 2.5));
    f->enterCell(1, Code, "G3");                          // typed: price from kuchun, quantity 0
    QCOMPARE(grid(f)->item(1, Quantity)->text(), QStringLiteral("0"));
    f->enterCell(1, Price, "1234.5");
    f->enterCell(1, Quantity, "002");
    f->enterCell(1, Remark, "急件");
    f->enterCell(4, Remark, "空行备注");                   // a remark may stand on a blank line
    // Prices show two decimals without a thousands separator, amounts with one: 1234.5 x 2 gives
    // "2,469.00". The quantity typed as "002" shows as "2", and the total is 7.50 + 2,469.00.
    QCOMPARE(column(grid(f), Price).mid(0, 2), QStringList({"2.50", "1234.50"}));
    QCOMPARE(column(grid(f), Quantity).mid(0, 2), QStringList({"3", "2"}));
    QCOMPARE(column(grid(f), Amount).mid(0, 2), QStringList({"7.50", "2,469.00"}));
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("2,476.50"));
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());

    auto& c = dbs->business;
    // The quantity stands twice in each row, as planned and as still open, and both start equal.
    // The second product was entered by its code alone, so its name, category and unit were filled
    // in from stock. The line with only a remark is not stored.
    QCOMPARE(fixture::dump(c, {"ScJH"}),
             QStringList({"ScJH: 一车间|B-01|G1|螺丝 M6|五金|原材料|个|2.5|3|3|7.5|2024/05/07|SJ-2024/05/07-0001||2024/05/08|2024/05/20|1",
                          "ScJH: 一车间|B-01|G3|钢板 2mm|五金|原材料|个|1234.5|2|2|2469|2024/05/07|SJ-2024/05/07-0001|急件|2024/05/08|2024/05/20|2"}));
    // One index row stands for the whole plan: it carries the total of both lines, 2476.5, and
    // starts as not done (否).
    QCOMPARE(fixture::dump(c, {"SearchDG"}),
             QStringList({"SearchDG: 2024/05/07|生产计划|SJ-2024/05/07-0001|一车间|2476.5||SCJH|B-01|||||||否|1"}));
    QSqlQuery log = c.select(QStringLiteral("select 操作人, 对象, 属性, 单据 from Rzhi"));
    QVERIFY(log.next());
    QCOMPARE(QStringList({log.value(0).toString(), log.value(1).toString(), log.value(2).toString(), log.value(3).toString()}),
             QStringList({"张三", "生产计划", "保存", "SJ-2024/05/07-0001"}));
    // Exactly one log row for a save, however many lines the plan has.
    QVERIFY(!log.next());

    // A new plan with the same header: ten blank lines, an empty total, the next number.
    QCOMPARE(grid(f)->rowCount(), 10);
    QCOMPARE(column(grid(f), Name), QStringList(10, QString()));
    // The label is blank after a save, while a form just opened shows "0.00".
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QString());
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("SJ-2024/05/07-0002"));
    QCOMPARE(testing::control<QComboBox>(f, "Combo4")->currentText(), QStringLiteral("一车间"));
    QCOMPARE(testing::control<QLineEdit>(f, "Text2")->text(), QStringLiteral("B-01"));
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker2")->date(), QDate(2024, 5, 8));
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker3")->date(), QDate(2024, 5, 20));
  }

  // The scenario number picks the steps in messages(); a new row here needs its case in the switch
  // there.
  void messages_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // This text and the next differ only in the exclamation mark, full width here and ASCII below.
    // The texts are compared exactly, so they must not be made alike.
    QTest::newRow("save button, no department") << 0 << "请选择部门！" << "提示";
    QTest::newRow("save, no department") << 1 << "请选择部门!" << "提示";
    QTest::newRow("number taken") << 2 << docs::renumberQuestion() << "提示";
    QTest::newRow("price on a blank line") << 3 << "你没有选择产品！" << "提示";
    QTest::newRow("quantity on a blank line") << 4 << "你没有选择产品！" << "提示";
    QTest::newRow("price not a number") << 5 << "参考单价不是数字！" << "提示";
    QTest::newRow("quantity not a number") << 6 << "生产量不是数字！" << "提示";
  }
  void messages() {
    QFETCH(int, scenario);
    QFETCH(QString, text);
    QFETCH(QString, title);
    SenchanJH* f = openPlan();
    // Scenarios 3 and 4 need a first line without a product; the others need a filled one, to get
    // past the check for an empty plan or to have values that can be kept.
    if (scenario != 3 && scenario != 4) f->Addg(fixture::picked("G1", "螺丝 M6", 3, 2.5));
    if (scenario == 2) {
      QVERIFY(save(dbs->business, planLines(1)).status == SaveOutcome::Saved);   // 0001 is taken meanwhile
      enterHeader(f);
      // The answer is queued before the click, because the question is asked while the click is
      // being handled.
      driver->answers << ui::Answer::No;
    }
    // Taken after the plan of scenario 2 is saved, so the comparison covers only the refused step.
    const QStringList before = fixture::dump(dbs->business, planTables());
    switch (scenario) {
      case 0: testing::click(f, "Command1"); break;
      case 1: case 2: testing::click(f, "Command4"); break;
      case 3: f->enterCell(0, Price, "5"); break;
      case 4: f->enterCell(0, Quantity, "5"); break;
      case 5: f->enterCell(0, Price, "1.2.3"); break;
      case 6: f->enterCell(0, Quantity, "1.2.3"); break;
    }
    QCOMPARE(driver->messages.last().text, text);
    QCOMPARE(driver->messages.last().title, title);
    QCOMPARE(fixture::dump(dbs->business, planTables()), before);
    QVERIFY(f->isVisible());
    // Answering No stores nothing, but the form has already moved on to the next free number.
    if (scenario == 2) QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("SJ-2024/05/07-0002"));
    if (scenario >= 5) {   // the cell shows the stored value again
      QCOMPARE(grid(f)->item(0, Price)->text(), QStringLiteral("2.50"));
      QCOMPARE(grid(f)->item(0, Quantity)->text(), QStringLiteral("3"));
    }
  }

  void total_data() {
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<QStringList>("quantities");
    QTest::addColumn<QString>("total");
    QTest::newRow("thousands") << QStringList{"1234.5", "10"} << QStringList{"1", "1"} << "1,244.50";
    // The price is rounded before it is multiplied: 0.125 becomes 0.13, and 0.13 x 3 gives 0.39.
    // Rounding only the product, 0.375, would give 0.38.
    QTest::newRow("rounded price") << QStringList{"0.125"} << QStringList{"3"} << "0.39";
    // 999999.99 x 1000 is 999,999,990.00, and 0.01 x 7 adds the last 0.07, so a cent must survive
    // beside a large amount.
    QTest::newRow("millions") << QStringList{"999999.99", "0.01"} << QStringList{"1000", "7"} << "999,999,990.07";
    QTest::newRow("zero quantity") << QStringList{"12"} << QStringList{"0"} << "0.00";
  }
  void total() {
    QFETCH(QStringList, prices);
    QFETCH(QStringList, quantities);
    QFETCH(QString, total);
    SenchanJH* f = openPlan();
    for (int i = 0; i < prices.size(); ++i) {
      // The code goes first, because a price or quantity on a line without a product is refused.
      // The typed price then replaces the one from stock.
      f->enterCell(i, Code, "G2");
      f->enterCell(i, Price, prices[i]);
      f->enterCell(i, Quantity, quantities[i]);
    }
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), total);
  }

  // A first line without a product stops the save without a word, also through "保 存", which then
  // keeps the form open with its lines.
  void blankFirstLineSavesNothing() {
    SenchanJH* f = openPlan();
    f->enterCell(0, Remark, "只有备注");
    f->enterCell(1, Code, "G1");
    // No department is chosen yet and still no message appears, so the check of the first line
    // comes before the one for the department.
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    // Command1 asks for the department before anything else, so the header is needed to reach its
    // question.
    enterHeader(f);
    testing::click(f, "Command1");
    QCOMPARE(driver->texts(), QStringList({"你是否要保存"}));
    QVERIFY(f->isVisible());
    QCOMPARE(grid(f)->item(1, Code)->text(), QStringLiteral("G1"));
    QCOMPARE(fixture::dump(dbs->business, {"ScJH", "SearchDG", "Rzhi"}), QStringList());
  }

  void deleteRefusedWhileReferred_data() {
    QTest::addColumn<bool>("materialPlan");
    QTest::addColumn<bool>("completion");
    QTest::addColumn<QString>("message");
    QTest::newRow("material plan") << true << false << production::usedByMaterialPlan();
    QTest::newRow("completion") << false << true << production::usedByCompletion();
    // With both kinds of document present, the material plan is the one named.
    QTest::newRow("both") << true << true << production::usedByMaterialPlan();
  }
  void deleteRefusedWhileReferred() {
    QFETCH(bool, materialPlan);
    QFETCH(bool, completion);
    QFETCH(QString, message);
    auto& c = dbs->business;
    QCOMPARE(save(c, planLines(2)).status, SaveOutcome::Saved);
    if (materialPlan) c.execute(QStringLiteral("insert into ScylJH (单号, 生产计划单编号) values ('YL-1', ?)"), {kFirst});
    // The completion stores the number with two trailing spaces; the delete must still recognise
    // it as this plan's number.
    if (completion) c.execute(QStringLiteral("insert into scwgb (单号, 生产计划单号) values ('WG-1', ?)"), {kFirst + "  "});
    const QStringList before = fixture::dump(c, planTables());
    SenchanJH* f = openPlan();
    testing::click(f, "Label9");   // back to the saved plan
    testing::click(f, "Command5");
    QCOMPARE(driver->messages.last().text, message);
    QCOMPARE(driver->messages.last().title, QStringLiteral("不能删除"));
    QCOMPARE(fixture::dump(c, planTables()), before);
  }

  void deleteRemovesLinesIndexAndLogs() {
    auto& c = dbs->business;
    // A plan of the day before gives the form something to show once the later one is deleted.
    QCOMPARE(save(c, planLines(2), "SJ-2024/05/06-0001", planHeader(QDate(2024, 5, 6))).status, SaveOutcome::Saved);
    QCOMPARE(save(c, planLines(3)).status, SaveOutcome::Saved);
    SenchanJH* f = openPlan();
    testing::click(f, "Label9");
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), kFirst);
    testing::click(f, "Command5");
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from ScJH where 单号 = ?"), {kFirst}).toInt(), 0);
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from SearchDG where 单号 = ?"), {kFirst}).toInt(), 0);
    // The filter on 删除 is needed because the save left its own log row for the same number.
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from Rzhi where 属性 = '删除' and 单据 = ?"), {kFirst}).toInt(), 1);
    // The plan before it is shown.
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("SJ-2024/05/06-0001"));
    QCOMPARE(grid(f)->rowCount(), 10);
    // A number never saved: nothing written, no log row.
    const QStringList before = fixture::dump(c, planTables());
    QCOMPARE(erase(c, "SJ-2024/05/07-0009"), QStringLiteral("(silent)"));
    QCOMPARE(fixture::dump(c, planTables()), before);
  }

  // Hostile texts are stored exactly or refused with a message; numbers that are not numbers are
  // refused and leave the line as it was.
  void badInput_data() {
    // An empty message means that the input must be stored exactly; any other text is the refusal
    // expected.
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::newRow("price 1.2.3") << "B" << "1.2.3" << "1" << "参考单价不是数字！";
    QTest::newRow("quantity 1.2.3") << "B" << "1" << "1.2.3" << "生产量不是数字！";
    // 1e400 is well formed but beyond the range of a double, about 1.8e308, so it must be refused
    // like a text that is no number and not stored as infinity.
    QTest::newRow("price 1e400") << "B" << "1e400" << "1" << "参考单价不是数字！";
    QTest::newRow("quantity 1e400") << "B" << "1" << "1e400" << "生产量不是数字！";
    QTest::newRow("quoted batch") << "O'Neil \"B\"; --" << "1" << "1" << "";
    QTest::newRow("long batch") << QString(200, QChar(u'批')) << "1" << "1" << "";
  }
  void badInput() {
    QFETCH(QString, batch);
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    auto& c = dbs->business;
    // A product with both kinds of quote in its code and one in its name. Its price of 3 is what
    // the line falls back to when a typed price is refused.
    c.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性) values (?, ?, 3, '五金', '个', '成品')"),
              {QStringLiteral("G'7\""), QStringLiteral("引号'货品")});
    SenchanJH* f = openPlan();
    enterHeader(f);
    testing::type(f, "Text2", batch);
    f->enterCell(0, Code, "G'7\"");
    f->enterCell(0, Price, price);
    f->enterCell(0, Quantity, quantity);
    if (!message.isEmpty()) {
      QVERIFY(driver->texts().contains(message));
      // Only the refused cell keeps its old value, 3.00 from stock or the starting quantity 0.
      // With price "1e400" and quantity "1" the line shows 3.00 and 1.
      QCOMPARE(grid(f)->item(0, Price)->text(), price == "1" ? "1.00" : "3.00");
      QCOMPARE(grid(f)->item(0, Quantity)->text(), quantity == "1" ? "1" : "0");
      return;
    }
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    QSqlQuery q = c.select(QStringLiteral("select 产品编码, 产品名称, 生产批次 from ScJH"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("G'7\""));
    QCOMPARE(q.value(1).toString(), QStringLiteral("引号'货品"));
    QCOMPARE(q.value(2).toString(), batch);
    // The batch is stored twice, in the plan's lines and in the 业务员 column of the index row, and
    // both must hold the text unchanged.
    QCOMPARE(c.scalar(QStringLiteral("select 业务员 from SearchDG")).toString(), batch);
  }

  void failuresLeaveEveryTable_data() {
    QTest::addColumn<int>("fault");
    // Each fault strikes after part of the work is done: two of four lines written, all lines
    // written but no index row, or the lines already deleted.
    QTest::newRow("third line's insert") << 0;
    QTest::newRow("index row's insert") << 1;
    QTest::newRow("delete after the lines went") << 2;
  }
  void failuresLeaveEveryTable() {
    QFETCH(int, fault);
    auto& c = dbs->business;
    const QList<DocumentLine> lines = planLines(4);
    // Only the delete needs a saved plan, and it must be there before the dump is taken.
    if (fault == 2) QCOMPARE(save(c, lines).status, SaveOutcome::Saved);
    const QStringList before = fixture::dump(c, planTables());
    if (fault == 0) {
      production::PlanHeader h = planHeader();
      h.number = kFirst;
      QVERIFY(fixture::failAtNth(c, "insert into ScJH", 3, [&] { production::writePlan(c, h, lines); }));
    } else {
      // The pattern is anchored at the start of the statement, so the work on the plan's lines
      // goes through and only the index row's statement fails.
      db::Connection::failMatching(QRegularExpression(fault == 1 ? "^insert into SearchDG" : "^delete from SearchDG"));
    }
    if (fault == 2) {
      QVERIFY(erase(c, kFirst).startsWith(QStringLiteral("删除失败：")));
    } else {
      QCOMPARE(save(c, lines).status, SaveOutcome::Failed);
    }
    // Makes sure the armed fault was met; otherwise a save or delete that failed for some other
    // reason would pass as well.
    QVERIFY(db::Connection::faultFired());
    db::Connection::disarmFaults();
    QCOMPARE(fixture::dump(c, planTables()), before);
  }

  // A failed save through the form says why and keeps its lines.
  void failedSaveKeepsTheForm() {
    SenchanJH* f = openPlan();
    enterHeader(f);
    f->Addg(fixture::picked("G1", "螺丝 M6", 3, 2.5));
    db::Connection::failMatching(QRegularExpression("^insert into SearchDG"));
    testing::click(f, "Command4");
    QVERIFY(driver->lastText().startsWith(QStringLiteral("保存失败：")));
    QCOMPARE(grid(f)->item(0, Code)->text(), QStringLiteral("G1"));
    // The number stays too, so the form still holds the same unsaved plan.
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), kFirst);
  }

  void browsingBothWays() {
    auto& c = dbs->business;
    QCOMPARE(save(c, planLines(3), "SJ-2024/05/06-0001", planHeader(QDate(2024, 5, 6))).status, SaveOutcome::Saved);
    // Another department and batch than the first plan, so that a header left over from the plan
    // shown before would be noticed.
    production::PlanHeader second = planHeader();
    second.department = QStringLiteral("二车间");
    second.batch = QStringLiteral("B-02");
    QCOMPARE(save(c, planLines(12), kFirst, second).status, SaveOutcome::Saved);
    SenchanJH* f = openPlan();
    testing::click(f, "Label9");
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往生产计划单"));
    // Twelve lines are more than the usual ten, so the grid must grow with the plan.
    QCOMPARE(grid(f)->rowCount(), 12);
    QCOMPARE(testing::control<QComboBox>(f, "Combo4")->currentText(), QStringLiteral("二车间"));
    QCOMPARE(testing::control<QLineEdit>(f, "Text2")->text(), QStringLiteral("B-02"));
    // A saved plan can be deleted but not saved again.
    QVERIFY(!testing::control<QPushButton>(f, "Command4")->isEnabled());
    QVERIFY(testing::control<QPushButton>(f, "Command5")->isVisible());
    testing::click(f, "Label9");
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("SJ-2024/05/06-0001"));
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker1")->date(), QDate(2024, 5, 6));
    QCOMPARE(grid(f)->rowCount(), 10);   // three lines and seven blank ones
    // Rows 2 and 3 are the plan's last line and its first blank one. The plan shown before had 产品3
    // in row 3, which must be gone.
    QCOMPARE(column(grid(f), Name).mid(2, 2), QStringList({"产品2", ""}));
    testing::click(f, "Label9");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    testing::click(f, "Label10");
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), kFirst);
    testing::click(f, "Label10");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    // Going past the last plan gives a new one with the next free number and an empty header,
    // while a save keeps the header for the next plan.
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("SJ-2024/05/07-0002"));
    QCOMPARE(testing::control<QComboBox>(f, "Combo4")->currentText(), QString());
    QCOMPARE(testing::control<QLineEdit>(f, "Text2")->text(), QString());
    QVERIFY(testing::control<QPushButton>(f, "Command4")->isEnabled());

    // Opened by number.
    QWidget* opened = OpenDocument(QStringLiteral("SJ"), QDate(2024, 5, 6), QStringLiteral("SJ-2024/05/06-0001"));
    // A form that is already open is used again and not opened a second time.
    QCOMPARE(opened, static_cast<QWidget*>(f));
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("SJ-2024/05/06-0001"));
    QCOMPARE(testing::control<QComboBox>(f, "Combo4")->currentText(), QStringLiteral("一车间"));
  }

  // The print shows one header, the number flush right, over every line, blank ones too, with the
  // operator and the total, and changes nothing: a plan printed before it is saved keeps its
  // products' categories.
  void printedPlanAndExport() {
    SenchanJH* f = openPlan();
    enterHeader(f);
    f->Addg(fixture::picked("G1", "螺丝 M6", 3, 2.5));
    f->Addg(fixture::picked("G2", "垫片", 1000, 1.5));
    testing::click(f, "Label11");
    const QString text = driver->lastReportText;
    QCOMPARE(text.count(QStringLiteral("生产计划单")), 1);
    QCOMPARE(text.count(QStringLiteral("单号:SJ-2024/05/07-0001")), 1);
    QCOMPARE(driver->reportAlignment(QStringLiteral("单号:SJ-2024/05/07-0001")), Qt::AlignRight);
    QVERIFY(text.contains(QStringLiteral("示例机械厂")));
    QCOMPARE(driver->reportAlignment(QStringLiteral("部门:一车间")), Qt::AlignLeft);
    QVERIFY(text.contains(QStringLiteral("开工日期:2024/05/08")));
    QVERIFY(text.contains(QStringLiteral("开单:张三")));
    // The total is 3 x 2.5 + 1000 x 1.5 = 1,507.50. The print joins it to its caption without a
    // colon, the export below puts one between them.
    QVERIFY(text.contains(QStringLiteral("　合　计1,507.50")));
    QCOMPARE(driver->lastReportHtml.count(QStringLiteral("<tr")), 1 + 10);   // headings and every line
    QVERIFY(text.indexOf(QStringLiteral("螺丝 M6")) < text.indexOf(QStringLiteral("垫片")));

    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    testing::click(f, "Label7");
    QCOMPARE(driver->opened.size(), 1);
    QStringList texts;
    for (const testing::Cell& cell : testing::readCells(driver->opened.first().toLocalFile())) texts << cell.value;
    // Plain C strings, so that a failed check can name the missing text.
    for (const char* line : {"生产计划单", "生产批次:B-01", "单号:SJ-2024/05/07-0001", "部门:一车间", "开工日期:2024/05/08",
                             "完工日期:2024/05/20", "合　计:1,507.50"})
      QVERIFY2(texts.contains(QString::fromUtf8(line)), line);

    // The save comes after print and export on purpose: had either changed the lines, the two
    // products would be stored without their category.
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from ScJH where 产品类别 = '五金'")).toInt(), 2);
  }

  // Another workstation that holds the plan's index row while it stores a material plan of it makes
  // the delete wait, and the delete then refuses.
  void deleteWaitsForADocumentMadeFromThePlan() {
    if (!testing::onPostgres()) QSKIP("needs a server shared by two workstations");
    auto& c = dbs->business;
    QCOMPARE(save(c, planLines(2)).status, SaveOutcome::Saved);
    // The flags pass between the threads: the first says that the lock is held, the second lets
    // its holder commit.
    std::atomic<bool> holds{false}, release{false};
    QThread* other = QThread::create([&] {
      db::Connection o;   // a connection lives in the thread that opened it
      dbs->openAnother(o);
      db::Transaction tx(o);
      // Locks the plan's index row before the material plan is written, and keeps it until the
      // commit.
      production::lockPlan(o, kFirst);
      o.execute(QStringLiteral("insert into ScylJH (单号, 生产计划单编号) values ('YL-1', ?)"), {kFirst});
      holds = true;
      while (!release) QThread::msleep(10);
      tx.commit();
    });
    other->start();
    // The delete must not start before the lock is held, or it could find no reference and
    // succeed.
    QTRY_VERIFY(holds.load());
    // Written by the deleting thread and read only after that thread has been waited for, so it
    // needs no lock of its own.
    QString verdict;
    std::atomic<bool> done{false};
    QThread* deleting = QThread::create([&] {
      db::Connection d;
      dbs->openAnother(d);
      verdict = erase(d, kFirst);
      done = true;
    });
    deleting->start();
    // Gives a delete that does not wait the time to finish and set its flag, which the next check
    // would catch.
    QTest::qWait(300);
    QVERIFY(!done.load());   // waits for the other workstation's lock
    release = true;
    QVERIFY(other->wait(20000));
    QVERIFY(deleting->wait(20000));
    delete other;
    delete deleting;
    // Once the lock is released the delete sees the committed material plan. A check made only
    // before the wait would have missed it and removed the plan's two lines.
    QCOMPARE(verdict, production::usedByMaterialPlan());
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from ScJH")).toInt(), 2);
  }

private:
  // Gives null if the form registered under this name is of another class. On a database without
  // plans the form stands on a new, empty plan.
  SenchanJH* openPlan() { return qobject_cast<SenchanJH*>(Forms::show(QStringLiteral("SenchanJH"))); }
  static QTableWidget* grid(QWidget* f) { return testing::control<QTableWidget>(f, "MSHFlexGrid1"); }
  // Leaves the plan's own date and number as the form proposes them. The values equal those of
  // planHeader(), and savedPlanRowByRow() expects them in its dumps.
  void enterHeader(SenchanJH* f) {
    testing::choose(f, "Combo4", QStringLiteral("一车间"));
    testing::type(f, "Text2", QStringLiteral("B-01"));
    testing::control<QDateEdit>(f, "DTPicker2")->setDate(QDate(2024, 5, 8));
    testing::control<QDateEdit>(f, "DTPicker3")->setDate(QDate(2024, 5, 20));
  }
};

QTEST_MAIN(PlanTest)

}  // namespace plan_test

#include "PlanTest.moc"
