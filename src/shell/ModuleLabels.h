#pragma once
// What each rights module is called in the rights window and on which of its six tabs it stands;
// the controls each module switches are in ModuleRights.
#include <QList>
#include <QString>

namespace rights {

constexpr int kRightsTabs = 6;

struct ModuleLabel {
  int tab = 0;     // 1 to 6: 基础资料, 进、销、存, 报　表, 生产管理, 综合工资管理, 系统维护
  QString text;    // as the rights window shows it beside the module's box
};
// The label of a module 0 to 92; tab 0 and no text for any other number.
ModuleLabel moduleLabel(int module);
// The modules of one tab, in module order.
QList<int> modulesOfTab(int tab);

}  // namespace rights
