/*
 * Hands the user name and ID on to the module rights.
 */
#include "shell/Rights.h"

#include "shell/AppState.h"
#include "shell/ModuleRights.h"

void applyRightsAtLogin(const QString& userName, int userId) {
  rights::applyAtLogin(app::state().MainConn, userName, userId);
}
