#include "shell/ModuleRights.h"

#include <QAction>
#include <QHash>
#include <QSqlQuery>
#include <QWidget>

#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "core/AppState.h"
#include "widgets/Forms.h"
#include "shell/MenuTable.h"
#include "shell/daohan.h"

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

void switchModule(int module, bool on) {
  if (!known(module)) return;
  if (on)
    app::state().GrantedModules.insert(module);
  else
    app::state().GrantedModules.remove(module);

  QWidget* main = Forms::mainWindow();
  for (const MenuItem& item : menuItems()) {
    if (item.module != module) continue;
    QAction* a = menuAction(main, item.name);
    if (!a) continue;
    // Granting gives back what revoking took; an item the main window keeps off for its own
    // reasons (a form that is not part of the program) stays off.
    if (!on && a->isEnabled()) {
      a->setProperty(kRevoked, true);
      a->setEnabled(false);
    } else if (on && a->property(kRevoked).toBool()) {
      a->setProperty(kRevoked, false);
      a->setEnabled(true);
    }
  }
  const ModuleControls c = moduleControls(module);
  if (auto* panel = dynamic_cast<daohan*>(Forms::find(QStringLiteral("daohan"))))
    for (const QString& name : c.panel) panel->setControlAllowed(name, on);
  if (QWidget* centre = Forms::find(QStringLiteral("Gsxxzx")))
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

void applyAtLogin(db::Connection* business, const QString& userName, int userId) {
  // The controls start switched on, and so does every module.
  app::state().GrantedModules = everyModule();
  if (userId == 1) {
    for (int m = 0; m <= 87; ++m) GrantModule(m);
    return;
  }
  if (!business) {
    failClosed(QStringLiteral("未连接业务数据库"));
    return;
  }
  LoadRights(*business, userName);
}

bool hasModule(int module) { return app::state().GrantedModules.contains(module); }

int moduleOfForm(const QString& formName) {
  for (const MenuItem& item : menuItems())
    if (item.form == formName && item.module >= 0) return item.module;
  return -1;
}

bool mayUseForm(const QString& formName) {
  const int module = moduleOfForm(formName);
  return module < 0 || hasModule(module);
}

}  // namespace rights
