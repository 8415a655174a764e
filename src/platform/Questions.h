#pragma once
// Questions with a chosen default button: the one Enter presses. A question whose yes discards or
// deletes work defaults to No (or Cancel), so Enter never destroys anything.
#include "platform/Dialogs.h"

namespace ui {

// A driver that shows or records a question's default button implements this beside Driver; a
// driver without it answers the question as a plain message.
struct QuestionDriver {
  virtual ~QuestionDriver() = default;
  virtual Answer ask(const QString& text, const QString& title, Buttons buttons, Answer defaultButton) = 0;
};

Answer msgBox(const QString& text, const QString& title, Buttons buttons, Answer defaultButton);
// The button a message box of `buttons` presses on Enter when none is chosen: its first.
Answer firstButton(Buttons buttons);

}  // namespace ui
