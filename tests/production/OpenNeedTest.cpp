// LORVAN_DB_TEST
// The plan choosers in their modes, the shortage list with its stored marks, print and export, and
// the summary of the open material need.
#include <QtTest>

#include <QTableView>
#include <QTemporaryDir>

#include "production/MaterialPlanService.h"
#include "production/PlanService.h"
#include "production/SCYLjh.h"
#include "production/SCxz.h"
#include "production/Scylxz.h"
#include "purchasing/PurchaseFixture.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"

namespace open_need_test {

namespace {
// The number init() saves the plan under. The chooser tests expect exactly this text in the list
// and in the form the plan is taken into.
const QString kPlan = QStringLiteral("SJ-2024/05/06-0001");

// Reads one column through the view's model, so it serves any table view of that name. The texts
// are trimmed so that padded database columns compare equal, and a list without rows gives an
// empty list.
QStringList listed(QWidget* f, int column = 0) {
  auto* grid = testing::control<QTableView>(f, "MSHFlexGrid1");
  QStringList out;
  for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, column).data().toString().trimmed();
  return out;
}

// Reads the marks from the table itself, not from the grid, so a test sees what a click really
// stored. A row never marked and a row whose mark was cleared both read as "G1=", because null is
// turned into an empty text.
QStringList marks(db::Connection& c) {
  QStringList out;
  QSqlQuery q = c.select(QStringLiteral("select 原料编码, coalesce(选择, '') from scquehuo order by ID"));
  while (q.next()) out << q.value(0).toString() + "=" + q.value(1).toString();
  return out;
}

// Writes a row of the need straight into the table, without a mark. The name is the code behind
// "料", so a search for "料G1" in a printed text finds the name column and not the code.
void need(db::Connection& c, const QString& code, double quantity) {
  c.execute(QStringLiteral("insert into scquehuo (原料编码, 原料名称, 单位, 参考单价, 计划用料数量) values (?, ?, '个', 1, ?)"),
            {code, QStringLiteral("料") + code, quantity});
}
}  // namespace

// Each test starts from the one saved plan that init() makes: ten P1, each built from two G1. The
// tests then work the forms by control name and compare what the grid shows with what the tables
// hold.
class OpenNeedTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() {
    fixture::start(dbs, driver);
    auto& c = dbs->business;
    c.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QStringLiteral("一车间")});
    c.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性) values ('P1', '机架', 100, '成品', '台', '生产产品')"));
    // The material list of P1. The plan itself names only P1, so the G1 that
    // productionPlanChooser() finds in the material plan's grid must come through this row.
    c.execute(QStringLiteral("insert into yldine (所组编码, 原料编码, 原料名称, 单位, 定额数量, 参考单价) values ('P1', 'G1', '螺丝 M6', '个', 2, 1.5)"));
    const production::PlanHeader h{QDate(2024, 5, 6), kPlan, QStringLiteral("一车间"), QStringLiteral("B-01"), QDate(2024, 5, 6),
                                   QDate(2024, 5, 9), QStringLiteral("张三")};
    // The callback answers yes to any question the save asks. The status is checked here because a
    // failure in init() keeps the test function from running on a missing plan.
    QCOMPARE(production::savePlan(c, h, {fixture::receiptLine("P1", "机架", 10, 100)}, [](const QString&) { return true; }).status,
             docs::SaveOutcome::Saved);
  }
  void cleanup() {
    // A check that fails returns from its test at once, possibly with a fault still armed.
    // Disarming comes first so that neither finish() nor the next test runs into it, and the
    // export folder is reset because the temporary one is gone by now.
    db::Connection::disarmFaults();
    exportgrid::setFolder(QString());
    fixture::finish(dbs, driver);
  }

  void productionPlanChooser() {
    auto* f = qobject_cast<SCYLjh*>(Forms::show(QStringLiteral("SCYLjh")));
    testing::click(f, "Label4");
    QWidget* chooser = Forms::find(QStringLiteral("SCxz"));
    QVERIFY(chooser && chooser->isVisible());
    // The two modes differ in their button: Command3 serves the material plan's use and Command4
    // the completion's, and the other one stays hidden.
    QVERIFY(testing::control<QPushButton>(chooser, "Command3")->isVisible());
    QVERIFY(!testing::control<QPushButton>(chooser, "Command4")->isVisible());
    QCOMPARE(listed(chooser, 2), QStringList({kPlan}));
    testing::click(chooser, "Command3");   // the first plan, without a click
    QVERIFY(!Forms::find(QStringLiteral("SCxz")));
    QCOMPARE(testing::control<QLineEdit>(f, "Text3")->text(), kPlan);
    QCOMPARE(testing::control<QLineEdit>(f, "Text2")->text(), QStringLiteral("B-01"));
    QCOMPARE(testing::control<QTableWidget>(f, "MSHFlexGrid1")->item(0, 0)->text(), QStringLiteral("G1"));

    // Saved: the plan leaves the chooser, whose empty list only closes.
    testing::choose(f, "Combo4", QStringLiteral("一车间"));
    testing::click(f, "Command4");
    // The save marks the plan as done in its index row, and that mark empties the next chooser.
    // The completion's list further down still shows the plan with the mark set.
    QCOMPARE(dbs->business.scalar(QStringLiteral("select 执行完毕 from SearchDG where 单号 = ?"), {kPlan}).toString(), QStringLiteral("是"));
    testing::click(f, "Label4");
    chooser = Forms::find(QStringLiteral("SCxz"));
    QCOMPARE(listed(chooser), QStringList());
    testing::click(chooser, "Command3");
    QVERIFY(!Forms::find(QStringLiteral("SCxz")));
    // The form began a new document after the save, and closing the empty chooser must not put a
    // plan number into it.
    QCOMPARE(testing::control<QLineEdit>(f, "Text3")->text(), QString());

    // The completion's use lists plans with unfinished lines, whatever their mark; the use ends
    // with the chooser however it closes.
    Forms::show<SCxz>()->openFor(nullptr, PlanUse::Completion);
    chooser = Forms::find(QStringLiteral("SCxz"));
    QVERIFY(testing::control<QPushButton>(chooser, "Command4")->isVisible());
    QVERIFY(!testing::control<QPushButton>(chooser, "Command3")->isVisible());
    QCOMPARE(listed(chooser), QStringList({kPlan}));
    chooser->close();
    // A deletion that the close only posts would wait for an event loop, which is not running
    // here. Delivering it by hand lets the next line see whether the chooser is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::find(QStringLiteral("SCxz")));
  }

  void materialPlanChooser() {
    auto& c = dbs->business;
    // The batch B-07 differs from the plan's B-01, so the requisition's Text8 shows that the batch
    // was taken from the material plan and not from the production plan behind it.
    const production::MaterialPlanHeader h{QDate(2024, 5, 7), QStringLiteral("YL-2024/05/07-0001"), QStringLiteral("一车间"),
                                           QStringLiteral("B-07"), kPlan, QStringLiteral("张三")};
    QCOMPARE(production::saveMaterialPlan(c, h, {fixture::receiptLine("G1", "螺丝 M6", 20, 1.5)}, [](const QString&) { return true; }).status,
             docs::SaveOutcome::Saved);
    QWidget* chooser = Forms::show(QStringLiteral("Scylxz"));
    QCOMPARE(listed(chooser, 2), QStringList({"YL-2024/05/07-0001"}));
    testing::click(chooser, "Command3");
    QWidget* requisition = Forms::find(QStringLiteral("linliao"));
    QVERIFY(requisition);
    QCOMPARE(testing::control<QLineEdit>(requisition, "Text3")->text(), QStringLiteral("YL-2024/05/07-0001"));
    QCOMPARE(testing::control<QLineEdit>(requisition, "Text8")->text(), QStringLiteral("B-07"));
  }

  void shortageList() {
    auto& c = dbs->business;
    need(c, "G1", 15);     // stock 10: short by 5
    need(c, "G2", 10);     // exactly its stock: not listed
    need(c, "G9", 5);      // not in kuchun: never listed
    need(c, "G3", 10.5);   // short by 0.5
    QWidget* f = Forms::show(QStringLiteral("SCQHdan"));
    QCOMPARE(listed(f), QStringList({"G1", "G3"}));
    // Column 6 is the need less the stock: 15 - 10 gives "5" and 10.5 - 10 gives "0.5", without
    // trailing zeros.
    QCOMPARE(listed(f, 6), QStringList({"5", "0.5"}));
    auto* grid = testing::control<QTableView>(f, "MSHFlexGrid1");
    // Emits the view's signal directly, so the test depends neither on mouse positions nor on the
    // cell being scrolled into sight.
    auto click = [grid](const QModelIndex& cell) { emit grid->clicked(cell); };
    click(grid->model()->index(0, 1));   // not the mark column
    QCOMPARE(marks(c), QStringList({"G1=", "G2=", "G9=", "G3="}));
    // A click in column 7 turns the mark over and stores it at once; the same click again clears
    // it.
    click(grid->model()->index(0, 7));
    QCOMPARE(marks(c), QStringList({"G1=√", "G2=", "G9=", "G3="}));
    QCOMPARE(listed(f, 7), QStringList({"√", ""}));
    click(grid->model()->index(0, 7));
    QCOMPARE(marks(c), QStringList({"G1=", "G2=", "G9=", "G3="}));
    // Marking all reaches only the rows listed: G2 and G9 are in the table but not short, and stay
    // unmarked.
    testing::click(f, "Command2");
    QCOMPARE(marks(c), QStringList({"G1=√", "G2=", "G9=", "G3=√"}));
    testing::click(f, "Command3");
    QCOMPARE(marks(c), QStringList({"G1=", "G2=", "G9=", "G3="}));

    // A failed mark says why and the cell shows the stored mark.
    db::Connection::failMatching(QRegularExpression("^update scquehuo"));
    click(grid->model()->index(1, 7));
    // Must come before the update below, which begins with the same words as the armed pattern and
    // would fail as well.
    db::Connection::disarmFaults();
    QVERIFY(driver->lastText().startsWith(QStringLiteral("保存失败：")));
    QCOMPARE(listed(f, 7), QStringList({"", ""}));

    // Printed: only the marked rows still short.
    c.execute(QStringLiteral("update scquehuo set 选择 = '√' where 原料编码 in ('G1', 'G2')"));
    testing::click(f, "Command1");
    const QString text = driver->lastReportText;
    QVERIFY(text.contains(QStringLiteral("缺 货 单")));
    QVERIFY(text.contains(QStringLiteral("料G1")));
    QVERIFY(!text.contains(QStringLiteral("料G2")) && !text.contains(QStringLiteral("料G3")));
    QVERIFY(text.contains(QStringLiteral("第1页，共1页")));

    // Exported: every row, marked or not.
    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    testing::click(f, "Command4");
    QStringList cells;
    for (const testing::Cell& cell : testing::readCells(driver->opened.first().toLocalFile())) cells << cell.value;
    QVERIFY(cells.contains(QStringLiteral("缺 货 单")));
    QVERIFY(cells.contains(QStringLiteral("G1")) && cells.contains(QStringLiteral("G3")));
  }

  void summary() {
    auto& c = dbs->business;
    need(c, "G1", 15);
    // A need of zero or less is no open need: G4 and G5 must be missing from the list.
    need(c, "G4", 0);
    need(c, "G5", -2);
    need(c, "G3", 10.5);
    QWidget* f = Forms::show(QStringLiteral("Scyljhhz"));
    QCOMPARE(listed(f, 1), QStringList({"G1", "G3"}));
    need(c, "G2", 8);   // saved meanwhile: printed only when the list is opened again
    testing::click(f, "Command2");
    // The print shows the rows as they were loaded, unlike the shortage list, whose print follows
    // marks stored after it was opened.
    const QString text = driver->lastReportText;
    QVERIFY(text.contains(QStringLiteral("生产用料计划汇总")));
    QVERIFY(text.contains(QStringLiteral("料G1")) && text.contains(QStringLiteral("料G3")));
    QVERIFY(!text.contains(QStringLiteral("料G2")) && !text.contains(QStringLiteral("料G4")));
    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    testing::click(f, "Command4");
    QStringList cells;
    for (const testing::Cell& cell : testing::readCells(driver->opened.first().toLocalFile())) cells << cell.value;
    QVERIFY(cells.contains(QStringLiteral("生产用料计划汇总")));
    QVERIFY(!cells.contains(QStringLiteral("G2")));
  }
};

QTEST_MAIN(OpenNeedTest)

}  // namespace open_need_test

#include "OpenNeedTest.moc"
