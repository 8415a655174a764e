#pragma once
// One keyboard for every dialog, picker and chooser: Escape cancels (its cancel button, else it
// closes as its close box would); Enter presses the focused button, takes a list's current row as
// a double click would, or else presses the dialog's confirming button.
class QWidget;
class QPushButton;

namespace dialogkeys {
void install(QWidget* dialog);
// The visible, enabled button that cancels or confirms the dialog (nullptr when it has none).
QPushButton* cancelButton(QWidget* dialog);
QPushButton* confirmButton(QWidget* dialog);
}  // namespace dialogkeys
