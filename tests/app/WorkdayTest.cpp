// A day of work through the program leaves no text column NULL where the system writes empty text.
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "app/RegisterForms.h"
#include "core/Session.h"
#include "db/Schema.h"
#include "masterdata/Categories.h"
#include "masterdata/GoodsService.h"
#include "masterdata/KcBaoJin.h"
#include "masterdata/Processes.h"
#include "masterdata/Regions.h"
#include "masterdata/StockMaster.h"
#include "masterdata/UnitRules.h"
#include "masterdata/Units.h"
#include "masterdata/Warehouses.h"
#include "platform/Clock.h"
#include "purchasing/CgDinDan.h"
#include "purchasing/shouhuo.h"
#include "shell/DuvaDe.h"
#include "shell/LoginFixture.h"
#include "shell/MenuTable.h"

// Drives forms and master-data functions in one login session, then scans the schema's text
// columns for NULL. The stages build on each other: goods, a supplier and a warehouse come first,
// orders and receipts pick them by name or code, and the alarm form then marks stock rows. Work
// goes through the main connection until the main window is closed; the scan reads through the
// fixture's own two connections.
class WorkdayTest : public QObject {
  Q_OBJECT
private slots:
  // Qt Test runs this once before the test function, which opens forms by name and so needs them
  // registered.
  void initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("lorvan"));
    registerAllForms();
  }

  void noTextColumnLeftNull() {
    Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(9, 0)));
    testing::LoginFixture fx;
    fx.start();
    fx.logIn(QStringLiteral("高级管理员"), QString());
    QVERIFY(Forms::loaded<DuvaDe>());
    db::Connection& c = app::mainConnection();

    // Master data, with the optional fields left empty.
    QVERIFY(warehouses::add(c, "原料仓", "", false).done);
    // The receipts below choose this warehouse by name, so it must exist before they are entered.
    QVERIFY(warehouses::add(c, "成品仓", "一楼", true).done);
    QVERIFY(units::add(c, "个").done);
    QVERIFY(categories::addTop(c, "五金").done);
    QVERIFY(processes::add(c, "打磨").done);
    QCOMPARE(regions::addTop(c, "华东").outcome, regions::Outcome::Done);
    QWidget* supplier = Forms::show("gysaddnew");
    testing::type(supplier, "Text1(0)", "华丰五金");
    testing::click(supplier, "Command1");
    QVERIFY(goods::addGoods(c, {"G1", "螺丝", "1.5", "五金", "个", "原材料", "", ""}).ok());
    // G2 fills the seventh field that G1 leaves empty, so both cases reach the table.
    QVERIFY(goods::addGoods(c, {"G2", "垫片", "0.25", "五金", "个", "原材料", "100", ""}).ok());
    QVERIFY(unitrules::add(c, {"12", "个", "G1", "螺丝", "", "1", "箱"}).isEmpty());
    auto& s = app::session();
    // Opened after the adds above; a result read before them would lack the new rows.
    s.WarehouseRs.open(c, QStringLiteral("select * from shop"));
    s.UnitRs.open(c, QStringLiteral("select * from danwei"));

    // An order and two receipts, one of them deleted again; a second order deleted.
    for (int i = 0; i < 2; ++i) {
      // The cast is unchecked, so the form name and the class must agree.
      auto* o = static_cast<CgDinDan*>(Forms::show("CgDinDan"));
      testing::choose(o, "Combo1", "华丰五金");
      o->enterCell(0, 0, "G1");
      o->enterCell(0, 4, "10");
      testing::click(o, "Command4");
    }
    auto* o = static_cast<CgDinDan*>(Forms::show("CgDinDan"));
    testing::click(o, "Label9");
    testing::click(o, "Command5");
    for (int i = 0; i < 2; ++i) {
      auto* r = static_cast<shouhuo*>(Forms::show("shouhuo"));
      testing::choose(r, "Combo1", "华丰五金");
      testing::choose(r, "Combo2", "成品仓");
      r->enterCell(0, 0, "G2");
      r->enterCell(0, 4, "5");
      testing::click(r, "Command4");
    }
    auto* r = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::click(r, "Label9");
    testing::click(r, "Command5");
    // Two orders and two receipts give 4 index rows; deleting one of each leaves 2.
    QCOMPARE(c.scalar("select count(*) from SearchDG").toInt(), 2);

    // Alarm marks: all, one taken off, all cleared.
    auto* alarm = static_cast<KcBaoJin*>(Forms::show("KcBaoJin"));
    testing::click(alarm, "Command2");
    auto* grid = testing::control<QTableView>(alarm, "MSHFlexGrid1");
    QCOMPARE(c.scalar("select 选择 from kuchun where 货品编码 = 'G2'").toString(), QStringLiteral("√"));
    // The click handler takes no cell, so the current index is set first.
    grid->setCurrentIndex(grid->model()->index(0, 8));
    alarm->MSHFlexGrid1_Click();
    // In SQL, = '' does not match NULL, so a mark taken off as NULL would bring this count below
    // 2.
    QCOMPARE(c.scalar("select count(*) from kuchun where 选择 = ''").toInt(), 2);
    testing::click(alarm, "Command3");

    menuAction(Forms::loaded<DuvaDe>(), QStringLiteral("Teichu"))->trigger();
    testing::settle();
    QVERIFY(!Forms::loaded<DuvaDe>());

    // Columns the system leaves unwritten: NULL there means "no value".
    const QStringList unwritten{"dequ.说明", "leibie.说明",
                                // a receipt writes no contract or due date, an order no warehouse or money texts
                                "SearchDG.合同号", "SearchDG.收款期限", "SearchDG.仓库", "SearchDG.已付金额",
                                "SearchDG.已退金额", "SearchDG.未付款"};
    // Names are gathered and compared once at the end, so one offending column does not stop the
    // scan.
    QStringList nulls;
    for (const db::TableDef& t : db::allTables()) {
      db::Connection& db = t.store == db::Store::Business ? fx.business : fx.work;
      // Names are matched as table.column, such as dequ.说明, and listed columns are not queried. An
      // empty table counts 0 and passes, so the scan only proves something for tables that still
      // hold rows.
      for (const db::ColumnDef& col : t.columns)
        if (col.type == db::Type::Text && !unwritten.contains(t.name + '.' + col.name) &&
            db.scalar(QStringLiteral("select count(*) from %1 where %2 is null").arg(t.name, col.name)).toInt() > 0)
          nulls << t.name + '.' + col.name;
    }
    QCOMPARE(nulls, QStringList());
    Clock::setFixed(QDateTime());
  }
};

QTEST_MAIN(WorkdayTest)
#include "WorkdayTest.moc"
