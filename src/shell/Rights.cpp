#include "shell/Rights.h"

// Every control starts enabled and visible, which is what a user without rights rows gets; the
// module table that switches them arrives with the rights administration.
void applyRightsAtLogin(const QString& userName, int userId) {
  (void)userName;
  (void)userId;
}
