// LORVAN_DB_TEST
// Tool lending: lend and issue, return and scrap through the tools dialog and its three lists;
// refusals that write nothing; the journal and the searches; the goods total after every action;
// failures midway; two workstations at once.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QRadioButton>
#include <QTableView>
#include <thread>

#include "core/Session.h"
#include "core/Protocols.h"
#include "masterdata/xianzehp.h"
#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "purchasing/PurchaseFixture.h"
#include "warehouse/ToolLending.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"

namespace tool_lending_test {

using testing::click;
using testing::control;
using testing::type;

namespace {

// Drives the tools dialog gonguJH from its three lists: GonguJC for tool stock, GonguHL for loans
// and gonguZL for the journal. A test clicks a row, opens the dialog with a button of the list,
// fills it in and presses Command1, then reads the message, the grids and the tables. Where a loan
// is just the starting point, tools::lend and tools::settle are called directly. The clock is
// fixed, because the time of lending is the key by which a loan is found again. Tables names the
// four tables a refused or failed action must leave unchanged.
const QStringList Tables{"kuchun", "FCkuchun", "gongumx", "GgMX_M"};

QWidget* dialog() { return Forms::find(QStringLiteral("gonguJH")); }

QTableView* grid(QWidget* list) { return control<QTableView>(list, QStringLiteral("MSHFlexGrid1")); }

// The grid's rows as "column/column/..." of the named columns.
QStringList shown(QWidget* list, const QStringList& columns) {
  // Reads the model and not the view, so hidden columns can be asked for too. Headings are matched
  // without regard to case, and a name that matches no heading adds nothing to the row.
  QAbstractItemModel* m = grid(list)->model();
  QStringList out;
  for (int r = 0; r < m->rowCount(); ++r) {
    QStringList cells;
    for (const QString& name : columns)
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0)
          cells << m->index(r, c).data().toString().trimmed();
    out << cells.join('/');
  }
  return out;
}

// A click as the window system delivers it, so a window held by a modal one does not get it.
void systemClick(QWidget* button) {
  // The event is sent to the top window's handle, so the button's centre has to be given in that
  // window's coordinates.
  QWidget* top = button->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
}

// Setting the current index does not emit clicked, so the signal is sent by hand for whatever the
// list has connected to it. A row of -1, which indexOf gives when nothing matches, makes an
// invalid index and selects no row.
void clickRow(QWidget* list, int row) {
  QTableView* g = grid(list);
  const QModelIndex i = g->model()->index(row, 1);
  g->setCurrentIndex(i);
  emit g->clicked(i);
}

// Fits T1 and T2 only, as any code but T1 gets the name of T2. loanTime stays unset, and a test
// that passes these values to settle has to fill it in first.
ToolsDialogValues loan(const QString& warehouse, const QString& code, const QString& qty, bool issue = false) {
  ToolsDialogValues v;
  v.department = QStringLiteral("工具车间");
  v.employee = QStringLiteral("张三");
  v.warehouse = warehouse;
  v.code = code;
  v.name = code == QStringLiteral("T1") ? QStringLiteral("扳手") : QStringLiteral("卡尺");
  v.quantity = qty;
  v.unit = QStringLiteral("把");
  v.issue = issue;
  return v;
}

}  // namespace

class ToolLendingTest : public testing::FormTest {
  Q_OBJECT

  db::Connection& c() { return dbs->business; }

  // kuchun.库存数量 = Σ (库存数量 + 借出) over the warehouses, for every goods.
  void checkBalance() {
    // qFuzzyCompare compares relative to the size of its arguments and is no use around 0, so 1 is
    // added to both sides. A failed check returns from this helper only: the test is marked as
    // failed but its next lines still run.
    QSqlQuery q = c().select(QStringLiteral(
        "select k.货品编码, k.库存数量, (select sum(coalesce(f.库存数量, 0) + coalesce(f.借出, 0)) from FCkuchun f "
        "where f.货品编码 = k.货品编码) from kuchun k"));
    while (q.next()) QVERIFY2(qFuzzyCompare(1 + q.value(1).toDouble(), 1 + q.value(2).toDouble()), qPrintable(q.value(0).toString()));
  }
  // Rows without their key column, which the program never reads.
  QStringList rows(const QStringList& tables) {
    QStringList out = fixture::dump(c(), tables);
    // Turns "gongumx: 7|工具车间|..." into "gongumx: 工具车间|...". Times in the row are not touched,
    // since no blank follows their colons.
    for (QString& r : out) r.replace(QRegularExpression(QStringLiteral(": [0-9]+\\|")), QStringLiteral(": "));
    return out;
  }
  // Reads a single value as text, so numbers are compared as they print: "3", not 3.0.
  QString cell(const QString& sql, const QVariantList& binds = {}) { return c().scalar(sql, binds).toString(); }

  // The tool-stock list, the dialog in lend mode on the row of warehouse/code, department and employee chosen.
  QWidget* openLend(const QString& warehouse, const QString& code) {
    QWidget* list = Forms::show(QStringLiteral("GonguJC"));
    const QStringList rows = shown(list, {"分仓库名", "货品编码"});
    // The row is looked up by its text, so the pair must be on the list. Goods without stock in
    // that warehouse are not, and cannot be opened this way.
    clickRow(list, rows.indexOf(warehouse + '/' + code));
    click(list, QStringLiteral("Command10"));
    QWidget* d = dialog();
    testing::choose(d, QStringLiteral("Combo1"), QStringLiteral("工具车间"));
    testing::choose(d, QStringLiteral("Combo2"), QStringLiteral("张三"));
    return d;
  }

  // The loan list, the dialog in return mode on the loan with that key.
  QWidget* openReturn(const QString& loanTime) {
    QWidget* list = Forms::show(QStringLiteral("GonguHL"));
    // The lending time picks out one loan, because two loans never get the same second.
    clickRow(list, shown(list, {"借出时间"}).indexOf(loanTime));
    click(list, QStringLiteral("Command9"));
    return dialog();
  }

private slots:
  void init() {
    startForms();
    // Makes the first loan's key 2024/03/05 09:00:00 in each test; later moments are set by the
    // tests that need them.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    db::Connection& b = c();
    b.execute(QStringLiteral("insert into shop (仓库名) values ('一号仓'), ('二号仓')"));
    // The tree codes nest by prefix: 10031001 and 10031002 lie under 工具类 (1003), while 1004 and
    // 1001 do not. T4 and G1 are thus in stock without being tools.
    b.execute(QStringLiteral("insert into leibie (货品类别, tree) values ('五金', '1001'), ('工具类', '1003'), "
                             "('量具', '10031001'), ('O''Ring类', '10031002'), ('刀具', '1004')"));
    const QString goods = QStringLiteral(
        "insert into kuchun (货品编码, 品名规格, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, ?, '把', '辅助材料', ?)");
    const QString row = QStringLiteral(
        "insert into FCkuchun (分仓库名, 货品编码, 品名规格, 货品类别, 单位, 货品属性, 库存数量, 借出) "
        "values (?, ?, ?, ?, '把', '辅助材料', ?, 0)");
    // The rows of each goods add up to its total in kuchun, for T1 8 + 2 = 10, so that
    // checkBalance holds from the start. T2 has a row with 0 in 二号仓, for the rule that empty rows
    // are not listed.
    const QList<QStringList> stock{{"一号仓", "T1", "扳手", "工具类", "8"},  {"二号仓", "T1", "扳手", "工具类", "2"},
                                   {"一号仓", "T2", "卡尺", "量具", "3"},    {"一号仓", "T3", "O'Ring钳", "O'Ring类", "1"},
                                   {"一号仓", "T4", "铣刀", "刀具", "4"},    {"一号仓", "G1", "螺丝", "五金", "5"},
                                   {"二号仓", "T2", "卡尺", "量具", "0"}};
    for (const QStringList& s : stock) b.execute(row, {s[0], s[1], s[2], s[3], s[4].toDouble()});
    for (const QStringList& g : QList<QStringList>{{"T1", "扳手", "工具类", "10"}, {"T2", "卡尺", "量具", "3"},
                                                   {"T3", "O'Ring钳", "O'Ring类", "1"}, {"T4", "铣刀", "刀具", "4"},
                                                   {"G1", "螺丝", "五金", "5"}})
      b.execute(goods, {g[0], g[1], g[2], g[3].toDouble()});
    b.execute(QStringLiteral("insert into ygbm (部门名称) values ('工具车间'), ('装配车间')"));
    b.execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 部门) values ('1', '张三', '工具车间'), ('2', '李四', '工具车间'), "
                             "('3', '王五', '装配车间')"));
    // Opened after the shop rows are in, so that the recordset contains both warehouses.
    app::session().WarehouseRs.open(b, QStringLiteral("select * from shop"));
  }

  void listShowsToolsOnHand() {
    QWidget* list = Forms::show(QStringLiteral("GonguJC"));
    QCOMPARE(list->windowTitle(), QStringLiteral("工具借出"));
    // The subtree of 工具类 by code, a quoted category name included; nothing without stock.
    QCOMPARE(shown(list, {"分仓库名", "货品编码", "总计", "借出", "库存剩余"}),
             QStringList({"一号仓/T1/8/0/8", "一号仓/T2/3/0/3", "一号仓/T3/1/0/1", "二号仓/T1/2/0/2"}));
    // Lending the whole stock on hand takes the row off the list.
    QCOMPARE(tools::lend(c(), loan("一号仓", "T2", "3")).done, true);
    // The loan before took all 3, so even 1 more is refused, and the message gives what is left.
    QCOMPARE(tools::lend(c(), loan("一号仓", "T2", "1")).text, QStringLiteral("[一号仓] 库存不够,数量只有 [0]"));
    Forms::unload(QStringLiteral("GonguJC"));
    // Unloaded forms are deleted by a posted event. It is delivered here, as the test does not
    // return to the event loop, and the next show then builds the list afresh.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list = Forms::show(QStringLiteral("GonguJC"));
    QVERIFY(!shown(list, {"货品编码"}).contains(QStringLiteral("T2")));
    checkBalance();
  }

  void noToolsCategory() {
    // Only the parent category goes; its subcategories stay, but without its code there is no
    // subtree to list.
    c().execute(QStringLiteral("delete from leibie where 货品类别 = '工具类'"));
    QWidget* list = Forms::show(QStringLiteral("GonguJC"));
    QCOMPARE(driver->lastText(), QStringLiteral("没有[工具类]，请添加工具类"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    QCOMPARE(grid(list)->model()->rowCount(), 0);
  }

  void lendAndIssueRowByRow() {
    QWidget* d = openLend(QStringLiteral("一号仓"), QStringLiteral("T1"));
    QCOMPARE(d->windowTitle(), QStringLiteral("工具借出"));
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo3"))->currentText(), QStringLiteral("一号仓"));
    QCOMPARE(control<QLabel>(d, QStringLiteral("Label4"))->text(), QStringLiteral("把"));
    QVERIFY(control<QLineEdit>(d, QStringLiteral("Text3"))->isReadOnly());
    type(d, QStringLiteral("Text2"), QStringLiteral("3"));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(driver->lastText(), QStringLiteral("借出成功!"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("工具借出"));
    // The dialog stays for the next person; the employee is cleared.
    QCOMPARE(dialog(), d);
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo2"))->currentText(), QString());

    // An issue in the same second: its own key, one second on.
    testing::choose(d, QStringLiteral("Combo2"), QStringLiteral("李四"));
    // Option2 turns the loan into an issue (领用), for which nothing is expected back.
    control<QRadioButton>(d, QStringLiteral("Option2"))->click();
    type(d, QStringLiteral("Text2"), QStringLiteral("2"));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(driver->lastText(), QStringLiteral("借出成功!"));

    // The last field of gongumx is what is still out: 3 for the loan, 0 for the issue. The last
    // field of GgMX_M is the key of the loan the entry belongs to, which for these first entries
    // is their own time.
    QCOMPARE(rows({"gongumx", "GgMX_M"}),
             QStringList({"gongumx: 工具车间|张三|2024/03/05 09:00:00|一号仓|T1|扳手|3|把|借出|3",
                          "gongumx: 工具车间|李四|2024/03/05 09:00:01|一号仓|T1|扳手|2|把|领用|0",
                          "GgMX_M: 工具车间|张三|2024/03/05 09:00:00|一号仓|T1|扳手|3|把|借出|2024/03/05 09:00:00",
                          "GgMX_M: 工具车间|李四|2024/03/05 09:00:01|一号仓|T1|扳手|2|把|领用|2024/03/05 09:00:01"}));
    // 8 - 3 - 2 = 3 on hand. The issue counts in 借出 like the loan, so 5 are out and the goods
    // total stays at 10.
    QCOMPARE(cell("select 库存数量 from FCkuchun where 分仓库名 = '一号仓' and 货品编码 = 'T1'"), QStringLiteral("3"));
    QCOMPARE(cell("select 借出 from FCkuchun where 分仓库名 = '一号仓' and 货品编码 = 'T1'"), QStringLiteral("5"));
    QCOMPARE(cell("select 库存数量 from kuchun where 货品编码 = 'T1'"), QStringLiteral("10"));
    // The list behind the dialog shows the new figures without being opened again: 3 on hand and 5
    // out make the 8.
    QVERIFY(shown(Forms::find(QStringLiteral("GonguJC")), {"分仓库名", "货品编码", "总计", "借出", "库存剩余"})
                .contains(QStringLiteral("一号仓/T1/8/5/3")));
    checkBalance();
  }

  void lendRefusals_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("more than on hand") << "T1" << "一号仓" << "张三" << "9" << "[一号仓] 库存不够,数量只有 [8]" << "工具借出";
    // T3 has stock in 一号仓 only. The dialog is opened on that row and then switched to 二号仓, where
    // no row exists.
    QTest::newRow("no row in the warehouse") << "T3" << "二号仓" << "张三" << "1" << "分仓库没有[T3]" << "工具借出";
    QTest::newRow("letters") << "T1" << "一号仓" << "张三" << "2a" << "请添写完整或正确！" << "工具";
    // Thirty nines are refused as a badly written quantity, not answered with the stock on hand.
    QTest::newRow("30 digits") << "T1" << "一号仓" << "张三" << QString(30, '9') << "请添写完整或正确！" << "工具";
    QTest::newRow("empty quantity") << "T1" << "一号仓" << "张三" << "" << "请添写完整或正确！" << "工具";
    QTest::newRow("no employee") << "T1" << "一号仓" << "" << "1" << "请添写完整或正确！" << "工具";
  }
  void lendRefusals() {
    QFETCH(QString, code);
    QFETCH(QString, warehouse);
    QFETCH(QString, employee);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QFETCH(QString, title);
    const QStringList before = fixture::dump(c(), Tables);
    QWidget* d = openLend(QStringLiteral("一号仓"), code);
    // openLend always starts from 一号仓, so the warehouse of the case is chosen afterwards.
    testing::choose(d, QStringLiteral("Combo3"), warehouse);
    // openLend has already chosen 张三; index -1 clears that choice again.
    if (employee.isEmpty()) control<QComboBox>(d, QStringLiteral("Combo2"))->setCurrentIndex(-1);
    type(d, QStringLiteral("Text2"), quantity);
    click(d, QStringLiteral("Command1"));
    QCOMPARE(driver->lastText(), message);
    QCOMPARE(driver->messages.last().title, title);
    QCOMPARE(fixture::dump(c(), Tables), before);
    // A refused loan leaves the dialog open for correction.
    QCOMPARE(dialog(), d);
  }

  void lendExactStockAndZero() {
    // The whole stock on hand may go; a loan of 0 is written and moves nothing.
    QVERIFY(tools::lend(c(), loan("一号仓", "T2", "3")).done);
    QVERIFY(tools::lend(c(), loan("一号仓", "T1", "0")).done);
    QCOMPARE(cell("select 库存数量 from FCkuchun where 分仓库名 = '一号仓' and 货品编码 = 'T2'"), QStringLiteral("0"));
    QCOMPARE(cell("select 库存数量 from FCkuchun where 分仓库名 = '一号仓' and 货品编码 = 'T1'"), QStringLiteral("8"));
    QCOMPARE(cell("select 未还 from gongumx where 货品编码 = 'T1'"), QStringLiteral("0"));
    // The loan of 0 gets its journal row too, next to the one for T2.
    QCOMPARE(cell("select count(*) from GgMX_M"), QStringLiteral("2"));
    checkBalance();
  }

  void returnAndScrap_data() {
    QTest::addColumn<bool>("scrap");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QStringList>("stock");   // 库存数量, 借出, goods total, 未还
    // Lending 5 of the 8 leaves 3 on hand and 5 out, with a goods total of 10. Bringing 2 back
    // gives 5 and 3, and the total stays at 10.
    QTest::newRow("partial return") << false << "2" << QStringList{"5", "3", "10", "3"};
    QTest::newRow("full return") << false << "5" << QStringList{"8", "0", "10", "0"};
    // Scrapped tools do not come back to stock: 3 stay on hand, 借出 falls from 5 to 3, and the
    // goods total drops to 8.
    QTest::newRow("partial scrap") << true << "2" << QStringList{"3", "3", "8", "3"};
    QTest::newRow("full scrap") << true << "5" << QStringList{"3", "0", "5", "0"};
  }
  void returnAndScrap() {
    QFETCH(bool, scrap);
    QFETCH(QString, quantity);
    QFETCH(QStringList, stock);
    QVERIFY(tools::lend(c(), loan("一号仓", "T1", "5")).done);
    // Moves the clock on, so that the journal row shows the time of the return apart from the time
    // of the loan.
    Clock::setFixed(QDateTime(QDate(2024, 3, 6), QTime(14, 30)));
    QWidget* d = openReturn(QStringLiteral("2024/03/05 09:00:00"));
    QCOMPARE(d->windowTitle(), QStringLiteral("工具还入"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text2"))->text(), QStringLiteral("5"));   // the loan's quantity
    QVERIFY(!control<QComboBox>(d, QStringLiteral("Combo1"))->isEnabled());
    if (scrap) control<QRadioButton>(d, QStringLiteral("Option3"))->click();
    QCOMPARE(control<QAbstractButton>(d, QStringLiteral("Command1"))->text(), scrap ? QStringLiteral("报废") : QStringLiteral("还入"));
    type(d, QStringLiteral("Text2"), quantity);
    click(d, QStringLiteral("Command1"));
    QCOMPARE(driver->lastText(), QStringLiteral("还入成功!"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("工具"));
    // The dialog closes by a posted delete, which has to be delivered before it can be found
    // missing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog());

    const QString where = QStringLiteral(" from FCkuchun where 分仓库名 = '一号仓' and 货品编码 = 'T1'");
    QCOMPARE((QStringList{cell("select 库存数量" + where), cell("select 借出" + where),
                          cell("select 库存数量 from kuchun where 货品编码 = 'T1'"), cell("select 未还 from gongumx")}),
             stock);
    // The entry has its own time in the third field and ends with the key of the loan it settles.
    QCOMPARE(rows({"GgMX_M"}).last(),
             QStringLiteral("GgMX_M: 工具车间|张三|2024/03/06 14:30:00|一号仓|T1|扳手|%1|把|%2|2024/03/05 09:00:00")
                 .arg(quantity, scrap ? QStringLiteral("报废") : QStringLiteral("还入")));
    // A loan leaves the list when nothing of it is out any more.
    QCOMPARE(shown(Forms::find(QStringLiteral("GonguHL")), {"借出时间"}).size(), stock[3] == "0" ? 0 : 1);
    checkBalance();
  }

  void returnRefusals_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("change");   // what happened to the loan meanwhile
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("stays");       // the dialog stays open
    // 2 of the 5 come back after the dialog was opened, so 3 are still out and a return of 4 is
    // too much, although the dialog started out showing 5.
    QTest::newRow("more than out") << "4" << "partly returned" << "还入的数量大于未还的数量 [3]" << "工具" << false;
    QTest::newRow("zero") << "0" << "" << "请输入大于0的值" << "工具" << true;
    // A quantity the user can correct keeps the dialog open. Where the loan itself has changed
    // underneath, the dialog closes.
    QTest::newRow("letters") << "x" << "" << "请添写完整或正确！" << "工具" << true;
    QTest::newRow("an issue") << "1" << "issue" << "借出记录中没有找到或出错！" << "工具" << false;
    QTest::newRow("warehouse row gone") << "1" << "row gone" << "货品编码有多个或不存在！" << "工具还入" << false;
  }
  void returnRefusals() {
    QFETCH(QString, quantity);
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(bool, stays);
    QVERIFY(tools::lend(c(), loan("一号仓", "T1", "5")).done);
    // Opened before the change below, so the dialog holds the loan as it was and the check has to
    // be made against the database when the button is pressed.
    QWidget* d = openReturn(QStringLiteral("2024/03/05 09:00:00"));
    if (change == QStringLiteral("partly returned")) {
      ToolsDialogValues part = loan("一号仓", "T1", "2");
      part.loanTime = QStringLiteral("2024/03/05 09:00:00");
      QVERIFY(tools::settle(c(), part).done);
    } else if (change == QStringLiteral("issue")) {
      c().execute(QStringLiteral("update gongumx set 属性 = '领用'"));
    } else if (change == QStringLiteral("row gone")) {
      c().execute(QStringLiteral("delete from FCkuchun where 分仓库名 = '一号仓' and 货品编码 = 'T1'"));
    }
    // Taken after the change, so that only what the dialog does is compared.
    const QStringList before = fixture::dump(c(), Tables);
    type(d, QStringLiteral("Text2"), quantity);
    click(d, QStringLiteral("Command1"));
    QCOMPARE(driver->lastText(), message);
    QCOMPARE(driver->messages.last().title, title);
    QCOMPARE(fixture::dump(c(), Tables), before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(dialog() != nullptr, stays);
  }

  void journalOfALoanAndSearches() {
    QVERIFY(tools::lend(c(), loan("一号仓", "T1", "5")).done);
    ToolsDialogValues settle = loan("一号仓", "T1", "1");
    settle.loanTime = QStringLiteral("2024/03/05 09:00:00");
    // Three moves of one tool each: the last second of March, the first moment of April, and a
    // scrapping the day after. They leave 5 - 3 = 2 out.
    const QList<QPair<QDateTime, bool>> moves{{QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), false},
                                              {QDateTime(QDate(2024, 4, 1), QTime(0, 0)), false},
                                              {QDateTime(QDate(2024, 4, 2), QTime(8, 0)), true}};
    for (const auto& [at, scrap] : moves) {
      Clock::setFixed(at);
      settle.scrap = scrap;
      QVERIFY(tools::settle(c(), settle).done);
    }
    Clock::setFixed(QDateTime(QDate(2024, 4, 3), QTime(9, 0)));
    // An issue of other goods, which must stay out of the first loan's journal and turn up in the
    // search for issues.
    QVERIFY(tools::lend(c(), loan("一号仓", "T2", "1", true)).done);

    QWidget* loans = Forms::show(QStringLiteral("GonguHL"));
    clickRow(loans, 0);
    // Opens the journal for this one loan: its lending and the three moves, without the T2 issue.
    emit grid(loans)->doubleClicked(grid(loans)->currentIndex());
    QWidget* journal = Forms::find(QStringLiteral("gonguZL"));
    QVERIFY(journal);
    QCOMPARE(shown(journal, {"时间", "属性"}),
             QStringList({"2024/03/05 09:00:00/借出", "2024/03/31 23:59:59/还入", "2024/04/01 00:00:00/还入",
                          "2024/04/02 08:00:00/报废"}));
    // In the order of the dumped journal rows these are the key and the lending time. They are
    // hidden but still in the model.
    QVERIFY(grid(journal)->isColumnHidden(0) && grid(journal)->isColumnHidden(10));

    // The date range takes in the whole last day and nothing of the next.
    click(journal, QStringLiteral("Command6"));
    QWidget* d = dialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("工具借出还入查找"));
    QVERIFY(!control<QWidget>(d, QStringLiteral("Frame4"))->isEnabled());
    click(d, QStringLiteral("Check3"));
    control<QDateEdit>(d, QStringLiteral("DTPicker1"))->setDate(QDate(2024, 3, 1));
    control<QDateEdit>(d, QStringLiteral("DTPicker2"))->setDate(QDate(2024, 3, 31));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(shown(journal, {"时间"}), QStringList({"2024/03/05 09:00:00", "2024/03/31 23:59:59"}));

    // journal is used again after this, so show has to bring back the window that is already open.
    Forms::show(QStringLiteral("gonguZL"));
    click(journal, QStringLiteral("Command6"));
    d = dialog();
    control<QRadioButton>(d, QStringLiteral("Option7"))->click();   // 领用
    type(d, QStringLiteral("Combo1"), QStringLiteral("工具车间"));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(shown(journal, {"货品编码", "属性"}), QStringList({"T2/领用"}));

    // Loan search: all rows, or none found (the list stays as it was).
    click(loans, QStringLiteral("Command6"));
    d = dialog();
    QVERIFY(control<QWidget>(d, QStringLiteral("Check2"))->isVisible());
    click(d, QStringLiteral("Check2"));
    click(d, QStringLiteral("Command1"));
    // Both rows appear when all are asked for, the issue of T2 included, although nothing of it is
    // out.
    QCOMPARE(shown(loans, {"货品编码", "未还"}), QStringList({"T1/2", "T2/0"}));
    click(loans, QStringLiteral("Command6"));
    d = dialog();
    // The quote is searched for as an ordinary character. T3 was never lent, so nothing is found.
    type(d, QStringLiteral("Text3"), QStringLiteral("O'Ring"));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(driver->lastText(), QStringLiteral("没找到你所要的记录！"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("工具查找"));
    QCOMPARE(shown(loans, {"货品编码"}).size(), 2);
  }

  void stockSearchAndPicker() {
    QWidget* list = Forms::show(QStringLiteral("GonguJC"));
    click(list, QStringLiteral("Command6"));
    QWidget* d = dialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("工具查找"));
    // A search does not ask for a quantity.
    QVERIFY(!control<QWidget>(d, QStringLiteral("Text2"))->isEnabled());
    type(d, QStringLiteral("Text1"), QStringLiteral("O'Ring钳"));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(shown(list, {"货品编码"}), QStringList({"T3"}));
    click(list, QStringLiteral("Command6"));
    type(dialog(), QStringLiteral("Text3"), QStringLiteral("G1"));   // no tool: the whole list again
    click(dialog(), QStringLiteral("Command1"));
    // T1 in two warehouses, T2 and T3.
    QCOMPARE(shown(list, {"货品编码"}).size(), 4);

    // The goods picker hands over tools only.
    clickRow(list, 0);
    click(list, QStringLiteral("Command10"));
    d = dialog();
    click(d, QStringLiteral("Command3"));
    QWidget* picker = Forms::find(QStringLiteral("xianzehp"));
    QVERIFY(picker);
    QCOMPARE(qobject_cast<xianzehp*>(picker)->goodsShown(), PickerGoods::Auxiliary);
    // Fills in the picker's fields by hand, in place of a choice from its list, and hands them
    // over with Command3.
    auto pick = [&](const QString& code, const QString& name, const QString& category) {
      control<QLineEdit>(picker, QStringLiteral("Text1"))->setText(code);
      control<QLineEdit>(picker, QStringLiteral("Text2"))->setText(name);
      control<QLineEdit>(picker, QStringLiteral("Text3"))->setText(QStringLiteral("1"));
      control<QLineEdit>(picker, QStringLiteral("Text4"))->setText(QStringLiteral("1"));
      control<QLineEdit>(picker, QStringLiteral("Text5"))->setText(QStringLiteral("把"));
      control<QComboBox>(picker, QStringLiteral("Combo1"))->setEditText(category);
      click(picker, QStringLiteral("Command3"));
    };
    // G1 is 辅助材料 like the tools, so the attribute alone would let it through; it is the category
    // 五金 that gets it refused.
    pick(QStringLiteral("G1"), QStringLiteral("螺丝"), QStringLiteral("五金"));
    QCOMPARE(driver->lastText(), QStringLiteral("请选择工具类！"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("选择"));
    // After the refusal the dialog still shows T1, from the row it was opened on, and the picker
    // stays open for another choice.
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text3"))->text(), QStringLiteral("T1"));
    pick(QStringLiteral("T3"), QStringLiteral("O'Ring钳"), QStringLiteral("O'Ring类"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text3"))->text(), QStringLiteral("T3"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text1"))->text(), QStringLiteral("O'Ring钳"));
    // A picked tool replaces code and name, but the warehouse stays as chosen.
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo3"))->currentText(), QStringLiteral("一号仓"));
  }

  void failureMidwayWritesNothing_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("failing");   // the statement that fails
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("lend, journal row") << "lend" << "insert into GgMX_M" << "保存失败：" << "工具借出";
    QTest::newRow("return, journal row") << "return" << "insert into GgMX_M" << "还入失败！" << "工具还入";
    QTest::newRow("return, loan row") << "return" << "update gongumx" << "还入失败！" << "工具还入";
    // The longer text matches the search query only, not the other reads of the journal.
    QTest::newRow("journal search") << "search" << "from GgMX_M where 部门" << "查找失败！" << "查找";
  }
  void failureMidwayWritesNothing() {
    QFETCH(QString, action);
    QFETCH(QString, failing);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QVERIFY(tools::lend(c(), loan("一号仓", "T1", "5")).done);
    QWidget* d = nullptr;
    QWidget* journal = nullptr;
    if (action == QStringLiteral("lend")) {
      d = openLend(QStringLiteral("一号仓"), QStringLiteral("T1"));
      type(d, QStringLiteral("Text2"), QStringLiteral("2"));
    } else if (action == QStringLiteral("return")) {
      d = openReturn(QStringLiteral("2024/03/05 09:00:00"));
      type(d, QStringLiteral("Text2"), QStringLiteral("2"));
    } else {
      QWidget* loans = Forms::show(QStringLiteral("GonguHL"));
      clickRow(loans, 0);
      // Opens the journal on the chosen loan, as a double click on its row does.
      click(loans, QStringLiteral("Command1"));
      journal = Forms::find(QStringLiteral("gonguZL"));
      click(journal, QStringLiteral("Command6"));
      d = dialog();
    }
    const QStringList before = fixture::dump(c(), Tables);
    // Armed only now, after the loan and the windows, so that the first matching statement is the
    // one the button runs.
    db::Connection::failMatching(QRegularExpression(QRegularExpression::escape(failing)));
    click(d, QStringLiteral("Command1"));
    // Read before the faults are disarmed and checked after. A failed check leaves the test at
    // once and would otherwise leave the fault armed, and the dump below must not run into it
    // either.
    const bool fired = db::Connection::faultFired();
    db::Connection::disarmFaults();
    QVERIFY(fired);
    // Only the start is compared, since the text of the database error can follow it.
    QVERIFY2(driver->lastText().startsWith(message), qPrintable(driver->lastText()));
    QCOMPARE(driver->messages.last().title, title);
    QCOMPARE(fixture::dump(c(), Tables), before);
    if (journal) QCOMPARE(shown(journal, {"属性"}), QStringList{"借出"});   // the grid keeps its rows
    checkBalance();
  }

  // Another workstation lends while this one's loan is not yet committed.
  void twoWorkstationsAtOnce_data() {
    QTest::addColumn<QString>("otherWarehouse");
    QTest::addColumn<QString>("otherQuantity");
    QTest::addColumn<QString>("otherMessage");
    QTest::addColumn<QStringList>("keys");
    // Both want the same row: the first loan takes all 5, and the second must see 0 and not the 5
    // from before the commit.
    QTest::newRow("the last tools of one row") << "一号仓" << "1" << "[一号仓] 库存不够,数量只有 [0]"
                                               << QStringList{"2024/03/05 09:00:00"};
    // Different rows, so stock is no obstacle, but both loans are made at 09:00:00 and the later
    // one has to move on to 09:00:01.
    QTest::newRow("the same second") << "二号仓" << "2" << "借出成功!"
                                     << QStringList{"2024/03/05 09:00:00", "2024/03/05 09:00:01"};
  }
  void twoWorkstationsAtOnce() {
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    QFETCH(QString, otherWarehouse);
    QFETCH(QString, otherQuantity);
    QFETCH(QString, otherMessage);
    QFETCH(QStringList, keys);
    // 5 here and 2 in 二号仓 make the total of 7 set below, which keeps the balance check valid.
    c().execute(QStringLiteral("update FCkuchun set 库存数量 = 5 where 分仓库名 = '一号仓' and 货品编码 = 'T1'"));
    c().execute(QStringLiteral("update kuchun set 库存数量 = 7 where 货品编码 = 'T1'"));
    tools::Outcome other;
    {
      // The loan becomes visible to others only with the commit of this outer transaction, not
      // when lend returns.
      db::Transaction mine(c());
      QVERIFY(tools::lend(c(), loan("一号仓", "T1", "5")).done);
      std::thread workstation([&] {
        db::Connection second;
        // If the connection cannot be opened, other keeps its empty text and the comparison below
        // fails.
        if (!second.open(dbs->businessTarget, false)) return;
        other = tools::lend(second, loan(otherWarehouse, "T1", otherQuantity));
        second.close();
      });
      QThread::msleep(300);   // the other lend now waits for this transaction
      // The commit has to come before the join: the other lend waits for this transaction, and
      // joining first would leave each waiting for the other.
      mine.commit();
      workstation.join();
    }
    QCOMPARE(other.text, otherMessage);
    QSqlQuery q = c().select(QStringLiteral("select 借出时间 from gongumx order by 借出时间"));
    QStringList stored;
    while (q.next()) stored << q.value(0).toString();
    QCOMPARE(stored, keys);
    checkBalance();
  }

  // The dialog holds the main window and its lists, but not the goods picker it opens.
  void dialogHoldsTheMainWindowButNotItsPicker() {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.setGeometry(0, 0, 1366, 768);
    main.show();
    // The forms now refer to a window that lives on this function's stack, so the reference must
    // be taken back before the function ends.
    Forms::setMainWindow(&main, area);
    QWidget* list = Forms::show(QStringLiteral("GonguJC"));
    clickRow(list, 0);
    click(list, QStringLiteral("Command10"));
    QWidget* d = dialog();
    QCOMPARE(d->windowModality(), Qt::WindowModal);
    QVERIFY(main.geometry().contains(d->frameGeometry()));
    // With the dialog open this click must not arrive, so the list is still there afterwards.
    systemClick(control<QWidget>(list, QStringLiteral("Command2")));   // held by the dialog
    QVERIFY(Forms::find(QStringLiteral("GonguJC")));
    systemClick(control<QWidget>(d, QStringLiteral("Command3")));
    QWidget* picker = Forms::find(QStringLiteral("xianzehp"));
    QVERIFY(picker && picker->isVisible());
    systemClick(control<QWidget>(d, QStringLiteral("Command1")));      // held by the picker
    systemClick(control<QWidget>(picker, QStringLiteral("Command2")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::find(QStringLiteral("xianzehp")));
    // The click on Command1 was held back as well: had it arrived, the empty quantity would have
    // brought up a message.
    QVERIFY(driver->messages.isEmpty());
    systemClick(control<QWidget>(d, QStringLiteral("Command2")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog());
    // The forms go before the main window is given up, and the posted deletes are delivered while
    // it still exists.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Forms::setMainWindow(nullptr, nullptr);
  }

  // Each list exports what it shows under its own title, numbers as numbers, hidden columns left out.
  void exports_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("headings");
    QTest::addColumn<QString>("quantityCell");
    // Row 3 holds the headings and row 4 the first line of data. 借出 is the sixth column here, F;
    // in the two lists below 数量 is the seventh, G. Each of these cells must hold the 5 lent.
    QTest::newRow("tool stock") << "GonguJC" << "工具资料" << "分仓库名 货品编码 品名规格 单位 总计 借出 库存剩余" << "F4";
    QTest::newRow("loans") << "GonguHL" << "工具还入" << "部门 姓名 借出时间 仓库 货品编码 工具名 数量 单位 属性 未还" << "G4";
    QTest::newRow("journal") << "gonguZL" << "工具借出还入明细" << "部门 姓名 时间 仓库 货品编码 工具名 数量 单位 属性" << "G4";
  }
  void exports() {
    QFETCH(QString, form);
    QFETCH(QString, title);
    QFETCH(QString, headings);
    QFETCH(QString, quantityCell);
    QTemporaryDir folder;
    exportgrid::setFolder(folder.path());
    QVERIFY(tools::lend(c(), loan("一号仓", "T1", "5")).done);
    QWidget* loans = Forms::show(QStringLiteral("GonguHL"));
    clickRow(loans, 0);
    click(Forms::show(form), QStringLiteral("Command7"));
    // Reset before the first check, as a failed one would otherwise leave the export pointing at a
    // folder that is about to be removed.
    exportgrid::setFolder({});
    QCOMPARE(driver->opened.size(), 1);
    const QMap<QString, testing::Cell> cells = testing::readCells(driver->opened.first().toLocalFile());
    QCOMPARE(cells.value(QStringLiteral("D1")).value, title);
    QStringList row3;
    // Cells that are absent are skipped, so the headings are joined without gaps. The range runs
    // past the last heading of each list, so a hidden column that got exported would show up as an
    // extra word.
    for (char column = 'A'; column <= 'L'; ++column)
      if (cells.contains(QString(QLatin1Char(column)) + '3')) row3 << cells.value(QString(QLatin1Char(column)) + '3').value;
    QCOMPARE(row3.join(' '), headings);
    // The cell must be stored as a number; a 5 written as text fails here.
    QVERIFY(cells.value(quantityCell).number);
    QCOMPARE(cells.value(quantityCell).value.toDouble(), 5.0);
  }

  void optionsOfTheLoanSearch() {
    QWidget* loans = Forms::show(QStringLiteral("GonguHL"));
    click(loans, QStringLiteral("Command6"));
    QWidget* d = dialog();
    // Check1 has three states and follows the option buttons without being clicked: Option2 makes
    // it partly checked, Option1 fully checked again.
    auto* open = control<QCheckBox>(d, QStringLiteral("Check1"));
    control<QRadioButton>(d, QStringLiteral("Option2"))->click();
    QCOMPARE(open->checkState(), Qt::PartiallyChecked);
    control<QRadioButton>(d, QStringLiteral("Option1"))->click();
    QCOMPARE(open->checkState(), Qt::Checked);
  }
};

QTEST_MAIN(ToolLendingTest)

}  // namespace tool_lending_test

#include "ToolLendingTest.moc"
