#pragma once
// A question whose yes destroys something (data replaced or emptied): 是/否 with 否 as the
// answer of Enter and Escape. A test driver receives it as an ordinary yes/no message.
#include "platform/Dialogs.h"

namespace ui {
Answer askDefaultNo(const QString& text, const QString& title = {});

// Any question with a chosen default button (the one Enter presses): a question whose yes discards
// or deletes work defaults to No (or Cancel). A driver that shows or records the default implements
// QuestionDriver beside Driver; any other driver answers the question as a plain message.
struct QuestionDriver {
  virtual ~QuestionDriver() = default;
  virtual Answer ask(const QString& text, const QString& title, Buttons buttons, Answer defaultButton) = 0;
};
Answer msgBox(const QString& text, const QString& title, Buttons buttons, Answer defaultButton);
// The button a message box of `buttons` presses on Enter when none is chosen: its first.
Answer firstButton(Buttons buttons);
}
