// LORVAN_DB_TEST
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>

#include "widgets/form/Form.h"
#include "widgets/form/Forms.h"
#include "shell/MenuTable.h"
#include "shell/ModuleRights.h"
#include "shell/daohan.h"
#include "support/ScriptedDriver.h"
#include "support/Widgets.h"
#include "support/TestDatabases.h"

namespace {

// The message centre as far as rights reach it.
class CentreStandIn : public Form {
public:
  // Module 86 controls Label3, module 87 Command2 and module 92 Label4, so these three names are
  // what offControls() has to find here.
  CentreStandIn() {
    for (const char* n : {"Label3", "Label4"}) {
      auto* l = new QLabel(QString::fromLatin1(n), this);
      l->setObjectName(QLatin1String(n));
    }
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("Command2"));
  }
};

}  // namespace

// Checks that module rights reach the menu, the navigation panel and the message centre. The tests
// run in declaration order and share one database set, one message recorder and one main window,
// so rows and messages left by a test are still there for the next.
class ModuleRightsTest : public QObject {
  Q_OBJECT
  testing::TestDatabases dbs_;
  testing::ScriptedDriver driver_;
  QMainWindow* main_ = nullptr;

  // A freshly loaded main window, panel and message centre, every control switched on.
  void freshWindows() {
    // The forms go before the main window that hosts them, and deleting main_ is harmless on the
    // first call, when it is still null. The rights are granted before anything is built, so a
    // denial from an earlier row cannot carry over into the new windows.
    Forms::unloadAll();
    delete main_;
    testing::grantEveryModule();
    main_ = new QMainWindow;
    auto* area = new QMdiArea(main_);
    main_->setCentralWidget(area);
    buildMenuBar(main_->menuBar(), [](const QString&) {});
    Forms::setMainWindow(main_, area);
    Forms::show(QStringLiteral("daohan"));
    Forms::show(QStringLiteral("Gsxxzx"));
  }

  // The names of every control that rights switch and that is off now.
  QStringList offControls() {
    // Menu actions and panel controls count as off when disabled, centre controls when hidden.
    // isVisibleTo(centre) asks whether the control itself was hidden, whether or not the centre is
    // on screen. A name is added once per module that lists it, so a control shared by two modules
    // would appear twice and fail the comparison.
    QStringList off;
    // Items with a negative module number belong to no module and are passed over.
    for (const MenuItem& m : menuItems())
      if (QAction* a = menuAction(main_, m.name); m.module >= 0 && a && !a->isEnabled()) off << m.name;
    QWidget* panel = Forms::find(QStringLiteral("daohan"));
    QWidget* centre = Forms::find(QStringLiteral("Gsxxzx"));
    for (int module = 0; module < rights::kModuleCount; ++module) {
      const rights::ModuleControls c = rights::moduleControls(module);
      for (const QString& n : c.panel)
        if (!testing::control(panel, n)->isEnabled()) off << n;
      for (const QString& n : c.centre)
        if (!testing::control(centre, n)->isVisibleTo(centre)) off << n;
    }
    // Callers sort their expected names too, so the comparison does not depend on the order of
    // menu and modules.
    std::sort(off.begin(), off.end());
    return off;
  }

  // Each row is written "module:zhi", so "24:0" stores Bh 24 and zhi 0 for the user. Nothing
  // deletes the rows again, which is why each data row uses a user of its own.
  void addRows(const QString& user, const QStringList& rows) {
    for (const QString& r : rows) {
      const QStringList parts = r.split(QLatin1Char(':'));
      // Read again for every row, after the previous insert, so the numbers keep rising; an empty
      // table gives 0 + 1 = 1.
      const int id = dbs_.business.scalar(QStringLiteral("select coalesce(max(ID), 0) + 1 from ksjc")).toInt();
      dbs_.business.execute(QStringLiteral("insert into ksjc (ID, yonhu, Bh, zhi) values (?, ?, ?, ?)"),
                            {id, user, parts.at(0).toInt(), parts.at(1).toInt()});
    }
  }

private slots:
  void initTestCase() {
    dbs_.installAsAppState();
    // Panel tiles stay off while their form is unregistered, so without these plain forms
    // offControls() would report tiles that no right has switched.
    for (const MenuItem& m : menuItems())
      if (m.opensForm() && !Forms::isRegistered(m.form))
        Forms::registerForm(m.form, [name = m.form] {
          auto* f = new Form;
          f->setObjectName(name);
          return static_cast<QWidget*>(f);
        });
    // The panel opens these two itself, so the loop over the menu table is not relied on to supply
    // them.
    for (const char* f : {"Khbaojia", "Gysbaojia"})
      Forms::registerForm(QLatin1String(f), [] { return static_cast<QWidget*>(new Form); });
    Forms::registerForm(QStringLiteral("Gsxxzx"), [] { return static_cast<QWidget*>(new CentreStandIn); });
    Forms::registerForm(QStringLiteral("daohan"), [] { return static_cast<QWidget*>(new daohan); });
  }
  void cleanupTestCase() {
    Forms::unloadAll();
    Forms::setMainWindow(nullptr, nullptr);
    delete main_;
  }

  // Each module switches exactly its own controls.
  void eachModuleSwitchesItsControls_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("controls");
    // The position in the table is the module number. Entry 20 names four controls that go off
    // together; the empty entries 8, 41, 68 and 89 are modules that switch nothing.
    const char* const table[] = {
        "KeHuZL I", "GonYinShan Image12", "CanKUzl Image9", "HPLeibie_ Image7", "danwei_", "HpJiChu",
        "FenCanKC Image8", "dqzll Image11", "", "gxdyMDI", "Bmzl1", "Yglb1", "Ygzl1 Image27(2)", "Chaigou Cg(0)",
        "TuihuoC Cg(1)", "fukuandan Cg(2)", "XKaidan XSk(3)", "XTuihuo XSk(1)", "Xfukuan XSk(0)", "Xxiaos XSk(2)",
        "LinliaoC Scll1 Image22 Image2", "TeiLiao Sctl1 Image23 Image3", "Cdiaobo Image4", "YeWuS Image10",
        "BaobiaoZX Label6", "YS_ Image27(21)", "yfzb Image27(16)", "khxshzb1 Image27(20)", "khxsmxb1",
        "spxshzb1 Image27(19)", "spxsmxb1", "Ckxsmxb1", "Ckxshzb1", "Gysghhzb1 Image27(18)", "Gysghmxb1",
        "Spcghzb1 Image27(14)", "Spcgmxb1", "YSLS_ Image27(22)", "yfls Image27(17)", "HPccbb", "HPfcccbb", "",
        "CQYSK", "Khdanan", "Gysdanan", "Ygdanan", "Beifen", "Huifu", "Souquan", "setP", "SetChao",
        "KCPD1 Image6", "CPJC1 Image5", "ccpyjMDI", "yclyjMDI", "Scjh1 Image19", "cpwgmxbb1",
        "cpwghzbb1 Image27(23)", "cpjdbb1", "yljhhzb", "Scjhmxb1", "Scjhhzb1 Image27(24)", "Scylde1 Image18",
        "Scwgcp1 Image24", "Scjd1 Image25 Image27(27)", "Scqhd1 Image21 Image27(25)", "Yljh1 Image20", "kcpdmxbb", "",
        "tlhzbb11", "lkhzMDI", "llhzbb11", "ckdbmxbb11", "CgDDj Cg(3)", "kcbjbb", "Gzxmdy1 Image27(4)",
        "Jsgx12 Image27(12)", "Gzgl1 Image27(8)", "Jsgz12 Image27(10)", "Qtgzll1 Image27(1)", "Jsgzll1 Image27(0)",
        "Jjgx11 Image27(11)", "Jjgzll1 Image27(9)", "Jjgz11 Image27(3)", "XsDd88 Cg(4)", "Bjd55 Image27(29)", "Label3",
        "Command2", "jhMDI", "", "yxhzMDI", "fzyjMDI", "Label4"};
    // Catches a module added without an entry here, though not two entries in the wrong order.
    static_assert(std::size(table) == rights::kModuleCount);
    for (int m = 0; m < rights::kModuleCount; ++m)
      QTest::addRow("module %d", m) << m << QString::fromUtf8(table[m]);
  }
  void eachModuleSwitchesItsControls() {
    QFETCH(int, module);
    QFETCH(QString, controls);
    // The windows are built once and shared by the rows, so each row has to hand them on with
    // everything granted. A row that fails before GrantModule also makes the next one fail at its
    // opening check.
    if (!main_) freshWindows();
    QVERIFY(offControls().isEmpty());
    rights::RevokeModule(module);
    QStringList expected = controls.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(offControls(), expected);
    rights::GrantModule(module);
    QVERIFY(offControls().isEmpty());
  }

  void loginAppliesTheUsersRows_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("userId");
    QTest::addColumn<QStringList>("rows");   // module:zhi
    QTest::addColumn<QStringList>("off");
    // Modules 24, 86, 13 and 20 lose their nine controls, while 16:1 leaves XKaidan and XSk(3) on.
    QTest::newRow("denied modules") << "张三" << 2 << QStringList{"24:0", "86:0", "13:0", "20:0", "16:1"}
                                    << QStringList{"BaobiaoZX", "Chaigou", "Cg(0)", "Image2", "Image22", "Label3",
                                                   "Label6", "LinliaoC", "Scll1"};
    QTest::newRow("administrator reads no rows") << "高级管理员" << 1 << QStringList{"13:0", "92:0", "50:0"}
                                                << QStringList{};
    QTest::newRow("name with a quote") << "O'Brien" << 4 << QStringList{"87:0", "92:0", "88:0"}
                                       << QStringList{"Command2", "Label4", "jhMDI"};
    // 8, 41, 68 and 89 have no controls; 93 is one past the last module, 92, and 200, -1 and 32767
    // are also out of range.
    QTest::newRow("numbers that switch nothing") << "赵六" << 5
                                                 << QStringList{"8:0", "41:0", "68:0", "89:0", "93:0", "200:0",
                                                                "-1:0", "32767:0"}
                                                 << QStringList{};
    // 2 and -1 both deny, while 4:1 keeps danwei_ on.
    QTest::newRow("any value but 1 denies") << "钱七" << 6 << QStringList{"2:2", "3:-1", "4:1"}
                                             << QStringList{"CanKUzl", "HPLeibie_", "Image7", "Image9"};
    // other users' rows are in the table by now
    QTest::newRow("no rows keeps everything") << "李四" << 3 << QStringList{} << QStringList{};
  }
  void loginAppliesTheUsersRows() {
    QFETCH(QString, user);
    QFETCH(int, userId);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, off);
    addRows(user, rows);
    // New windows for each row, because the controls the last user lost would otherwise still be
    // off.
    freshWindows();
    rights::applyAtLogin(user, userId);
    std::sort(off.begin(), off.end());
    QCOMPARE(offControls(), off);
    QVERIFY(driver_.messages.isEmpty());
    // the module state holds the same verdict, for forms reached without the menu
    for (const QString& r : rows) {
      const int module = r.section(QLatin1Char(':'), 0, 0).toInt();
      // hasModule is asked about real module numbers alone; -1, 93, 200 and 32767 are skipped.
      if (module < 0 || module >= rights::kModuleCount) continue;
      // User 1 holds every module whatever the rows say. For others the text must end in ":1",
      // which "3:-1" does not.
      QCOMPARE(rights::hasModule(module), userId == 1 || r.endsWith(QLatin1String(":1")));
    }
  }

  // Has to stay the last test, since it drops the table the login tests fill. The row 0:1 would
  // grant module 0 if it could be read, yet module 0 must be denied with the rest.
  void unreadableRightsGiveNoModule() {
    addRows(QStringLiteral("周九"), {QStringLiteral("0:1")});
    dbs_.business.execute(QStringLiteral("drop table ksjc"));
    freshWindows();
    rights::applyAtLogin(QStringLiteral("周九"), 9);
    // The recorder is not cleared between tests, so this count also relies on the earlier ones
    // having raised no message.
    QCOMPARE(driver_.messages.size(), 1);
    QVERIFY(driver_.lastText().startsWith(QStringLiteral("读取用户权限失败")));
    for (int m = 0; m < rights::kModuleCount; ++m) QVERIFY(!rights::hasModule(m));
    // One control from each place that rights reach: module 16 in the menu, 73 on the panel and 92
    // in the message centre.
    QVERIFY(!menuAction(main_, QStringLiteral("XKaidan"))->isEnabled());
    QVERIFY(!testing::control(Forms::find(QStringLiteral("daohan")), QStringLiteral("Cg(3)"))->isEnabled());
    QVERIFY(!testing::control(Forms::find(QStringLiteral("Gsxxzx")), QStringLiteral("Label4"))->isVisibleTo(
        Forms::find(QStringLiteral("Gsxxzx"))));
    // the frame's own items are not modules and stay usable
    QVERIFY(menuAction(main_, QStringLiteral("Teichu"))->isEnabled());
  }
};

QTEST_MAIN(ModuleRightsTest)
#include "ModuleRightsTest.moc"
