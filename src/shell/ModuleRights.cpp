#include "shell/ModuleRights.h"

#include <QAction>
#include <QHash>
#include <QSqlQuery>
#include <QWidget>

#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"
#include "shell/MenuTable.h"
#include "shell/daohan.h"
#include "widgets/form/FormNames.h"

namespace rights {

namespace {

const QHash<int, ModuleControls>& table() {
  static const QHash<int, ModuleControls> t{
      {0, {{"I"}, {}}},
      {1, {{"Image12"}, {}}},
      {2, {{"Image9"}, {}}},   // the goods tile, though the module is named after warehouses
      {3, {{"Image7"}, {}}},
      {6, {{"Image8"}, {}}},
      {7, {{"Image11"}, {}}},
      {12, {{"Image27(2)"}, {}}},
      {13, {{"Cg(0)"}, {}}},
      {14, {{"Cg(1)"}, {}}},
      {15, {{"Cg(2)"}, {}}},
      {16, {{"XSk(3)"}, {}}},
      {17, {{"XSk(1)"}, {}}},
      {18, {{"XSk(0)"}, {}}},
      {19, {{"XSk(2)"}, {}}},
      {20, {{"Image22", "Image2"}, {}}},
      {21, {{"Image23", "Image3"}, {}}},
      {22, {{"Image4"}, {}}},
      {23, {{"Image10"}, {}}},
      {24, {{"Label6"}, {}}},
      {25, {{"Image27(21)"}, {}}},
      {26, {{"Image27(16)"}, {}}},
      {27, {{"Image27(20)"}, {}}},
      {29, {{"Image27(19)"}, {}}},
      {33, {{"Image27(18)"}, {}}},
      {35, {{"Image27(14)"}, {}}},
      {37, {{"Image27(22)"}, {}}},
      {38, {{"Image27(17)"}, {}}},
      {51, {{"Image6"}, {}}},
      {52, {{"Image5"}, {}}},
      {55, {{"Image19"}, {}}},
      {57, {{"Image27(23)"}, {}}},
      {61, {{"Image27(24)"}, {}}},
      {62, {{"Image18"}, {}}},
      {63, {{"Image24"}, {}}},
      {64, {{"Image25", "Image27(27)"}, {}}},
      {65, {{"Image21", "Image27(25)"}, {}}},
      {66, {{"Image20"}, {}}},
      {73, {{"Cg(3)"}, {}}},
      {75, {{"Image27(4)"}, {}}},
      {76, {{"Image27(12)"}, {}}},
      {77, {{"Image27(8)"}, {}}},
      {78, {{"Image27(10)"}, {}}},
      {79, {{"Image27(1)"}, {}}},
      {80, {{"Image27(0)"}, {}}},
      {81, {{"Image27(11)"}, {}}},
      {82, {{"Image27(9)"}, {}}},
      {83, {{"Image27(3)"}, {}}},
      {84, {{"Cg(4)"}, {}}},
      {85, {{"Image27(29)"}, {}}},
      {86, {{}, {"Label3"}}},     // "发布"
      {87, {{}, {"Command2"}}},   // "终止用户"
      {92, {{}, {"Label4"}}},     // "短消息"
  };
  return t;
}

const char* const kRevoked = "revokedByRights";

bool known(int module) { return module >= 0 && module < kModuleCount; }

// Granting gives back what revoking took; an item the main window keeps off for its own reasons
// (a form that is not part of the program) stays off.
void switchAction(QAction* a, bool on) {
  if (!a) return;
  if (!on && a->isEnabled()) {
    a->setProperty(kRevoked, true);
    a->setEnabled(false);
  } else if (on && a->property(kRevoked).toBool()) {
    a->setProperty(kRevoked, false);
    a->setEnabled(true);
  }
}

void switchModule(int module, bool on) {
  if (!known(module)) return;
  if (on)
    app::session().modules.insert(module);
  else
    app::session().modules.remove(module);

  QWidget* main = Forms::mainWindow();
  for (const MenuItem& item : menuItems())
    if (item.module == module) switchAction(menuAction(main, item.name), on);
  const ModuleControls c = moduleControls(module);
  if (auto* panel = Forms::loaded<daohan>())
    for (const QString& name : c.panel) panel->setControlAllowed(name, on);
  if (QWidget* centre = Forms::find(FormName::Gsxxzx))
    for (const QString& name : c.centre)
      if (QWidget* w = centre->findChild<QWidget*>(name)) w->setVisible(on);
}

QSet<int> everyModule() {
  QSet<int> all;
  for (int m = 0; m < kModuleCount; ++m) all.insert(m);
  return all;
}

}  // namespace

ModuleControls moduleControls(int module) { return table().value(module); }

void GrantModule(int module) { switchModule(module, true); }

void RevokeModule(int module) { switchModule(module, false); }

namespace {

// Without the stored rights the user gets no module rather than every one.
bool failClosed(const QString& reason) {
  for (int m = 0; m < kModuleCount; ++m) RevokeModule(m);
  ui::msgBox(QStringLiteral("读取用户权限失败：%1\n本次登录的所有功能模块已关闭，请与管理员联系。").arg(reason),
             QStringLiteral("登录提示"));
  return false;
}

}  // namespace

bool LoadRights(db::Connection& business, const QString& userName) {
  QList<QPair<int, bool>> rows;
  try {
    // ID order, so that of two rows for one module the later one decides on every engine
    QSqlQuery q = business.select(QStringLiteral("select Bh, zhi from ksjc where rtrim(yonhu) = rtrim(?) order by ID"),
                                  {userName});
    while (q.next()) {
      if (q.value(0).isNull()) continue;   // a row without a module number switches nothing
      bool ok = false;
      const int module = q.value(0).toInt(&ok);
      if (!ok) continue;
      rows.append({module, !q.value(1).isNull() && q.value(1).toInt() == 1});
    }
  } catch (const db::DbError& e) {
    return failClosed(e.text);
  }
  for (const auto& [module, allowed] : rows) allowed ? GrantModule(module) : RevokeModule(module);
  return true;
}

void applyMenuRights(QWidget* menuOwner) {
  for (const MenuItem& item : menuItems())
    if (known(item.module)) switchAction(menuAction(menuOwner, item.name), hasModule(item.module));
}

void applyAtLogin(const QString& userName, int userId) {
  // The controls start switched on, and so does every module, whatever a window built before the
  // login took from the previous user's rights.
  app::session().modules = everyModule();
  for (int m = 0; m < kModuleCount; ++m) GrantModule(m);
  if (userId == 1) {
    for (int m = 0; m <= 87; ++m) GrantModule(m);
    return;
  }
  if (!app::session().hasBusiness()) {
    failClosed(QStringLiteral("未连接业务数据库"));
    return;
  }
  LoadRights(app::mainConnection(), userName);
}

bool hasModule(int module) { return app::session().modules.contains(module); }

namespace {

// The forms no menu item opens, and modules a form has besides its menu items'. `list`: a dialog
// shares the modules of the list it edits or searches (or of the window that alone opens it).
struct Owner {
  Access access;
  const char* list = "";
  QList<int> modules = {};
};

const QHash<QString, Owner>& owners() {
  static const QHash<QString, Owner> t{
      // the frame's own windows
      {QStringLiteral("ALogin"), {Access::Everyone}},
      {QStringLiteral("DuvaDe"), {Access::Everyone}},
      {QStringLiteral("daohan"), {Access::Everyone}},
      {QStringLiteral("Gsxxzx"), {Access::Everyone}},   // reading needs no right; its actions have modules
      {QStringLiteral("AllGY"), {Access::Everyone}},
      // the price analyses of the navigation panel, which no module governs
      {QStringLiteral("Khbaojia"), {Access::Everyone}},
      {QStringLiteral("Gysbaojia"), {Access::Everyone}},
      // pickers, choosers and find dialogs shared by windows of several modules
      {QStringLiteral("xianzehp"), {Access::Caller}},
      {QStringLiteral("Find_KC"), {Access::Caller}},
      {QStringLiteral("SellGx"), {Access::Caller}},
      {QStringLiteral("Seldd"), {Access::Caller}},
      {QStringLiteral("SelXsdd"), {Access::Caller}},
      {QStringLiteral("Selkaidan"), {Access::Caller}},
      {QStringLiteral("XSselkaidan"), {Access::Caller}},
      {QStringLiteral("TH_sel_dan"), {Access::Caller}},
      {QStringLiteral("XS_sel_dan"), {Access::Caller}},
      {QStringLiteral("SCxz"), {Access::Caller}},
      {QStringLiteral("Scylxz"), {Access::Caller}},
      // dialogs, by the list they edit
      {QStringLiteral("AddHP"), {Access::Modules, "kuchun_ziliao"}},
      {QStringLiteral("CydwE"), {Access::Modules, "CYdanwei"}},
      {QStringLiteral("DequEdit"), {Access::Modules, "DiQuzl"}},
      {QStringLiteral("GonxuEdit"), {Access::Modules, "Gonxudy"}},
      {QStringLiteral("HPlbEd"), {Access::Modules, "HPleibie"}},
      {QStringLiteral("lorvan_edit"), {Access::Modules, "lorvan_ziliao"}},
      {QStringLiteral("KeHuadd"), {Access::Modules, "KeHuziliao"}},
      {QStringLiteral("KeHuedit"), {Access::Modules, "KeHuziliao"}},
      {QStringLiteral("FindKehu"), {Access::Modules, "KeHuziliao"}},
      {QStringLiteral("gysaddnew"), {Access::Modules, "Gysziliao"}},
      {QStringLiteral("gysedit"), {Access::Modules, "Gysziliao"}},
      {QStringLiteral("GysFind"), {Access::Modules, "Gysziliao"}},
      {QStringLiteral("Ygedit"), {Access::Modules, "YgzlD"}},
      {QStringLiteral("Ygfind"), {Access::Modules, "YgzlD"}},
      {QStringLiteral("JJgxEdit"), {Access::Modules, "JJgx"}},
      {QStringLiteral("JJgzEdit"), {Access::Modules, "JJgz"}},
      {QStringLiteral("JJLLedit"), {Access::Modules, "JiJianGz"}},
      {QStringLiteral("JsLLedit"), {Access::Modules, "JishiGz"}},
      {QStringLiteral("JQtedit"), {Access::Modules, "Jqitagz"}},
      {QStringLiteral("gonguJH"), {Access::Modules, "GonguJC"}},
      {QStringLiteral("gonguZL"), {Access::Modules, "GonguJC"}},
      // detail ledgers opened from their book
      {QStringLiteral("YFliusui"), {Access::Modules, "YFzanbo"}},
      {QStringLiteral("YSminxi"), {Access::Modules, "YSzanbo"}},
      // sales and purchase details opened from their summary
      {QStringLiteral("Khxsmxbb"), {Access::Modules, "Khxshzb"}},
      {QStringLiteral("Ckxsmxbb"), {Access::Modules, "CKxshzbb"}},
      {QStringLiteral("Spxsmxb"), {Access::Modules, "Spxshzb"}},
      {QStringLiteral("Gysghmxb"), {Access::Modules, "Gysghhzb"}},
      {QStringLiteral("Spcgmxbb"), {Access::Modules, "Spcghzb"}},
      // the administration windows opened from the user administration
      {QStringLiteral("Adsc1"), {Access::Modules, "Asouquan"}},
      {QStringLiteral("AdminSC"), {Access::Modules, "Asouquan"}},
      {QStringLiteral("CLearD"), {Access::Modules, "Asouquan"}},
      {QStringLiteral("IOdata"), {Access::Modules, "Asouquan"}},
      {QStringLiteral("PCset"), {Access::Modules, "Asouquan"}},
      {QStringLiteral("PcEdit"), {Access::Modules, "Asouquan"}},
      {QStringLiteral("RziG"), {Access::Modules, "Asouquan"}},
      {QStringLiteral("RziSea"), {Access::Modules, "Asouquan"}},
      // the message centre's windows: reading a bulletin needs no right, sending a message does
      {QStringLiteral("Xxedit"), {Access::Everyone}},
      {QStringLiteral("Gsxxdxx"), {Access::Modules, "", {92}}},
      // backup and restore, reached through the frame's two items
      {QStringLiteral("BeifenSg"), {Access::Modules, "", {46, 47}}},
      // the goods tile of the navigation panel belongs to the warehouse module
      {QStringLiteral("kuchun_ziliao"), {Access::Modules, "", {2}}},
  };
  return t;
}

// The module of a menu item: its own, else its submenu's.
int itemModule(const MenuItem& item) {
  if (item.module >= 0 || item.parent.isEmpty()) return item.module;
  const MenuItem* parent = menuItem(item.parent);
  return parent ? itemModule(*parent) : -1;
}

QList<int> menuModules(const QString& formName) {
  QList<int> modules;
  for (const MenuItem& item : menuItems())
    if (item.form == formName)
      if (const int m = itemModule(item); known(m) && !modules.contains(m)) modules << m;
  return modules;
}

}  // namespace

Access accessOf(const QString& formName) {
  if (!menuModules(formName).isEmpty()) return Access::Modules;
  const auto it = owners().constFind(formName);
  if (it == owners().constEnd()) {
    // A frame item's form that no module switches (the about box) is the frame's own.
    for (const MenuItem& item : menuItems())
      if (item.form == formName) return Access::Everyone;
    return Access::Unknown;
  }
  return it->access;
}

QList<int> modulesOfForm(const QString& formName) {
  QList<int> modules = menuModules(formName);
  const auto it = owners().constFind(formName);
  if (it == owners().constEnd() || it->access != Access::Modules) return modules;
  for (int m : *it->list ? modulesOfForm(QLatin1String(it->list)) : it->modules)
    if (!modules.contains(m)) modules << m;
  return modules;
}

int moduleOfForm(const QString& formName) {
  const QList<int> modules = modulesOfForm(formName);
  return modules.isEmpty() ? -1 : modules.first();
}

bool mayUseForm(const QString& formName) {
  switch (accessOf(formName)) {
    case Access::Everyone:
    case Access::Caller:
      return true;
    case Access::Modules:
      for (int m : modulesOfForm(formName))
        if (hasModule(m)) return true;
      return false;
    case Access::Unknown:
      break;
  }
  return false;
}

void tellNoRight() { ui::msgBox(QStringLiteral("对不起，您没有使用此功能的权限！"), QStringLiteral("权限提示")); }

bool mayUseFormOrTell(const QString& formName) {
  if (mayUseForm(formName)) return true;
  tellNoRight();
  return false;
}

int moduleOfControl(const QString& control) {
  for (auto it = table().cbegin(); it != table().cend(); ++it)
    if (it->panel.contains(control)) return it.key();
  return -1;
}

bool mayUseControl(const QString& control) {
  const int m = moduleOfControl(control);
  return m < 0 || hasModule(m);
}

bool mayUseMenuItem(const QString& itemName) {
  const MenuItem* item = menuItem(itemName);
  const int m = item ? itemModule(*item) : -1;
  return !known(m) || hasModule(m);
}

}  // namespace rights
