#pragma once
// One keyboard for every dialog, picker and chooser: Escape cancels (its cancel button, else it
// closes as its close box would); Enter presses the focused button (the cancelling one excepted:
// Enter never cancels), takes a list's current row as the list takes rows (its double click, else
// its click), or else presses the dialog's confirming button.
class QAbstractItemView;
class QWidget;
class QPushButton;

namespace dialogkeys {
void install(QWidget* dialog);
// The visible, enabled button that cancels or confirms the dialog (nullptr when it has none).
QPushButton* cancelButton(QWidget* dialog);
QPushButton* confirmButton(QWidget* dialog);
// A chooser's list: a double click on a row takes it through the dialog's confirming button, as
// Enter on the row does.
void confirmOnDoubleClick(QAbstractItemView* list);
}  // namespace dialogkeys
