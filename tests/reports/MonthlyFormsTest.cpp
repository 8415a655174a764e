// LORVAN_DB_TEST
// The monthly summary windows: opened, they show the rebuilt table without the find mark; "显示"
// shows an earlier closing and locks the save; the find marks rows through Find_KC; the save asks
// before replacing the month; print and export follow the grid on screen; the outsourcing summary
// takes a loss in its grid and shows its lines.
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/Clock.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"

namespace monthly_forms_test {

class MonthlyFormsTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  void goods(const char* code, const char* name, const char* category, double stock) {
    dbs->business.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, ?, '个', '原材料', ?)"),
                          {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(category), stock});
  }
  QStringList column(QTableView* grid, const QString& heading) {
    QAbstractItemModel* m = grid->model();
    int at = -1;
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == heading) at = c;
    QStringList out;
    for (int r = 0; at >= 0 && r < m->rowCount(); ++r) out << m->index(r, at).data().toString();
    return out;
  }
  QTableView* grid(QWidget* f, const char* name) { return testing::control<QTableView>(f, QString::fromLatin1(name)); }

private slots:
  void init() {
    startForms();
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    exportgrid::setFolder(exports.path());
    goods("R1", "钢板", "板材", 12.5);
    goods("R2", "钢管", "管材", 3);
    goods("r3", "铜板", "板材", 0);
    dbs->business.execute(QStringLiteral("insert into Csouhuo (货品编码, 品名规格, 货品属性, 日期, 数量) values ('R1', '钢板', '原材料', '2024/06/03', 4)"));
    dbs->business.execute(QStringLiteral("insert into FyclJS (编码, 品名规格, 货品类别, 单位, 货品属性, 上月结存, 本月购入, 本月领出, 本月损溢, 期末结存, 结存日期) "
                                         "values ('R1', '钢板', '板材', '个', '原材料', '', '', '', '', 8.5, '2024/05/31')"));
  }

  // The window shows the rebuilt rows; 显示 an earlier closing with the save off; 隐藏 goes back.
  void opensAndShowsEarlierClosing() {
    QWidget* f = Forms::show("YclHz");
    QCOMPARE(f->windowTitle(), QStringLiteral("原材料库存月报表"));
    QTableView* rows = grid(f, "MSHFlexGrid1");
    QCOMPARE(column(rows, "编码"), QStringList({"R1", "R2", "r3"}));
    QCOMPARE(column(rows, "上月结存"), QStringList({"8.5", "", ""}));
    QCOMPARE(column(rows, "本月购入"), QStringList({"4", "", ""}));
    QVERIFY(column(rows, "mh").isEmpty() || rows->isColumnHidden(11));
    QCOMPARE(testing::control<QLabel>(f, "Label4")->text(), QStringLiteral("2024/06/15"));
    QVERIFY(!testing::control<QWidget>(f, "Frame1")->isVisible());
    QVERIFY(driver->messages.isEmpty());

    testing::control<QDateEdit>(f, "DTPicker1")->setDate(QDate(2024, 4, 1));
    testing::click(f, "Command4");   // before every closing: nothing changes
    QVERIFY(!grid(f, "MSHFlexGrid2")->isVisible());
    testing::control<QDateEdit>(f, "DTPicker1")->setDate(QDate(2024, 6, 10));
    testing::click(f, "Command4");
    QVERIFY(grid(f, "MSHFlexGrid2")->isVisible());
    QVERIFY(!rows->isVisible());
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker1")->date(), QDate(2024, 5, 31));
    QCOMPARE(testing::control<QLabel>(f, "Label3")->text(), QStringLiteral("2024/05/31"));
    QVERIFY(!testing::control<QPushButton>(f, "Command2")->isEnabled());
    QCOMPARE(column(grid(f, "MSHFlexGrid2"), "期末结存"), QStringList({"8.5"}));

    // Export and print follow the grid on screen: the closing, numbers as numbers.
    testing::click(f, "Command5");
    auto cells = testing::readCells(driver->opened.last().toLocalFile());
    bool numberFound = false;
    for (const testing::Cell& c : cells) numberFound = numberFound || (c.number && c.value.toDouble() == 8.5);
    QVERIFY(numberFound);
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains(QStringLiteral("原材料库存月报表")));
    QVERIFY(driver->lastReportText.contains(QStringLiteral("8.5")));
    QVERIFY(!driver->lastReportText.contains(QStringLiteral("钢管")));

    testing::click(f, "Command6");
    QVERIFY(rows->isVisible() && !grid(f, "MSHFlexGrid2")->isVisible());
    QVERIFY(testing::control<QPushButton>(f, "Command2")->isEnabled());
    testing::click(f, "Command5");
    cells = testing::readCells(driver->opened.last().toLocalFile());
    for (const testing::Cell& c : cells) QVERIFY(c.value != QLatin1String("mh"));
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains(QStringLiteral("钢管")));
  }

  // Find through Find_KC: a code searches codes only, case-sensitive; no match shows every row and
  // "没找到！"; the category "<全部货品类别>" filters nothing.
  void findMarksRows() {
    QWidget* f = Forms::show("YclHz");
    QTableView* rows = grid(f, "MSHFlexGrid1");
    const auto find = [&](const char* code, const char* name, const char* category) {
      testing::click(f, "Command7");
      QWidget* dialog = Forms::find("Find_KC");
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("原材料查找"));
      testing::type(dialog, "Text1", QString::fromUtf8(code));
      testing::type(dialog, "Text2", QString::fromUtf8(name));
      testing::control<QComboBox>(dialog, "Combo2")->setEditText(QString::fromUtf8(category));
      testing::click(dialog, "Command1");
      QVERIFY(!Forms::find("Find_KC"));
    };
    find("R", "铜", "<全部货品类别>");
    QCOMPARE(column(rows, "编码"), QStringList({"R1", "R2"}));
    find("", "", "板材");
    QCOMPARE(column(rows, "编码"), QStringList({"R1", "r3"}));
    QVERIFY(driver->messages.isEmpty());
    find("X", "", "<全部货品类别>");
    QCOMPARE(column(rows, "编码"), QStringList({"R1", "R2", "r3"}));
    QCOMPARE(driver->lastText(), QStringLiteral("没找到！"));
  }

  // The save: an existing closing of the month is replaced only after 是; 否 keeps it.
  void saveAsksBeforeReplacing() {
    QWidget* f = Forms::show("YclHz");
    testing::click(f, "Command2");
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(dbs->business.scalar("select count(*) from FyclJS where 结存日期 = '2024/06/15'").toInt(), 3);
    dbs->work.execute("update FyclJS_T set 期末结存 = 77");
    driver->answers.enqueue(ui::Answer::No);
    testing::click(f, "Command2");
    QCOMPARE(driver->lastText(), QStringLiteral("本月你已有结存，是否履盖？"));
    QCOMPARE(dbs->business.scalar("select count(*) from FyclJS where 期末结存 = 77").toInt(), 0);
    testing::click(f, "Command2");
    QCOMPARE(dbs->business.scalar("select count(*) from FyclJS where 结存日期 = '2024/06/15'").toInt(), 3);
    QCOMPARE(dbs->business.scalar("select count(*) from FyclJS where 期末结存 = 77").toInt(), 3);

    // A failing closing keeps the old one and says why.
    db::Connection::failMatching(QRegularExpression("^insert into FyclJS"));
    dbs->work.execute("update FyclJS_T set 期末结存 = 55");
    testing::click(f, "Command2");
    QVERIFY(faultShown(QStringLiteral("保存失败：")));
    QCOMPARE(dbs->business.scalar("select count(*) from FyclJS where 期末结存 = 77").toInt(), 3);

    // The auxiliary summary says so after its save.
    QWidget* aux = Forms::show("Fuliaohz");
    dbs->business.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 货品属性, 库存数量) values ('A1', '胶水', '辅助材料', 2)"));
    Forms::unload("Fuliaohz");
    aux = Forms::show("Fuliaohz");
    testing::click(aux, "Command2");
    QCOMPARE(driver->lastText(), QStringLiteral("结存成功！"));
  }

  // A rebuild that fails tells it and leaves nothing to save.
  void failedRebuildSaysSo() {
    db::Connection::failMatching(QRegularExpression("union all"));
    QWidget* f = Forms::show("CcpszHz");
    QVERIFY(faultShown(QStringLiteral("汇总失败！")));
    QCOMPARE(driver->messages.last().title, QStringLiteral("汇总"));
    QCOMPARE(dbs->work.scalar("select count(*) from FccpJS_T").toInt(), 0);
    testing::click(f, "Command2");
    QCOMPARE(dbs->business.scalar("select count(*) from FccpJS").toInt(), 0);
  }

  // The outsourcing summary: the loss typed into the grid recomputes the balance; the detail grid
  // shows the lines; 保存成功！ after a save, an empty one too.
  void outsourcingWindow() {
    dbs->business.execute(QStringLiteral("insert into Clinliao (领料部门, 领料人, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 日期, 数量, 加工工序) "
                                         "values ('外协加工部', '张记', 'M1', '铁件', '件', '原材料', '个', '2024/06/02', 10, '')"));
    QWidget* f = Forms::show("WxjgHz");
    QTableView* rows = grid(f, "MSHFlexGrid1");
    QCOMPARE(column(rows, "期末结存"), QStringList({"10"}));
    QVERIFY(rows->isColumnHidden(15));
    rows->setCurrentIndex(rows->model()->index(0, 11));
    emit rows->clicked(rows->model()->index(0, 11));
    auto* editor = testing::control<QLineEdit>(f, "Text1");
    QVERIFY(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Escape);   // a key of the cell's box: the window's 关闭 stays unpressed
    QVERIFY(f->isVisible());
    editor->setText("abc");
    emit editor->returnPressed();
    QCOMPARE(column(rows, "期末结存"), QStringList({"10"}));
    editor->setText("2.5");
    emit editor->returnPressed();
    QCOMPARE(column(rows, "损溢"), QStringList({"2.5"}));
    QCOMPARE(column(rows, "期末结存"), QStringList({"7.5"}));

    testing::click(f, "Command7");
    QVERIFY(grid(f, "MSHFlexGrid3")->isVisible() && !rows->isVisible());
    QCOMPARE(grid(f, "MSHFlexGrid3")->model()->rowCount(), 1);
    testing::click(f, "Command6");
    QVERIFY(rows->isVisible());

    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains(QStringLiteral("外协加工收发存汇总表")));
    QVERIFY(driver->lastReportText.contains(QStringLiteral("废次品")));
    // On paper the layout's eleven columns only, none of the other columns on screen.
    QStringList headings;
    for (const report::Column& c : ReportWindow::layoutOf(ReportWindow::definitionOf("WxjgHz")).columns) headings << c.caption;
    QCOMPARE(headings, QStringList({"ID", "加工单位", "编码", "单位", "上月结存", "本月发出", "本月入库", "废次品", "损溢", "期末结存", "备注"}));
    QVERIFY(!driver->lastReportText.contains(QStringLiteral("铁件")));

    testing::click(f, "Command2");
    QCOMPARE(driver->lastText(), QStringLiteral("保存成功！"));
    QCOMPARE(dbs->business.scalar("select 期末结存 from FwxJS").toDouble(), 7.5);
    dbs->work.execute("delete from FwxJS_T");
    testing::click(f, "Command2");
    QCOMPARE(driver->lastText(), QStringLiteral("保存成功！"));
    QCOMPARE(dbs->business.scalar("select count(*) from FwxJS").toInt(), 1);
  }
};

QTEST_MAIN(MonthlyFormsTest)

}  // namespace monthly_forms_test

#include "MonthlyFormsTest.moc"
