#pragma once
// The main window's menu tree as one table: the menu bar, the navigation panel and the rights
// read the same rows.
#include <QList>
#include <QString>
#include <functional>

#include "core/WageLines.h"

class QAction;
class QMenuBar;
class QWidget;

// What choosing an item does.
enum class MenuOpen {
  Frame,          // an action of the main window itself: frameAction(name)
  Submenu,        // opens the items whose parent is this item
  Separator,
  Show,           // show the form, restore it to normal, give it the focus
  ShowNormal,     // show the form and restore it to normal, no focus
  ShowFocus,      // show the form and give it the focus, window state unchanged
  ShowOnly,       // show the form only
  Report,         // progress text in the status bar, Show, then "完成"
  ReportNoFocus,  // progress text, ShowNormal, then "完成"
  PayJobType,     // job-type list reopened for the kind `payKind`, captioned `text`
  PayRate,        // operation-rate list reopened for the kind `payKind`, captioned `text`
};

struct MenuItem {
  QString top;        // caption of the top menu it sits under
  QString caption;    // with its access key; "-" for a separator
  QString name;       // the action's objectName
  QString shortcut;   // QKeySequence text, e.g. "Ctrl+F", "F4"; empty for none
  bool visible;
  QString form;       // registered form it opens; empty for a frame item, submenu or separator
  int module;         // rights module number, -1 when rights never switch it
  QString parent = {};               // name of the submenu it sits in; empty: directly in its top menu
  MenuOpen how = MenuOpen::Frame;
  QString text = {};                 // progress text of a report item, caption of a payroll list
  PayKind payKind = PayKind::Piece;  // the kind of work a payroll list item opens

  bool opensForm() const { return !form.isEmpty(); }
};

struct MenuTop {
  QString caption;
  QString name;
};

// The top menus in menu-bar order.
const QList<MenuTop>& menuTops();
// Every item in menu order (a submenu's items follow it).
const QList<MenuItem>& menuItems();
// The row of one item by its objectName, or nullptr.
const MenuItem* menuItem(const QString& name);

// Fills the menu bar from the table. Form items open their form (disabled while the form is not
// registered); frame items call frameAction(name).
void buildMenuBar(QMenuBar* bar, const std::function<void(const QString& name)>& frameAction);

// The action of an item (or of a top menu or submenu) in the main window's menu bar, or nullptr.
QAction* menuAction(QWidget* mainWindow, const QString& name);

// Runs a form item's steps, as choosing it in the menu does.
void openMenuItem(const MenuItem& item);

// Loads the form and shows it as `how` says (Show, ShowNormal, ShowFocus or show only); returns
// it, or nullptr when it is not registered.
QWidget* showForm(const QString& formName, MenuOpen how);

// The navigation panel's two items: XDaohan enabled while the panel is hidden, Cdaohan while it shows.
void setNavigationItems(QWidget* mainWindow, bool panelShown);
