// LORVAN_DB_TEST
// The first day of a new payroll clerk: departments typed into the employee rows and none defined,
// a pay item added and formulas built with the definition window's buttons, one employee without
// that item, the first other wage of the session entered right after opening its list, then the
// month's sheet: every row and every total against figures worked out by hand, and the sheet's
// and the pay slips' previews showing only the sheet's shown columns, within the page, after the
// build and after browsing; the line dialogs offering every employee.
#include <QtTest>

#include <QTableWidget>
#include <QTextEdit>

#include "app/RegisterForms.h"
#include "core/NumberFormat.h"
#include "payroll/Gxmde.h"
#include "payroll/JGzGL.h"
#include "payroll/JQtedit.h"
#include "payroll/PayrollFixture.h"
#include "PreviewDriver.h"
#include "support/Widgets.h"
#include "widgets/form/QueryModel.h"

using testing::click;
using testing::control;
using testing::type;

class NewClerkTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
  testing::PreviewDriver* preview = nullptr;

  db::Connection& c() { return dbs->business; }

  // Employees as the employee form stores them, departments typed; one piece-rate line
  // (0.35 × 400) and one time line (8 × 12.50) of the month.
  void seedDayOne() {
    const QString add = QStringLiteral("insert into ygzl (员工编号, 员工名称, 部门, 是否在职, 基本工资) values (?, ?, ?, '√', ?)");
    c().execute(add, {QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("车间"), 3001});
    c().execute(add, {QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("办公室"), 2501});
    c().execute(QStringLiteral("insert into GjjLL (部门, 姓名, 日期, 计件工种, 计件工序, 计件数量, 工价, 合计金额) "
                               "values ('车间', '张三', '2024/05/03', '车工', '打磨', 400, 0.35, 140)"));
    c().execute(QStringLiteral("insert into GjsLL (部门, 姓名, 日期, 计时工种, 计时工序, 计时数量, 工价, 合计金额) "
                               "values ('办公室', '李四', '2024/05/04', '杂工', '值班', 8, 12.5, 100)"));
  }

  // 工资项目定义 as the clerk uses it: the grids' rows are 基本工资, 计件工资, 计时工资, then the
  // added item, 应发工资, 应扣工资, 实发工资.
  void definePay() {
    QWidget* f = Forms::show(QStringLiteral("Gxmde"));
    click(f, QStringLiteral("Command1"));
    type(f, QStringLiteral("Text2"), QStringLiteral("全勤奖"));
    click(f, QStringLiteral("Command8"));
    auto* items = control<QTableWidget>(f, QStringLiteral("MSHFlexGrid1"));
    auto* codes = control<QTableWidget>(f, QStringLiteral("MSHFlexGrid2"));
    auto* formula = control<QTextEdit>(f, QStringLiteral("Text1"));
    QCOMPARE(items->item(3, 0)->text(), QStringLiteral("全勤奖"));
    const auto pick = [&](int row) { emit codes->cellDoubleClicked(row, 0); };
    const auto op = [&](int k) { click(f, QStringLiteral("Command4(%1)").arg(k)); };   // + - * / ( )
    const auto rate = [&] { formula->insertPlainText(QStringLiteral("0.015")); };
    // 应发工资: the delivered formula, then "+" and the new item.
    emit items->cellClicked(4, 0);
    op(0);
    pick(3);
    click(f, QStringLiteral("Command5"));
    // 应扣工资: 基本工资*0.015.
    emit items->cellClicked(5, 0);
    formula->clear();
    pick(0);
    op(2);
    rate();
    click(f, QStringLiteral("Command5"));
    // 实发工资: 基本工资+计件工资+计时工资+A1-基本工资*0.015.
    emit items->cellClicked(6, 0);
    formula->clear();
    for (int row : {0, 1, 2, 3}) {
      if (row > 0) op(0);
      pick(row);
    }
    op(1);
    pick(0);
    op(2);
    rate();
    click(f, QStringLiteral("Command5"));
    f->close();
  }

  // 其它工资 opened, 增加, filled in, 确定: nothing refreshed before.
  void firstOtherWage() {
    QWidget* l = Forms::show(QStringLiteral("Jqitagz"));
    click(l, QStringLiteral("Command2"));
    QWidget* d = Forms::find(QStringLiteral("JQtedit"));
    type(d, QStringLiteral("Combo1"), QStringLiteral("车间"));
    type(d, QStringLiteral("Combo2"), QStringLiteral("张三"));
    type(d, QStringLiteral("A(1)"), QStringLiteral("200"));
    click(d, QStringLiteral("Command2"));
    QVERIFY(!Forms::find(QStringLiteral("JQtedit")));
    l->close();
  }

  static double money(const QString& shown) { return fmt::parse(shown).value_or(0); }

private slots:
  void initTestCase() { registerAllForms(); }
  void init() {
    fixture::start(dbs, driver);
    delete driver;
    driver = preview = new testing::PreviewDriver;
    seedDayOne();
  }
  void cleanup() { fixture::finish(dbs, driver); }

  void theFirstSheetAddsUp() {
    definePay();
    QCOMPARE(fixture::rowTexts(c(), QStringLiteral("select 公式 from Gdinyi where ID >= 16 order by ID")),
             (QStringList{"coalesce(基本工资,0)+coalesce(计件工资,0)+coalesce(计时工资,0)+A1", "基本工资*0.015",
                          "基本工资+计件工资+计时工资+A1-基本工资*0.015"}));
    firstOtherWage();
    QCOMPARE(fixture::rowTexts(c(), QStringLiteral("select 部门, 姓名, 日期, A1 from GqitaB")), QStringList{"车间|张三|2024/05/07|200"});
    QCOMPARE(driver->texts(), QStringList(3, QStringLiteral("定义成功!")));
    driver->clear();

    // Every employee's lines are listed with the department box empty.
    for (const char* list : {"JiJianGz", "JishiGz", "Jqitagz"}) {
      auto* l = static_cast<PayrollListFrame*>(Forms::show(QString::fromLatin1(list)));
      QCOMPARE(l->department(), QString());
      click(l, QStringLiteral("Command4"));
      QCOMPARE(l->rows().rowCount(), 1);
    }

    auto* f = static_cast<JGzGL*>(Forms::show(QStringLiteral("JGzGL")));
    QCOMPARE(f->department(), QString());
    click(f, QStringLiteral("Command4"));
    QVERIFY(driver->messages.isEmpty());
    // By hand: 张三 3001 + 140 + 200 = 3341, less 45.015 → 3295.99 (deduction 45.02); 李四 has no
    // 全勤奖: 2501 + 100 = 2601, less 37.515 → 2563.49 (deduction 37.52).
    const QStringList expected = {
        "车间|张三|3001|140|-|200|3341|45.02|3295.99",
        "办公室|李四|2501|-|100|-|2601|37.52|2563.49",
        "合   计|　|5502|140|100|200|5942|82.54|5859.48",
    };
    const QueryModel& m = f->rows();
    QCOMPARE(m.columnCount(), 10);
    QStringList shown;
    for (int r = 0; r < m.rowCount(); ++r) {
      QStringList cells{m.cell(r, 0).toString(), m.cell(r, 1).toString()};
      for (int k = 2; k < 9; ++k) cells << (m.cell(r, k).isNull() ? QStringLiteral("-") : QString::number(m.cell(r, k).toDouble()));
      shown << cells.join('|');
    }
    QCOMPARE(shown, expected);
    // Each total is the sum of the figures the rows show.
    for (int k = 2; k < 9; ++k) {
      double sum = 0;
      for (int r = 0; r + 1 < m.rowCount(); ++r) sum += money(m.data(m.index(r, k)).toString());
      QCOMPARE(money(m.data(m.index(m.rowCount() - 1, k)).toString()), fmt::roundMoney(sum));
    }

    // The print preview: the sheet's shown columns only, within the page; the same after browsing.
    const auto printed = [&] {
      click(f, QStringLiteral("Command1"));
      return std::pair{preview->lastReportText, preview->overhang};
    };
    const auto [built, builtOverhang] = printed();
    QCOMPARE(preview->reportTitles.last(), QStringLiteral("工 资 报 表"));
    QVERIFY(built.contains(QStringLiteral("日期：2024/05/01  至  2024/05/07")));
    QVERIFY(built.contains(QStringLiteral("实发工资")) && built.contains(QStringLiteral("5,859.48")));
    QVERIFY(!built.contains(QStringLiteral("ID")));
    QCOMPARE(builtOverhang, 0.0);
    auto* grid = control<QTableView>(f, QStringLiteral("MSHFlexGrid1"));
    testing::setCurrentCell(grid, 2, 5);
    grid->scrollTo(grid->model()->index(2, 8));
    const auto [browsed, browsedOverhang] = printed();
    QCOMPARE(browsed, built);
    QCOMPARE(browsedOverhang, 0.0);
    QVERIFY(driver->messages.isEmpty());

    // The pay slips: one per sheet row, the shown columns and the signature, within the page.
    click(f, QStringLiteral("Command5"));
    QCOMPARE(fixture::rowTexts(dbs->work, QStringLiteral("select A, I, J, K from gmaintemp where Y > 0 order by ID")),
             QStringList(3, QStringLiteral("　　部门　|　实发工资|签名|")));
    QCOMPARE(fixture::rowTexts(dbs->work, QStringLiteral("select A, B, I from gmaintemp where X > 0 order by ID")),
             (QStringList{"车间|张三|3,295.99", "办公室|李四|2,563.49", "合   计|　|5,859.48"}));
    QCOMPARE(preview->reportTitles.last(), QStringLiteral("工资条"));
    QCOMPARE(preview->lastReportText.count(QStringLiteral("工资发放条")), 3);
    QVERIFY(!preview->lastReportText.contains(QStringLiteral("ID")));
    QCOMPARE(preview->overhang, 0.0);
  }

  // With no department defined, the line dialogs offer every employee in service from the start.
  void theLineDialogsOfferEveryone_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("piece-rate") << "JiJianGz" << "JJLLedit";
    QTest::newRow("time") << "JishiGz" << "JsLLedit";
    QTest::newRow("other wages") << "Jqitagz" << "JQtedit";
  }
  void theLineDialogsOfferEveryone() {
    QFETCH(QString, list);
    QFETCH(QString, dialog);
    c().execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 部门, 是否在职) values ('003', '王五', '车间', '')"));
    click(Forms::show(list), QStringLiteral("Command2"));
    QWidget* d = Forms::find(dialog);
    QVERIFY(d);
    auto* departments = control<QComboBox>(d, QStringLiteral("Combo1"));
    auto* staff = control<QComboBox>(d, QStringLiteral("Combo2"));
    const auto names = [staff] {
      QStringList out;
      for (int i = 0; i < staff->count(); ++i) out << staff->itemText(i);
      return out;
    };
    QCOMPARE(departments->count(), 0);
    QCOMPARE(names(), (QStringList{"张三", "李四"}));
    QCOMPARE(staff->currentText(), QString());
  }
};

QTEST_MAIN(NewClerkTest)
#include "NewClerkTest.moc"
