#pragma once
// Rights per module. A user's rights are stored per module number (0 to 92, one ksjc row per user
// and module); each number switches a fixed set of menu items, navigation panel tiles and message
// centre controls. The numbers granted to the logged-in user are kept in the module state, so
// forms reached without the menu can check them too.
#include <QStringList>

namespace db {
class Connection;
}

namespace rights {

constexpr int kModuleCount = 93;

// The controls one module switches besides its menu items (which the menu table lists).
struct ModuleControls {
  QStringList panel;    // navigation panel tiles and links: enabled or not
  QStringList centre;   // message centre controls: visible or not
};
ModuleControls moduleControls(int module);

// Switch every control of the module on or off. Numbers outside 0..92 change nothing.
void GrantModule(int module);
void RevokeModule(int module);

// Applies the ksjc rows of the user. A user without rows keeps every module. When the rows cannot
// be read, every module is switched off, the user is told, and false is returned.
bool LoadRights(db::Connection& business, const QString& userName);

// At login: the administrator (ID 1) gets modules 0 to 87 without reading ksjc; anyone else gets
// the stored rows, and no module when there is no business database to read them from.
void applyAtLogin(db::Connection* business, const QString& userName, int userId);

// Whether the logged-in user may use the module.
bool hasModule(int module);

// The module of a form, as its menu items carry it; -1 for a form that no module switches.
int moduleOfForm(const QString& formName);
// Whether the logged-in user may use a form reached without the menu (open by number, drill-down,
// quick-add): a form that no module switches is always allowed.
bool mayUseForm(const QString& formName);

}  // namespace rights
