#pragma once
// A handler of an administration window checks its module itself: the window may have been opened
// before the rights of this login were applied, or by another path than the menu.
#include <QString>

namespace admin {
// True when the logged-in user has the module; otherwise tells him under `title` and returns false.
bool mayUseModule(int module, const QString& title);
}  // namespace admin
