/*
 * Keeps the rights check in a function-local static, empty until the frame sets one, and asks it
 * per form.
 */
#include "widgets/form/FormAccess.h"

namespace Forms {

namespace {
AccessCheck& installed() {
  static AccessCheck check;
  return check;
}
}  // namespace

void setAccessCheck(AccessCheck check) { installed() = std::move(check); }

bool mayUse(const QString& formName) { return installed() && installed()(formName); }

}  // namespace Forms
