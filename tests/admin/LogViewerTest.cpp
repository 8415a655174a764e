// LORVAN_DB_TEST
// The operation log viewer: a table of searches through its dialog (the whole last day counts),
// nothing found, the export and clearing with both answers.
#include <QtTest>

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QTemporaryDir>

#include "admin/RziG.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

using testing::click;
using testing::control;

// Each test starts from the same five log rows and a clock fixed at 2024/03/20 09:00. It drives
// the RziG list and the RziSea dialog through their controls, then checks the IDs in the grid, the
// texts the scripted driver recorded, or the Rzhi table itself. The tests count on Forms::show
// handing back the window already open, since ids() calls it again after a search has filtered the
// grid.
class LogViewerTest : public testing::FormTest {
  Q_OBJECT

  QWidget* list() { return Forms::show(QStringLiteral("RziG")); }
  // Looks up the ID column by name and keeps the grid's order, so a comparison checks the order of
  // the rows as well as which were found. The cast is unchecked: the view's model must be the
  // QueryModel itself, not a proxy over one.
  QStringList ids() {
    auto* rows = static_cast<QueryModel*>(control<QTableView>(list(), QStringLiteral("MSHFlexGrid1"))->model());
    QStringList out;
    for (int r = 0; r < rows->rowCount(); ++r) out << rows->value(r, QStringLiteral("ID")).toString();
    return out;
  }
  // Goes through the list's own button, so the click has to return with the dialog still open. The
  // result is whatever Forms::find gives, which is null if the dialog did not open.
  QWidget* searchDialog() {
    click(list(), QStringLiteral("Command1"));
    return Forms::find(QStringLiteral("RziSea"));
  }

private slots:
  void init() {
    startForms();
    // The dialog's default range follows this date: nothingFoundListsTheWholeLog expects
    // 2024/03/01, the first of the month, to 2024/03/20.
    Clock::setFixed(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    // The expected IDs in the tests are positions in this list, 1 to 5, so a new row belongs at
    // the end. Rows 2 and 3 lie one second apart on either side of midnight, which tells an upper
    // bound that covers the whole day from one that stops at its start.
    const QList<QStringList> rows{{"高级管理员", "", "登陆系统", "", "2024/03/01 08:00:00"},
                                  {"高级管理员", "采购收货", "保存", "SH-2024/03/05-0001", "2024/03/05 23:59:59"},
                                  {"张三", "销售开单", "删除", "KD-2024/03/06-0001", "2024/03/06 00:00:00"},
                                  {"张三", "采购收货", "保存", "SH-2024/03/07-0001", "2024/03/07 10:00:00"},
                                  {"O'Brien", "", "退出系统", "", "2024/03/08 17:30:00"}};
    for (const QStringList& r : rows)
      dbs->business.execute(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"),
                            {r[0], r[1], r[2], r[3], r[4]});
    // Only two of the three operators in the log become users, which is why searches() expects two
    // entries in Combo1 and has to type O'Brien as free text.
    for (const char* name : {"高级管理员", "张三"})
      dbs->business.execute(QStringLiteral("insert into ksdl (用户名, 密码, ID) values (?, '', ?)"),
                            {QString::fromUtf8(name), dbs->business.scalar("select count(*) + 1 from ksdl")});
  }
  void cleanup() {
    Clock::setFixed(QDateTime());
    endForms();
  }

  void searches_data() {
    QTest::addColumn<QStringList>("filters");   // operator, object, action, number, from, to ("" unticked)
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("nothing filled") << QStringList{"", "", "", "", "", ""} << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("operator and action") << QStringList{"高级管理员", "", "保存", "", "", ""} << QStringList{"2"};
    QTest::newRow("object") << QStringList{"", "采购收货", "", "", "", ""} << QStringList{"2", "4"};
    // The number is typed with a blank at each end and still has to find row 3, so the blanks must
    // not take part in the match.
    QTest::newRow("number") << QStringList{"", "", "", " KD-2024/03/06-0001 ", "", ""} << QStringList{"3"};
    QTest::newRow("a quote matches literally") << QStringList{"O'Brien", "", "", "", "", ""} << QStringList{"5"};
    // Row 2, at 23:59:59 on the 5th, is in; row 3, at 00:00:00 on the 6th, is out.
    QTest::newRow("dates take the whole last day")
        << QStringList{"", "", "", "", "2024/03/01", "2024/03/05"} << QStringList{"1", "2"};
    // With both ends on the 6th, row 3 at exactly midnight is found, so the lower bound is
    // inclusive.
    QTest::newRow("one day") << QStringList{"", "", "", "", "2024/03/06", "2024/03/06"} << QStringList{"3"};
  }
  void searches() {
    QFETCH(QStringList, filters);
    QFETCH(QStringList, rows);
    QWidget* d = searchDialog();
    QVERIFY(d && d->isVisible());
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo1"))->count(), 2);
    // The date fields stay disabled until Check3 is ticked.
    QVERIFY(!control(d, QStringLiteral("Frame1"))->isEnabled());
    testing::type(d, QStringLiteral("Combo1"), filters[0]);
    testing::type(d, QStringLiteral("Combo2"), filters[1]);
    testing::type(d, QStringLiteral("Combo3"), filters[2]);
    testing::type(d, QStringLiteral("Text3"), filters[3]);
    // The from date alone decides whether the dates are used, so a data row gives both dates or
    // neither.
    if (!filters[4].isEmpty()) {
      control<QCheckBox>(d, QStringLiteral("Check3"))->setChecked(true);
      QVERIFY(control(d, QStringLiteral("Frame1"))->isEnabled());
      control<QDateEdit>(d, QStringLiteral("DTPicker1"))->setDate(QDate::fromString(filters[4], "yyyy/MM/dd"));
      control<QDateEdit>(d, QStringLiteral("DTPicker2"))->setDate(QDate::fromString(filters[5], "yyyy/MM/dd"));
    }
    click(d, QStringLiteral("Command1"));
    // The closed dialog is deleted through a posted event and no event loop runs here, so the
    // deferred deletes are delivered by hand. Without this, Forms::find could still see the
    // dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::find(QStringLiteral("RziSea")));
    QVERIFY2(driver->messages.isEmpty(), qPrintable(driver->lastText()));
    QCOMPARE(ids(), rows);
  }

  void nothingFoundListsTheWholeLog() {
    QWidget* d = searchDialog();
    QCOMPARE(control<QDateEdit>(d, QStringLiteral("DTPicker1"))->date(), QDate(2024, 3, 1));
    QCOMPARE(control<QDateEdit>(d, QStringLiteral("DTPicker2"))->date(), QDate(2024, 3, 20));
    control<QCheckBox>(d, QStringLiteral("Check3"))->setChecked(true);
    // From the 9th to the 8th is a range that no row can meet. The search then has to report this
    // and leave all five rows listed, not an empty grid.
    control<QDateEdit>(d, QStringLiteral("DTPicker1"))->setDate(QDate(2024, 3, 9));
    control<QDateEdit>(d, QStringLiteral("DTPicker2"))->setDate(QDate(2024, 3, 8));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("没找到您所要记录！")});
    QCOMPARE(driver->messages.first().title, QStringLiteral("查找"));
    QCOMPARE(ids().size(), 5);
  }

  void choosingAnActionClearsObjectAndNumber() {
    QWidget* d = searchDialog();
    testing::type(d, QStringLiteral("Combo2"), QStringLiteral("采购收货"));
    testing::type(d, QStringLiteral("Text3"), QStringLiteral("SH-2024/03/05-0001"));
    // Object and number are filled first so that the choice has something to clear. Left in place
    // they would shut out row 1, the login entry, which has neither.
    testing::choose(d, QStringLiteral("Combo3"), QStringLiteral("登陆系统"));
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo2"))->currentText(), QString());
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text3"))->text(), QString());
    click(d, QStringLiteral("Command1"));
    QCOMPARE(ids(), QStringList{"1"});
  }

  void exportWritesTheList() {
    QTemporaryDir folder;
    // The folder and its files are removed when the test returns, so the workbook is read before
    // that. The setting is put back before the first check, because a failing QCOMPARE leaves the
    // function at once and would keep it for later tests.
    exportgrid::setFolder(folder.path());
    click(list(), QStringLiteral("Command2"));
    exportgrid::setFolder({});
    QCOMPARE(driver->opened.size(), 1);
    const auto cells = testing::readCells(driver->opened.first().toLocalFile());
    QStringList all;
    for (const testing::Cell& c : cells) all << c.value;
    QVERIFY(all.contains(QStringLiteral("日志明细表")));
    QVERIFY(all.contains(QStringLiteral("O'Brien")));
  }

  void clearingAsksFirst() {
    QWidget* l = list();
    // The answer is queued before the click because the question is asked and answered within it.
    driver->answers.enqueue(ui::Answer::No);
    click(l, QStringLiteral("Command4"));
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("您真的要清空日志吗？")});
    QCOMPARE(ids().size(), 5);
    driver->answers.enqueue(ui::Answer::Yes);
    click(l, QStringLiteral("Command4"));
    QVERIFY(ids().isEmpty());
    QCOMPARE(dbs->business.scalar("select count(*) from Rzhi").toInt(), 0);
  }

  void withoutTheRightNothingIsCleared() {
    QWidget* l = list();
    // The right is taken away with the list already open, so it has to be checked at the click.
    // The refusal is the only text recorded, which shows that the question about clearing is not
    // reached.
    app::session().modules.remove(48);
    click(l, QStringLiteral("Command4"));
    QCOMPARE(dbs->business.scalar("select count(*) from Rzhi").toInt(), 5);
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("你没有使用该功能的权限！")});
  }
};

QTEST_MAIN(LogViewerTest)
#include "LogViewerTest.moc"
