#pragma once
// Rights per module. A user's rights are stored per module number (0 to 92, one ksjc row per user
// and module); each number switches a fixed set of menu items, navigation panel tiles and message
// centre controls. The numbers granted to the logged-in user are kept in the module state, so
// forms reached without the menu can check them too.
#include <QList>
#include <QStringList>

class QWidget;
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

// Switches off the menu items of the modules the logged-in user lacks, in a menu bar just built.
void applyMenuRights(QWidget* menuOwner);

// At login: the administrator (ID 1) gets modules 0 to 87 without reading ksjc; anyone else gets
// the stored rows of the session's business database, and no module when none is open.
void applyAtLogin(const QString& userName, int userId);

// Whether the logged-in user may use the module.
bool hasModule(int module);

// Who may use a form: users with one of its modules; every logged-in user (the frame's own
// windows, and the analyses no module governs); whoever could open the form that opened it (pickers,
// choosers and find dialogs that write nothing and serve only their caller). A form the program
// does not know is refused.
enum class Access { Modules, Everyone, Caller, Unknown };
Access accessOf(const QString& formName);
// The modules whose right lets the user use a form: those of the menu items that open it (an
// item inside a submenu counts with the submenu's module), and for a dialog those of the list it
// edits. Empty for a form that no module governs.
QList<int> modulesOfForm(const QString& formName);

// The first of modulesOfForm, -1 when there is none.
int moduleOfForm(const QString& formName);
// Whether the logged-in user may use a form, by whichever path it is reached (menu, key, tile,
// open by number, drill-down, quick-add).
bool mayUseForm(const QString& formName);
// mayUseForm, and when it says no the user is told with the frame's no-right message.
bool mayUseFormOrTell(const QString& formName);
// The frame's no-right message.
void tellNoRight();

// The module that switches a navigation panel control, -1 when none does.
int moduleOfControl(const QString& control);
// Whether the logged-in user may use a panel control or a menu item (its own module, else its
// submenu's); controls and items no module switches are always usable.
bool mayUseControl(const QString& control);
bool mayUseMenuItem(const QString& itemName);

}  // namespace rights
