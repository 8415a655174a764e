/*
 * Holds the built menu bar against a separately written list of items, then triggers some of them
 * to see where they lead. initTestCase() registers stub forms, builds the bar once and flattens
 * its menus into found; the tests share that window, the flattened list and the names collected in
 * frameCalls. A data-driven test compares the properties of one item at a time, and another
 * compares the whole order. The remaining tests use the stubs, which record the status text at
 * load and the pay kind handed to them, to follow an item from trigger to opened form.
 */
#include <QtTest>

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "widgets/form/Form.h"
#include "widgets/form/Forms.h"
#include "shell/MenuTable.h"
#include "core/Protocols.h"
#include "core/StatusPanel.h"
#include "support/TestDatabases.h"

namespace {

// A form that notes what the status bar said when it loaded, and which kind of work it was handed.
class StubForm : public Form, public PayrollKindList {
public:
  // Has to be captured during Form_Load: by the time trigger() returns, the status text has
  // already moved on to 完成.
  QString statusAtLoad;
  // A list and not a single value, so that a form handed its kind twice would show up as two
  // entries.
  QList<PayKind> kinds;
  void Form_Load() override { statusAtLoad = status::text(); }
  void openKind(PayKind kind) override { kinds << kind; }
};

// The same class stands in for every form, so only the registered name tells them apart. The cast
// gives the lambda the return type QWidget*, which it would otherwise deduce as StubForm*.
void registerStub(const QString& name) {
  Forms::registerForm(name, [] { return static_cast<QWidget*>(new StubForm); }, Forms::Kind::Window);
}

// One expected menu item. The texts are bare UTF-8 pointers, so whatever they point to must live
// as long as the list; tests convert them with QString::fromUtf8.
struct Expected {
  const char* path;       // top menu, then submenus, joined by " > "
  // The action's object name. It also serves as the test row's tag and as the lookup key, so it
  // must be unique in the list.
  const char* name;
  // Compared with the mnemonic included, so (&K) is part of the expected text.
  const char* caption;
  // Empty when the item has no shortcut; an empty text makes an empty QKeySequence, which equals
  // that of an action without one.
  const char* shortcut;
  bool visible;
  const char* form;       // empty: an item of the main window itself
  // Belongs to the item and not to its form: KeHuziliao is opened with 0 from the 资料 menu and with
  // 43 from the reports. The value -1 occurs on frame items such as Teichu and also on items with
  // a form, such as ggjcMDI.
  int module;
};

// Captions of the top menus, mnemonics included. They are used directly as paths and as the first
// part of the submenu paths below, so a renamed menu is changed here once.
const char* F = "文件(&F)";
const char* Z = "资料(&Z)";
const char* J = "进存销货管理(&J)";
const char* S = "生产管理(&S)";
const char* G = "综合工资管理(&G)";
const char* R = "报表(&R)";
const char* W = "窗口(&W)";
const char* H = "帮助(&H)";

// Every item that does something, in menu order.
const QList<Expected>& expectedItems() {
  // The submenu paths are spelled exactly as walk() joins them: " > " between captions, with
  // mnemonics kept.
  static const QString tool = QString::fromUtf8(Z) + " > 工具借出还入(&J)";
  static const QString sales = QString::fromUtf8(R) + " > 销售报表(&S)";
  static const QString buy = QString::fromUtf8(R) + " > 采购报表(&C)";
  static const QString store = QString::fromUtf8(R) + " > 仓库管理报表(&A)";
  // Built on store, which must therefore come first; the result has three levels, 报表(&R) >
  // 仓库管理报表(&A) > 账面库存(&C).
  static const QString book = store + " > 账面库存(&C)";
  static const QString prod = QString::fromUtf8(R) + " > 生产管理报表";
  static const QString flow = QString::fromUtf8(R) + " > 流水帐(&E)";
  static const QString stock = QString::fromUtf8(R) + " > 库存报表(&C)";
  // These arrays own the bytes that the rows point to through constData(). They are static because
  // the list is too: pointers into temporary arrays would dangle as soon as the list was built.
  static const QByteArray t = tool.toUtf8(), sa = sales.toUtf8(), b = buy.toUtf8(), st = store.toUtf8(),
                          bk = book.toUtf8(), p = prod.toUtf8(), fl = flow.toUtf8(), sk = stock.toUtf8();
  // The order of the rows is itself tested, so a new item belongs at its place in the menu.
  // Separators and submenus get no row. Several forms appear under more than one item, for example
  // JJgz for both Jjgz11 and Jsgz12, with modules 83 and 78.
  static const QList<Expected> rows{
      {F, "Beifen", "备 份(&B)", "", true, "", 46},
      {F, "Huifu", "恢 复(&R)", "", true, "", 47},
      {F, "Souquan", "管理员授权(&P)", "", true, "Asouquan", 48},
      {F, "setP", "更改密码(&K)", "", true, "Editpw", 49},
      {F, "SetChao", "更换操作员(&G)", "", true, "", 50},
      {F, "YeWuS", "业务查找", "Ctrl+F", true, "YewuDH", 23},
      {F, "Teichu", "退 出(&Q)", "Ctrl+Q", true, "", -1},
      {Z, "KeHuZL", "客户资料(&K)", "", true, "KeHuziliao", 0},
      {Z, "GonYinShan", "供应商资料(&V)", "", true, "Gysziliao", 1},
      {Z, "CanKUzl", "仓库资料(&C)", "", true, "lorvan_ziliao", 2},
      {Z, "HPLeibie_", "货品类别(&B)", "", true, "HPleibie", 3},
      {Z, "danwei_", "常用计量单位(&D)", "", true, "CYdanwei", 4},
      {Z, "HpJiChu", "货品基础资料(&Z)", "", true, "kuchun_ziliao", 5},
      {Z, "FenCanKC", "分仓库存信息(&F)", "", true, "FCkuchun", 6},
      {Z, "dqzll", "地区资料(&Q)", "", true, "DiQuzl", 7},
      {Z, "Bmzl1", "部门资料(&M)", "", true, "YgbmD", 10},
      {Z, "Yglb1", "员工类别(&L)", "", true, "YglbD", 11},
      {Z, "Ygzl1", "员工资料(&Y)", "", true, "YgzlD", 12},
      {t.constData(), "ggjcMDI", "借出(&J)", "", true, "GonguJC", -1},
      {t.constData(), "gghlMDI", "还入(&H)", "", true, "GonguHL", -1},
      {Z, "gxdyMDI", "工序定义(&D)", "", true, "Gonxudy", 9},
      {J, "CgDDj", "采购订单(&K)", "", true, "CgDinDan", 73},
      {J, "Chaigou", "采购进货(&J)", "", true, "shouhuo", 13},
      {J, "TuihuoC", "采购退货(&T)", "", true, "tuihuo", 14},
      {J, "fukuandan", "采购付款(&S)", "", true, "FuKuan", 15},
      {J, "XsDd88", "销售订单(&D)", "", true, "XsDD", 84},
      {J, "XKaidan", "销售开单(&K)", "F4", true, "XSkaidan", 16},
      {J, "XTuihuo", "销售退货(&T)", "", true, "XSth", 17},
      {J, "Xfukuan", "销售付款(&S)", "", true, "XSsoukuan", 18},
      {J, "Xxiaos", "现款销售(&X)", "", true, "XKXS", 19},
      {J, "LinliaoC", "领料(&L)", "", true, "linliao", 20},
      {J, "TeiLiao", "退料(&Q)", "", true, "tuiliao", 21},
      {J, "Cdiaobo", "仓库调拔(&B)", "", true, "CKdiaobo", 22},
      {J, "KCPD1", "库存盘点", "", true, "CcPandian", 51},
      {J, "CPJC1", "产品进仓(&G)", "", true, "ChanPinJC", 52},
      {J, "Bjd55", "报价单(&S)", "", true, "BaojiaD", 85},
      {S, "Scjh1", "生产计划", "F2", true, "SenchanJH", 55},
      {S, "Yljh1", "用料计划(&Y)", "", true, "SCYLjh", 66},
      {S, "Scqhd1", "缺货单(&Q)", "", true, "SCQHdan", 65},
      {S, "Scll1", "生产领料(&L)", "", true, "linliao", 20},
      {S, "Sctl1", "生产退料(&T)", "", true, "tuiliao", 21},
      {S, "Scjd1", "生产进度(&S)", "Ctrl+J", true, "SCJd", 64},
      {S, "Scwgcp1", "完工产品单(&W)", "", true, "SCcpwgD", 63},
      {S, "Scylde1", "生产用料定额(&D)", "", true, "YLde", 62},
      {G, "Jjgz11", "计件工种(&A)", "", true, "JJgz", 83},
      {G, "Jjgx11", "计件工序(&D)", "", true, "JJgx", 81},
      {G, "Jsgz12", "计时工种(&E)", "", true, "JJgz", 78},
      {G, "Jsgx12", "计时工序(&R)", "", true, "JJgx", 76},
      {G, "Jsgzll1", "计时工资录入(&S)", "", true, "JishiGz", 80},
      {G, "Jjgzll1", "计件工资录入(&F)", "", true, "JiJianGz", 82},
      {G, "Qtgzll1", "其它工资录入(&T)", "", true, "Jqitagz", 79},
      {G, "Gzgl1", "工资管理(&G)", "", true, "JGzGL", 77},
      {G, "Gzxmdy1", "工资项目定义(&R)", "", true, "Gxmde", 75},
      {R, "BaobiaoZX", "信息中心", "F6", true, "", 24},
      {R, "YS_", "应收帐薄", "F8", true, "YSzanbo", 25},
      {R, "yfzb", "应付帐薄", "F7", true, "YFzanbo", 26},
      {sa.constData(), "khxshzb1", "客户销售汇总表(&S)", "", true, "Khxshzb", 27},
      {sa.constData(), "khxsmxb1", "客户销售明细表(&X)", "", true, "Khxsminxi", 28},
      {sa.constData(), "spxshzb1", "商品销售汇总表(&D)", "", true, "Spxshzb", 29},
      {sa.constData(), "spxsmxb1", "商品销售明细表(&E)", "", true, "Spminxi", 30},
      {sa.constData(), "Ckxshzb1", "业务员销售汇总表(&C)", "", true, "CKxshzbb", 32},
      {sa.constData(), "Ckxsmxb1", "业务员销售明细表(&F)", "", true, "Ckminxibb", 31},
      {b.constData(), "Gysghhzb1", "供应商供货汇总表(&G)", "", true, "Gysghhzb", 33},
      {b.constData(), "Gysghmxb1", "供应商供货明细表(&F)", "", true, "Gysminxib", 34},
      {b.constData(), "Spcghzb1", "商品采购汇总表(&C)", "", true, "Spcghzb", 35},
      {b.constData(), "Spcgmxb1", "商品采购明细表(&S)", "", true, "Spcgminxi", 36},
      {bk.constData(), "yclyjMDI", "原材料库存月报表(&Y)", "", true, "YclHz", 54},
      {bk.constData(), "ccpyjMDI", "产成品收支月报表(&C)", "", true, "CcpszHz", 53},
      {bk.constData(), "yxhzMDI", "外协加工汇总表(&X)", "", true, "WxjgHz", 90},
      {bk.constData(), "fzyjMDI", "辅助材料收支月报表(&F)", "", true, "Fuliaohz", 91},
      {st.constData(), "lkhzMDI", "入库明细-汇总表(&L)", "", true, "CPjchzb", 70},
      {st.constData(), "llhzbb11", "领料明细-汇总报表(&S)", "", true, "LLhzB", 71},
      {st.constData(), "tlhzbb11", "退料明细-汇总报表(&T)", "", true, "TLhzBB", 69},
      {st.constData(), "ckdbmxbb11", "仓库调拔明细-汇总报表(&D)", "", true, "DbmxB", 72},
      {st.constData(), "kcpdmxbb", "库存盘点明细-汇总报表(&Q)", "", true, "PdmxB", 67},
      {R, "kcbjbb", "库存报警报表(&B)", "", true, "KcBaoJin", 74},
      {p.constData(), "Scjhhzb1", "生产计划汇总报表(&C)", "", true, "Scjhhz", 61},
      {p.constData(), "Scjhmxb1", "生产计划明细报表(&F)", "", true, "Scjhminxi", 60},
      {p.constData(), "yljhhzb", "用料计划汇总报表(&Y)", "", true, "Scyljhhz", 59},
      {p.constData(), "cpjdbb1", "产品进度报表(&D)", "", true, "SCJd", 58},
      {p.constData(), "cpwghzbb1", "产品完工汇总报表(&W)", "", true, "Cpwghzbb", 57},
      {p.constData(), "cpwgmxbb1", "产品完工明细报表(&Q)", "", true, "Cpwgminxi", 56},
      {fl.constData(), "YSLS_", "客户流水帐", "F9", true, "YSliusui", 37},
      {fl.constData(), "yfls", "供应商流水帐", "F11", true, "YFliusui1", 38},
      {sk.constData(), "HPccbb", "库存报表(&C)", "", true, "kuchun_ziliao", 39},
      {sk.constData(), "HPfcccbb", "分仓库存报表(&F)", "", true, "FCkuchun", 40},
      {R, "CQYSK", "超期应收款汇总表(&Q)", "", true, "ChaoqiYS", 42},
      {R, "Khdanan", "客户档案(&K)", "", true, "KeHuziliao", 43},
      {R, "Gysdanan", "供应商档案(&G)", "", true, "Gysziliao", 44},
      {R, "Ygdanan", "员工基本档案(&W)", "", true, "YgzlD", 45},
      {W, "XDaohan", "显示导航", "F5", true, "", -1},
      {W, "Cdaohan", "关闭导航(&D)", "", true, "", -1},
      {W, "Xiao", "全部最小化", "F12", true, "", -1},
      {W, "Fenge", "风格切换(&F)", "", true, "", -1},
      {H, "ban", "帮助文件", "Ctrl+H", true, "", -1},
      {H, "Lianxi", "与我联系(&E)", "", true, "", -1},
      {H, "FuWu", "技术服务网站(&F)", "", true, "", -1},
      {H, "Gyyy", "关于....", "", false, "AllGY", -1},
  };
  return rows;
}

// An item met in the menu bar, with the captions of the menus above it. The action is only pointed
// to, and the window must outlive it.
struct Found {
  QAction* action;
  QString path;
};

// Walks the menu bar as a person reads it: every item that is neither a separator nor a submenu.
void walk(QMenu* menu, const QString& path, QList<Found>& out) {
  // Goes depth first, so items come out in reading order. Visibility is not asked about, which is
  // why the hidden Gyyy is still collected and has its row in the expected list.
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    // A submenu adds its caption to the path and gives no entry of its own: khxshzb1 ends up under
    // 报表(&R) > 销售报表(&S).
    if (a->menu())
      walk(a->menu(), path + QStringLiteral(" > ") + a->text(), out);
    else
      out << Found{a, path};
  }
}

}  // namespace

class MenuTableTest : public QObject {
  Q_OBJECT
  QMainWindow* window = nullptr;
  // Names passed to the callback given to buildMenuBar(), in the order of the triggers.
  QStringList frameCalls;
  // Filled once in initTestCase() and only read afterwards.
  QList<Found> found;

private slots:
  void initTestCase() {
    // Comes before the bar is built, so that the disabled CgDDj checked later is down to its
    // unregistered form and not to a missing right.
    testing::grantEveryModule();
    // Only the forms that the tests open are registered. CgDinDan must stay out, because
    // formItemOpensItsRegisteredForm() relies on its item being disabled.
    registerStub(QStringLiteral("XSkaidan"));
    registerStub(QStringLiteral("Spminxi"));
    registerStub(QStringLiteral("Khxshzb"));
    registerStub(QStringLiteral("YSzanbo"));
    registerStub(QStringLiteral("JJgz"));
    registerStub(QStringLiteral("JJgx"));
    window = new QMainWindow;
    // The callback keeps a pointer to this object and merely notes the name, so triggering Teichu
    // here ends nothing.
    buildMenuBar(window->menuBar(), [this](const QString& name) { frameCalls << name; });
    // Each top entry must carry a menu, as walk() uses the pointer without a check.
    for (QAction* top : window->menuBar()->actions()) walk(top->menu(), top->text(), found);
  }
  void cleanupTestCase() {
    // Stub forms opened by the tests are left loaded until here. After the window is deleted the
    // actions in found are gone as well, so nothing may read them later.
    Forms::unloadAll();
    delete window;
  }

  // QtTest calls everyItemAsListed() once for each row added here. The values are streamed in the
  // order of the columns and must match their types.
  void everyItemAsListed_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("module");
    for (const Expected& e : expectedItems())
      QTest::newRow(e.name) << QString::fromUtf8(e.path) << QString::fromUtf8(e.caption) << QString::fromUtf8(e.shortcut)
                            << e.visible << QString::fromUtf8(e.form) << e.module;
  }
  void everyItemAsListed() {
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, visible);
    QFETCH(QString, form);
    QFETCH(int, module);
    // The row's tag is the item's name, so the name needs no column of its own.
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    QAction* a = menuAction(window, name);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    // This is the action's own flag, so it can be true although the window is never shown.
    QCOMPARE(a->isVisible(), visible);
    // Searched by pointer and not by name, which proves that the action menuAction() returned is
    // the very one hanging in the bar, under the expected path.
    const auto it = std::find_if(found.begin(), found.end(), [a](const Found& f) { return f.action == a; });
    QVERIFY(it != found.end());
    QCOMPARE(it->path, path);
    // Form and module are not read from the QAction but from the table entry of the same name, so
    // both the built bar and the table are covered.
    const MenuItem* item = menuItem(name);
    QVERIFY(item);
    QCOMPARE(item->form, form);
    QCOMPARE(item->module, module);
  }

  // Nothing more, nothing less, and in the listed order.
  void itemsComeInMenuOrder() {
    QStringList actual, expected;
    for (const Found& f : found) actual << f.action->objectName();
    for (const Expected& e : expectedItems()) expected << QString::fromUtf8(e.name);
    // The row-by-row test cannot notice an extra item or a swapped pair; comparing the two
    // complete name lists does.
    QCOMPARE(actual, expected);
  }

  // walk() leaves out separators and submenus, so neither the row test nor the order test sees
  // these names. They are looked up directly.
  void hiddenItemsAndSubmenusKeepTheirNames() {
    QVERIFY(!menuAction(window, QStringLiteral("ilhhfd"))->isVisible());
    QVERIFY(menuAction(window, QStringLiteral("ilhhfd"))->isSeparator());
    QCOMPARE(menuAction(window, QStringLiteral("jhMDI"))->text(), QStringLiteral("工具借出还入(&J)"));
    QCOMPARE(menuAction(window, QStringLiteral("Baobiao"))->text(), QStringLiteral("报表(&R)"));
  }

  void formItemOpensItsRegisteredForm() {
    QVERIFY(!menuAction(window, QStringLiteral("CgDDj"))->isEnabled());   // no such form yet
    QAction* a = menuAction(window, QStringLiteral("XKaidan"));
    QVERIFY(a->isEnabled());
    a->trigger();
    QWidget* first = Forms::find(QStringLiteral("XSkaidan"));
    QVERIFY(first && first->isVisible());
    // Minimised first, so that the second trigger has to restore the window as well as find it
    // again.
    first->showMinimized();
    a->trigger();
    QCOMPARE(Forms::find(QStringLiteral("XSkaidan")), first);   // shown again, not a second one
    QVERIFY(!first->isMinimized());
  }

  void frameItemsGoToTheMainWindow() {
    // The bar and its callback are shared by the tests, so names left by earlier triggers are
    // dropped first.
    frameCalls.clear();
    // BaobiaoZX carries module 24 and still goes to the callback: the empty form name sends an
    // item to the frame, not a module of -1.
    for (const char* n : {"Teichu", "BaobiaoZX", "Fenge", "ban"}) menuAction(window, QString::fromLatin1(n))->trigger();
    QCOMPARE(frameCalls, (QStringList{"Teichu", "BaobiaoZX", "Fenge", "ban"}));
  }

  void reportItemShowsProgressWhileLoading_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("progress");
    QTest::newRow("customer summary") << "khxshzb1" << "Khxshzb" << "正在汇总:客户销售汇总数据,请稍后...";
    // This item's text has the full-width colon ： where the other two rows have the plain one. The
    // texts are compared character by character, so they must not be evened out.
    QTest::newRow("full-width colon") << "spxsmxb1" << "Spminxi" << "正在汇总：商品销售明细数据,请稍后...";
    // The progress text spells 账 where the item's caption has 帐; both are expected exactly as
    // written.
    QTest::newRow("without focus") << "YS_" << "YSzanbo" << "正在汇总:应收账薄,请稍后...";
  }
  void reportItemShowsProgressWhileLoading() {
    QFETCH(QString, name);
    QFETCH(QString, form);
    QFETCH(QString, progress);
    QStringList shown;
    // The sink writes to a local list by reference, so it must not outlive this function.
    status::setSink([&shown](const QString& t) { shown << t; });
    menuAction(window, name)->trigger();
    // Removed straight after the trigger and ahead of the checks, because a failing QVERIFY or
    // QCOMPARE returns at once and would leave the sink pointing at a dead list.
    status::setSink(nullptr);
    auto* f = dynamic_cast<StubForm*>(Forms::find(form));
    QVERIFY(f);
    // Proves the order: the progress text was already set when the form began to load.
    QCOMPARE(f->statusAtLoad, progress);
    // Only the last two texts count, so anything reported before them does not matter.
    QCOMPARE(shown.mid(shown.size() - 2), (QStringList{progress, "完成"}));
    QCOMPARE(status::text(), QStringLiteral("完成"));
  }

  // Each item reopens its list and hands it the item's kind of work.
  void payItemsReopenTheListInTheirKind() {
    menuAction(window, QStringLiteral("Jjgz11"))->trigger();
    auto* piece = dynamic_cast<StubForm*>(Forms::find(QStringLiteral("JJgz")));
    QVERIFY(piece);
    // Exactly one entry: the form was handed its kind once.
    QCOMPARE(piece->kinds, QList<PayKind>{PayKind::Piece});
    // The title is the item's caption without its mnemonic: 计件工种(&A) becomes 计件工种.
    QCOMPARE(piece->windowTitle(), QStringLiteral("计件工种"));

    menuAction(window, QStringLiteral("Jsgz12"))->trigger();
    auto* time = dynamic_cast<StubForm*>(Forms::find(QStringLiteral("JJgz")));
    // The pointer differs, so the list was opened anew and not switched over. From here on piece
    // is only compared and never followed, as that form may no longer exist; its own checks
    // therefore come before this trigger.
    QVERIFY(time && time != piece);
    QCOMPARE(time->kinds, QList<PayKind>{PayKind::Time});
    QCOMPARE(time->windowTitle(), QStringLiteral("计时工种"));

    // A different form with the same kind, showing that each item brings its own form name, kind
    // and title.
    menuAction(window, QStringLiteral("Jsgx12"))->trigger();
    auto* rate = dynamic_cast<StubForm*>(Forms::find(QStringLiteral("JJgx")));
    QVERIFY(rate);
    QCOMPARE(rate->kinds, QList<PayKind>{PayKind::Time});
    QCOMPARE(rate->windowTitle(), QStringLiteral("计时工序"));
  }
};

QTEST_MAIN(MenuTableTest)
#include "MenuTableTest.moc"
