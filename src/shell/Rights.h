#pragma once
// The user's rights per module, applied once at login to the freshly loaded main window, navigation
// panel and message centre.
#include <QString>

// userId 1 is the administrator, who gets modules 0 to 87 without reading the rights table.
void applyRightsAtLogin(const QString& userName, int userId);
