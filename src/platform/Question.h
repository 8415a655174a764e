#pragma once
// A question whose yes destroys something (data replaced or emptied): 是/否 with 否 as the
// answer of Enter and Escape. A test driver receives it as an ordinary yes/no message.
#include "platform/Dialogs.h"

namespace ui {
Answer askDefaultNo(const QString& text, const QString& title = {});
}
