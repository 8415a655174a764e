/*
 * Builds the main window's menu from one table of rows and runs what a chosen row stands for. Rows
 * are written in a compact form, turned once into a constant list of MenuItem, and that list is
 * read both when the bar is filled and when ModuleRights switches items on or off. A chosen form
 * item goes through openMenuItem, which checks the right and then picks a progress run, a payroll
 * reopen or a plain showForm; a frame item goes to the callback given to buildMenuBar. Rows are
 * tied to menus and actions by caption and name strings, and a submenu's row has to come before
 * the rows placed in it.
 */
#include "shell/MenuTable.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "widgets/form/Forms.h"
#include "core/Protocols.h"
#include "core/StatusPanel.h"
#include "shell/ModuleRights.h"
#include "widgets/form/FormNames.h"

namespace {

using O = MenuOpen;

// These captions are also keys: each row carries one as its top, menuTops() uses the same
// constants, and buildMenuBar joins the two by equal text. A caption typed separately in one place
// would leave its rows without a menu, and they would be skipped silently.
const QString kFile = QStringLiteral("文件(&F)");
const QString kData = QStringLiteral("资料(&Z)");
const QString kTrade = QStringLiteral("进存销货管理(&J)");
const QString kProduction = QStringLiteral("生产管理(&S)");
const QString kPayroll = QStringLiteral("综合工资管理(&G)");
const QString kReports = QStringLiteral("报表(&R)");
const QString kWindow = QStringLiteral("窗口(&W)");
const QString kHelp = QStringLiteral("帮助(&H)");

// One row as the table below writes it; the top menu is set per block.
struct Row {
  // Holds the submenu's name, not its caption; an empty string puts the row directly in the top
  // menu.
  const char* parent;
  const char* caption;
  const char* name;
  MenuOpen how;
  const char* form;
  int module;
  const char* shortcut;
  // Serves two purposes by kind of row: the status bar text of a report, or the window title of a
  // payroll list.
  const char* text;
  bool visible;
  // The default lets the other helpers leave the kind out; payMode is the one that passes it.
  PayKind payKind = PayKind::Piece;
};

// The last two arguments are both plain strings, so a submenu row without a shortcut must still
// pass "" first. The row ggjcMDI ends in "", "jhMDI"; without the "" its parent would be read as a
// key sequence.
Row form(const char* name, const char* caption, const char* formName, MenuOpen how, int module,
         const char* shortcut = "", const char* parent = "") {
  return {parent, caption, name, how, formName, module, shortcut, "", true};
}
// Takes the progress text before the shortcut and the parent, an order unlike that of Row, so the
// three strings at the end are easy to swap without a compile error.
Row report(const char* name, const char* caption, const char* formName, MenuOpen how, int module, const char* progress,
           const char* shortcut = "", const char* parent = "") {
  return {parent, caption, name, how, formName, module, shortcut, progress, true};
}
Row payMode(const char* name, const char* caption, const char* formName, MenuOpen how, int module, const char* title,
           PayKind kind) {
  return {"", caption, name, how, formName, module, "", title, true, kind};
}
// With no form, opensForm() is false and openMenuItem does nothing for such a row. Its module
// still matters: applyMenuRights uses it to switch the action off.
Row frame(const char* name, const char* caption, int module, const char* shortcut = "") {
  return {"", caption, name, O::Frame, "", module, shortcut, "", true};
}
// The module given here also covers rows inside that have -1 themselves, since the rights code
// climbs from an item to its parent until it finds a number.
Row submenu(const char* name, const char* caption, int module, const char* parent = "") {
  return {parent, caption, name, O::Submenu, "", module, "", "", true};
}
// Separators are named too, because every action gets its row's name; module -1 keeps the rights
// code from touching them.
Row separator(const char* name, const char* parent = "") { return {parent, "-", name, O::Separator, "", -1, "", "", true}; }

QList<MenuItem> buildTable() {
  QList<MenuItem> items;
  // Appends in call order, and that order becomes the menu order, so both the blocks and the rows
  // within them must stay in display sequence.
  auto add = [&items](const QString& top, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
      // The values follow the member order of MenuItem, which differs from that of Row. Most are
      // strings, so two exchanged lines would still compile and put text in the wrong field.
      MenuItem m{top,
                 QString::fromUtf8(r.caption),
                 QString::fromUtf8(r.name),
                 QString::fromUtf8(r.shortcut),
                 r.visible,
                 QString::fromUtf8(r.form),
                 r.module,
                 QString::fromUtf8(r.parent),
                 r.how,
                 QString::fromUtf8(r.text),
                 r.payKind};
      items << m;
    }
  };

  add(kFile, {
                 frame("Beifen", "备 份(&B)", 46),
                 frame("Huifu", "恢 复(&R)", 47),
                 separator("jhhf"),
                 form("Souquan", "管理员授权(&P)", "Asouquan", O::ShowOnly, 48),
                 form("setP", "更改密码(&K)", "Editpw", O::Show, 49),
                 frame("SetChao", "更换操作员(&G)", 50),
                 separator("rtyhfdxx"),
                 form("YeWuS", "业务查找", "YewuDH", O::Show, 23, "Ctrl+F"),
                 separator("dfd"),
                 frame("Teichu", "退 出(&Q)", -1, "Ctrl+Q"),
             });

  // The two rows under jhMDI have module -1 and so take 88 from it: revoking 88 disables the
  // submenu's action, and mayUseMenuItem refuses both rows as well.
  add(kData, {
                 form("KeHuZL", "客户资料(&K)", "KeHuziliao", O::Show, 0),
                 form("GonYinShan", "供应商资料(&V)", "Gysziliao", O::Show, 1),
                 separator("gffd"),
                 form("CanKUzl", "仓库资料(&C)", "lorvan_ziliao", O::Show, 2),
                 form("HPLeibie_", "货品类别(&B)", "HPleibie", O::ShowFocus, 3),
                 form("danwei_", "常用计量单位(&D)", "CYdanwei", O::ShowFocus, 4),
                 form("HpJiChu", "货品基础资料(&Z)", "kuchun_ziliao", O::Show, 5),
                 form("FenCanKC", "分仓库存信息(&F)", "FCkuchun", O::Show, 6),
                 separator("trr5"),
                 form("dqzll", "地区资料(&Q)", "DiQuzl", O::Show, 7),
                 separator("vbfrrs"),
                 form("Bmzl1", "部门资料(&M)", "YgbmD", O::Show, 10),
                 form("Yglb1", "员工类别(&L)", "YglbD", O::ShowFocus, 11),
                 form("Ygzl1", "员工资料(&Y)", "YgzlD", O::Show, 12),
                 separator("rtfdfdd"),
                 submenu("jhMDI", "工具借出还入(&J)", 88),
                 form("ggjcMDI", "借出(&J)", "GonguJC", O::Show, -1, "", "jhMDI"),
                 form("gghlMDI", "还入(&H)", "GonguHL", O::Show, -1, "", "jhMDI"),
                 separator("gdlsesew"),
                 form("gxdyMDI", "工序定义(&D)", "Gonxudy", O::ShowFocus, 9),
             });

  add(kTrade, {
                  form("CgDDj", "采购订单(&K)", "CgDinDan", O::Show, 73),
                  form("Chaigou", "采购进货(&J)", "shouhuo", O::Show, 13),
                  form("TuihuoC", "采购退货(&T)", "tuihuo", O::Show, 14),
                  form("fukuandan", "采购付款(&S)", "FuKuan", O::Show, 15),
                  separator("Xiaoshou"),
                  form("XsDd88", "销售订单(&D)", "XsDD", O::Show, 84),
                  form("XKaidan", "销售开单(&K)", "XSkaidan", O::Show, 16, "F4"),
                  form("XTuihuo", "销售退货(&T)", "XSth", O::Show, 17),
                  form("Xfukuan", "销售付款(&S)", "XSsoukuan", O::Show, 18),
                  form("Xxiaos", "现款销售(&X)", "XKXS", O::Show, 19),
                  separator("CanKU"),
                  form("LinliaoC", "领料(&L)", "linliao", O::Show, 20),
                  form("TeiLiao", "退料(&Q)", "tuiliao", O::Show, 21),
                  form("Cdiaobo", "仓库调拔(&B)", "CKdiaobo", O::Show, 22),
                  form("KCPD1", "库存盘点", "CcPandian", O::Show, 51),
                  form("CPJC1", "产品进仓(&G)", "ChanPinJC", O::Show, 52),
                  separator("e4r54322"),
                  form("Bjd55", "报价单(&S)", "BaojiaD", O::Show, 85),
              });

  // Scll1 and Sctl1 open the same forms as LinliaoC and TeiLiao in the trade menu and share their
  // modules 20 and 21, so revoking 20 switches off both linliao items at once.
  add(kProduction, {
                       form("Scjh1", "生产计划", "SenchanJH", O::Show, 55, "F2"),
                       form("Yljh1", "用料计划(&Y)", "SCYLjh", O::Show, 66),
                       form("Scqhd1", "缺货单(&Q)", "SCQHdan", O::Show, 65),
                       separator("urtddgfd"),
                       form("Scll1", "生产领料(&L)", "linliao", O::Show, 20),
                       form("Sctl1", "生产退料(&T)", "tuiliao", O::Show, 21),
                       separator("bvgfdds"),
                       form("Scjd1", "生产进度(&S)", "SCJd", O::Show, 64, "Ctrl+J"),
                       form("Scwgcp1", "完工产品单(&W)", "SCcpwgD", O::Show, 63),
                       separator("ljjohg"),
                       form("Scylde1", "生产用料定额(&D)", "YLde", O::Show, 62),
                   });

  // The first four rows share two forms. JJgz is opened by Jjgz11 for piece work under module 83
  // and by Jsgz12 for time work under module 78, so the kind has to travel with the row.
  add(kPayroll, {
                    payMode("Jjgz11", "计件工种(&A)", "JJgz", O::PayJobType, 83, "计件工种", PayKind::Piece),
                    payMode("Jjgx11", "计件工序(&D)", "JJgx", O::PayRate, 81, "计件工序", PayKind::Piece),
                    payMode("Jsgz12", "计时工种(&E)", "JJgz", O::PayJobType, 78, "计时工种", PayKind::Time),
                    payMode("Jsgx12", "计时工序(&R)", "JJgx", O::PayRate, 76, "计时工序", PayKind::Time),
                    separator("bvxnewi"),
                    form("Jsgzll1", "计时工资录入(&S)", "JishiGz", O::Show, 80),
                    form("Jjgzll1", "计件工资录入(&F)", "JiJianGz", O::Show, 82),
                    form("Qtgzll1", "其它工资录入(&T)", "Jqitagz", O::Show, 79),
                    form("Gzgl1", "工资管理(&G)", "JGzGL", O::Show, 77),
                    separator("glwoiew"),
                    form("Gzxmdy1", "工资项目定义(&R)", "Gxmde", O::Show, 75),
                });

  // The parent argument decides the placement, not the neighbouring rows: kcbjbb follows the rows
  // of JCBB1 but names no parent, so it lands directly in the top menu. Submenus nest the same
  // way, as CPJCHZB1 sits in JCBB1 and must come after it. A form opened from two menus has a
  // module for each row: SCJd counts under 64 for Scjd1 and under 58 for cpjdbb1, and either one
  // satisfies mayUseForm.
  add(kReports,
      {
          frame("BaobiaoZX", "信息中心", 24, "F6"),
          separator("uyes"),
          report("YS_", "应收帐薄", "YSzanbo", O::ReportNoFocus, 25, "正在汇总:应收账薄,请稍后...", "F8"),
          report("yfzb", "应付帐薄", "YFzanbo", O::ReportNoFocus, 26, "正在汇总:应付账薄,请稍后...", "F7"),
          separator("hgfcxvh"),
          submenu("XShzbb", "销售报表(&S)", -1),
          report("khxshzb1", "客户销售汇总表(&S)", "Khxshzb", O::Report, 27, "正在汇总:客户销售汇总数据,请稍后...", "",
                 "XShzbb"),
          report("khxsmxb1", "客户销售明细表(&X)", "Khxsminxi", O::Report, 28, "正在汇总:客户销售明细数据,请稍后...", "",
                 "XShzbb"),
          separator("shfkfcxcx", "XShzbb"),
          report("spxshzb1", "商品销售汇总表(&D)", "Spxshzb", O::Report, 29, "正在汇总:商品销售汇总数据,请稍后...", "",
                 "XShzbb"),
          // This one is written with a full-width colon.
          report("spxsmxb1", "商品销售明细表(&E)", "Spminxi", O::Report, 30, "正在汇总：商品销售明细数据,请稍后...", "",
                 "XShzbb"),
          separator("poigyds", "XShzbb"),
          report("Ckxshzb1", "业务员销售汇总表(&C)", "CKxshzbb", O::Report, 32, "正在汇总:仓库销售汇总数据,请稍后...", "",
                 "XShzbb"),
          report("Ckxsmxb1", "业务员销售明细表(&F)", "Ckminxibb", O::Report, 31, "正在汇总:仓库销售明细数据,请稍后...",
                 "", "XShzbb"),
          submenu("Cghzbb", "采购报表(&C)", -1),
          report("Gysghhzb1", "供应商供货汇总表(&G)", "Gysghhzb", O::Report, 33, "正在汇总:供应商供货汇总数据,请稍后...",
                 "", "Cghzbb"),
          report("Gysghmxb1", "供应商供货明细表(&F)", "Gysminxib", O::Report, 34, "正在汇总:供应商销售明细数据,请稍后...",
                 "", "Cghzbb"),
          separator("ttrqxn", "Cghzbb"),
          report("Spcghzb1", "商品采购汇总表(&C)", "Spcghzb", O::Report, 35, "正在汇总:商品采购汇总数据,请稍后...", "",
                 "Cghzbb"),
          report("Spcgmxb1", "商品采购明细表(&S)", "Spcgminxi", O::Report, 36, "正在汇总:商品采购明细数据,请稍后...", "",
                 "Cghzbb"),
          separator("ggxzdt"),
          submenu("JCBB1", "仓库管理报表(&A)", -1),
          submenu("CPJCHZB1", "账面库存(&C)", -1, "JCBB1"),
          form("yclyjMDI", "原材料库存月报表(&Y)", "YclHz", O::ShowNormal, 54, "", "CPJCHZB1"),
          form("ccpyjMDI", "产成品收支月报表(&C)", "CcpszHz", O::ShowNormal, 53, "", "CPJCHZB1"),
          form("yxhzMDI", "外协加工汇总表(&X)", "WxjgHz", O::ShowNormal, 90, "", "CPJCHZB1"),
          form("fzyjMDI", "辅助材料收支月报表(&F)", "Fuliaohz", O::ShowNormal, 91, "", "CPJCHZB1"),
          separator("sdsxfgs", "JCBB1"),
          form("lkhzMDI", "入库明细-汇总表(&L)", "CPjchzb", O::Show, 70, "", "JCBB1"),
          separator("sse134", "JCBB1"),
          form("llhzbb11", "领料明细-汇总报表(&S)", "LLhzB", O::Show, 71, "", "JCBB1"),
          separator("ssdhg65437", "JCBB1"),
          form("tlhzbb11", "退料明细-汇总报表(&T)", "TLhzBB", O::Show, 69, "", "JCBB1"),
          separator("ssjfkt942", "JCBB1"),
          form("ckdbmxbb11", "仓库调拔明细-汇总报表(&D)", "DbmxB", O::Show, 72, "", "JCBB1"),
          separator("lfa0764", "JCBB1"),
          form("kcpdmxbb", "库存盘点明细-汇总报表(&Q)", "PdmxB", O::Show, 67, "", "JCBB1"),
          form("kcbjbb", "库存报警报表(&B)", "KcBaoJin", O::Show, 74),
          separator("tdr343"),
          submenu("scglbb1", "生产管理报表", -1),
          form("Scjhhzb1", "生产计划汇总报表(&C)", "Scjhhz", O::Show, 61, "", "scglbb1"),
          form("Scjhmxb1", "生产计划明细报表(&F)", "Scjhminxi", O::Show, 60, "", "scglbb1"),
          separator("fdfd4365", "scglbb1"),
          form("yljhhzb", "用料计划汇总报表(&Y)", "Scyljhhz", O::Show, 59, "", "scglbb1"),
          separator("sllaa164", "scglbb1"),
          form("cpjdbb1", "产品进度报表(&D)", "SCJd", O::Show, 58, "", "scglbb1"),
          separator("sahg6879", "scglbb1"),
          form("cpwghzbb1", "产品完工汇总报表(&W)", "Cpwghzbb", O::Show, 57, "", "scglbb1"),
          form("cpwgmxbb1", "产品完工明细报表(&Q)", "Cpwgminxi", O::Show, 56, "", "scglbb1"),
          separator("CXCXDDEW"),
          submenu("dfssa", "流水帐(&E)", -1),
          report("YSLS_", "客户流水帐", "YSliusui", O::ReportNoFocus, 37, "正在汇总:客户流水数据,请稍后...", "F9", "dfssa"),
          report("yfls", "供应商流水帐", "YFliusui1", O::Report, 38, "正在汇总:供应商流水数据,请稍后...", "F11", "dfssa"),
          separator("awaseed"),
          submenu("ccbb", "库存报表(&C)", -1),
          report("HPccbb", "库存报表(&C)", "kuchun_ziliao", O::Report, 39, "正在汇总:库存数据,请稍后...", "", "ccbb"),
          report("HPfcccbb", "分仓库存报表(&F)", "FCkuchun", O::Report, 40, "正在汇总:分仓库存数据,请稍后...", "", "ccbb"),
          separator("fdhgdfd"),
          report("CQYSK", "超期应收款汇总表(&Q)", "ChaoqiYS", O::Report, 42, "正在汇总:超期应收款数据,请稍后..."),
          separator("nbvxvxx"),
          form("Khdanan", "客户档案(&K)", "KeHuziliao", O::Show, 43),
          form("Gysdanan", "供应商档案(&G)", "Gysziliao", O::Show, 44),
          form("Ygdanan", "员工基本档案(&W)", "YgzlD", O::Show, 45),
      });

  // setNavigationItems finds XDaohan and Cdaohan by these exact names, so renaming either row
  // means changing it there too. Module -1 leaves their enabled state to that function alone.
  add(kWindow, {
                   frame("XDaohan", "显示导航", -1, "F5"),
                   frame("Cdaohan", "关闭导航(&D)", -1),
                   separator("Xx"),
                   frame("Xiao", "全部最小化", -1, "F12"),
                   separator("xxxx"),
                   frame("Fenge", "风格切换(&F)", -1),
               });

  // The helpers always make visible rows, so the two hidden ones are built first and changed
  // before being added. They still become actions that can be found by name, and the rights code
  // still sees the AllGY row.
  Row hiddenSeparator = separator("ilhhfd");
  hiddenSeparator.visible = false;
  Row about = form("Gyyy", "关于....", "AllGY", O::ShowOnly, -1);
  about.visible = false;
  add(kHelp, {
                 frame("ban", "帮助文件", -1, "Ctrl+H"),
                 separator("gfd"),
                 frame("Lianxi", "与我联系(&E)", -1),
                 frame("FuWu", "技术服务网站(&F)", -1),
                 hiddenSeparator,
                 about,
             });
  return items;
}

// Gives nullptr for a form that stands as its own window or has no parent; the callers then act on
// the form itself. The argument must not be null.
QMdiSubWindow* subWindowOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

void restoreNormal(QWidget* w) {
  // Inside an MDI area the surrounding subwindow holds the minimized or maximized state, so
  // restoring the inner widget alone would not bring it back.
  if (QMdiSubWindow* sub = subWindowOf(w))
    sub->showNormal();
  else
    w->showNormal();
  // Showing a parent does not reveal a child that was hidden explicitly, so the form is shown in
  // its own right.
  w->show();
}

// Works on the subwindow when there is one and on the form otherwise. It never calls showNormal,
// so a minimized window stays minimized unless restoreNormal ran before.
void giveFocus(QWidget* w) {
  QWidget* frame = w;
  if (QMdiSubWindow* sub = subWindowOf(w)) {
    frame = sub;
    sub->show();
    // The area keeps its own notion of the active subwindow, apart from the window activation
    // below; a subwindow outside an area has none to tell.
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  }
  w->show();
  frame->raise();
  frame->activateWindow();
}

void showOnly(QWidget* w) {
  if (QMdiSubWindow* sub = subWindowOf(w)) sub->show();
  w->show();
}

}  // namespace

// Checks no rights and shows no progress text; both belong to openMenuItem, so a caller coming
// from elsewhere must do its own check. When the load gives nullptr, nothing is shown.
QWidget* showForm(const QString& formName, MenuOpen how) {
  QWidget* w = Forms::load(formName);
  if (!w) return nullptr;
  switch (how) {
    // Restoring comes before focusing, so a minimized form is back at normal size when it becomes
    // active. Report is treated as Show here because its status text is already handled around
    // this call.
    case O::Show:
    case O::Report:
    case O::PayJobType:
    case O::PayRate:
      restoreNormal(w);
      giveFocus(w);
      break;
    case O::ShowNormal:
    case O::ReportNoFocus:
      restoreNormal(w);
      break;
    case O::ShowFocus:
      giveFocus(w);
      break;
    // Takes ShowOnly, and any kind that names no way of showing a form.
    default:
      showOnly(w);
      break;
  }
  return w;
}

namespace {

// A payroll list of either kind closes (with its dialog) and opens afresh for the item's kind.
void openInKind(const MenuItem& item) {
  // Unloading first makes the list start over, so nothing chosen for piece work carries into time
  // work when both rows use the same form.
  Forms::unload(item.form);
  if (item.how == O::PayRate) Forms::unload(FormName::JJgxEdit);
  // The kind is set while the form is loaded but before showForm displays it. If the load fails or
  // the form is not a PayrollKindList, the cast gives nullptr and this step is skipped.
  if (auto* list = dynamic_cast<PayrollKindList*>(Forms::load(item.form))) list->openKind(item.payKind);
  // The title comes last so that it replaces whatever loading or openKind put there; it is what
  // tells the two kinds apart on one form.
  if (QWidget* w = showForm(item.form, item.how)) w->setWindowTitle(item.text);
}

}  // namespace

const QList<MenuTop>& menuTops() {
  // The names become object names of both the menu and its action, so menuAction can find a top
  // menu like any item.
  static const QList<MenuTop> tops{
      {kFile, QStringLiteral("Wenjian")},  {kData, QStringLiteral("Ziliao")},
      {kTrade, QStringLiteral("Jinhuo")},  {kProduction, QStringLiteral("Scgl1")},
      {kPayroll, QStringLiteral("zhgzgl")}, {kReports, QStringLiteral("Baobiao")},
      {kWindow, QStringLiteral("ChuanKou")}, {kHelp, QStringLiteral("BanZu")},
  };
  return tops;
}

const QList<MenuItem>& menuItems() {
  // Built on the first call and constant from then on, which is why the pointers handed out by
  // menuItem stay valid while the program runs.
  static const QList<MenuItem> items = buildTable();
  return items;
}

// A linear, case-sensitive search that returns the first match, so names must be unique across all
// menus, separators included.
const MenuItem* menuItem(const QString& name) {
  for (const MenuItem& m : menuItems())
    if (m.name == name) return &m;
  return nullptr;
}

// The right is looked up by item.name through the table, not from item.module, so a row that
// inherits its submenu's module is judged correctly. On refusal the user is told and no form is
// loaded.
void openMenuItem(const MenuItem& item) {
  // The item's enabled state is not the only guard: whatever runs it, the right is checked again.
  if (item.opensForm() && !rights::mayUseMenuItem(item.name)) {
    rights::tellNoRight();
    return;
  }
  switch (item.how) {
    case O::Report:
    case O::ReportNoFocus:
      // The text is up before the form loads, so a form that rebuilds while loading runs under it;
      // a rebuild that fails there leaves it unfinished.
      status::run(item.text, [&item] {
        showForm(item.form, item.how);
        return true;
      });
      break;
    case O::PayJobType:
    case O::PayRate:
      openInKind(item);
      break;
    // Nothing to run: frame items reach the main window through frameAction, and the other two
    // only shape the menu.
    case O::Frame:
    case O::Submenu:
    case O::Separator:
      break;
    default:
      showForm(item.form, item.how);
      break;
  }
}

// Works in two passes: the top menus first, then the rows, each hung into a menu that already
// exists. It clears nothing, so the bar should come in empty; a second call would append every
// menu again under the same names.
void buildMenuBar(QMenuBar* bar, const std::function<void(const QString& name)>& frameAction) {
  QHash<QString, QMenu*> menus;   // by top caption and by submenu name
  for (const MenuTop& t : menuTops()) {
    // QMenuBar::addMenu takes no ownership, so the bar is given as parent here to delete the menu
    // with it.
    auto* menu = new QMenu(t.caption, bar);
    menu->setObjectName(t.name);
    // A QMenu and its menuAction are separate objects, and lookups by name search for QAction, so
    // the action needs the name as well.
    menu->menuAction()->setObjectName(t.name);
    bar->addMenu(menu);
    menus.insert(t.caption, menu);
  }
  for (const MenuItem& item : menuItems()) {
    // For yclyjMDI the key is "CPJCHZB1", for a row without a parent it is the top caption. A
    // parent whose row has not come yet gives nullptr and the row is left out.
    QMenu* menu = menus.value(item.parent.isEmpty() ? item.top : item.parent);
    if (!menu) continue;
    QAction* action = nullptr;
    switch (item.how) {
      case O::Separator:
        action = menu->addSeparator();
        break;
      case O::Submenu: {
        auto* sub = new QMenu(item.caption, menu);
        sub->setObjectName(item.name);
        menu->addMenu(sub);
        // From here on, later rows can name this submenu as their parent.
        menus.insert(item.name, sub);
        action = sub->menuAction();
        break;
      }
      case O::Frame:
        action = menu->addAction(item.caption);
        // The callback and the name are captured by value because the click comes long after this
        // function and its loop have ended. With the action as context, the connection goes when
        // the action does.
        QObject::connect(action, &QAction::triggered, action, [frameAction, name = item.name] {
          // Calling an empty std::function would throw, so a missing callback makes the item do
          // nothing.
          if (frameAction) frameAction(name);
        });
        break;
      default:
        action = menu->addAction(item.caption);
        // Has to be set before the rights are applied: revoking marks only actions that are
        // enabled, and granting re-enables only marked ones. An unregistered form's item therefore
        // stays off even when its module is granted later.
        action->setEnabled(Forms::isRegistered(item.form));
        QObject::connect(action, &QAction::triggered, action, [item] { openMenuItem(item); });
        break;
    }
    action->setObjectName(item.name);
    action->setVisible(item.visible);
    // Each key should stand in one row only, since Qt treats a key shared by two enabled actions
    // as ambiguous and triggers neither.
    if (!item.shortcut.isEmpty()) action->setShortcut(QKeySequence(item.shortcut));
  }
  // A menu built anew answers to the rights of the user logged in, not to the state it is built in.
  rights::applyMenuRights(bar);
}

// Searches all descendants, so the menu bar itself serves as well as the main window;
// applyMenuRights relies on that when buildMenuBar passes the bar. A null window gives nullptr,
// which callers must expect.
QAction* menuAction(QWidget* mainWindow, const QString& name) {
  return mainWindow ? mainWindow->findChild<QAction*>(name) : nullptr;
}

// Must be called whenever the panel appears or goes, so that one of the two items is always
// enabled. With the panel shown, XDaohan is disabled and its F5 shortcut does not fire. Before the
// menu exists the lookups give nullptr and nothing happens.
void setNavigationItems(QWidget* mainWindow, bool panelShown) {
  if (QAction* a = menuAction(mainWindow, QStringLiteral("XDaohan"))) a->setEnabled(!panelShown);
  if (QAction* a = menuAction(mainWindow, QStringLiteral("Cdaohan"))) a->setEnabled(panelShown);
}
