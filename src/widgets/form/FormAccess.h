#pragma once
// The rights gate for a form reached from inside another form (a quick-add), where the menu's
// enabled state is no guard. The frame installs its module rights as the check.
#include <QString>
#include <functional>

namespace Forms {

// Whether the logged-in user may use the form; a check that says no has told the user why.
using AccessCheck = std::function<bool(const QString& formName)>;
void setAccessCheck(AccessCheck check);
// Until a check is installed every form is refused.
bool mayUse(const QString& formName);

}  // namespace Forms
