/*
 * Combines the rights test with its refusal message, so a handler can simply return on false.
 */
#include "admin/ModuleGuard.h"

#include "platform/Dialogs.h"
#include "shell/ModuleRights.h"

namespace admin {

bool mayUseModule(int module, const QString& title) {
  if (rights::hasModule(module)) return true;
  ui::msgBox(QStringLiteral("你没有使用该功能的权限！"), title);
  return false;
}

}  // namespace admin
