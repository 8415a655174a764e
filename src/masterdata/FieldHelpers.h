#pragma once
// Small behaviours of entry boxes shared by the master dialogs.
#include <QString>
#include <functional>

class QComboBox;
class QEvent;
class QGridLayout;
class QLayout;
class QPlainTextEdit;
class QWidget;

namespace fields {

// Runs `handler` for every event of `target`; a true result swallows the event.
void watch(QWidget* target, std::function<bool(QEvent*)> handler);
// Runs `action` when a plain Enter is pressed in `target`; every Enter is swallowed, so Shift+Enter
// and the like do nothing there.
void onEnter(QWidget* target, std::function<void()> action);
// Runs `action` when `target` loses the focus.
void onFocusOut(QWidget* target, std::function<void()> action);

// The combo trims its own text when it loses the focus (an entry of an indented list loses its
// leading blanks).
void trimOnFocusOut(QComboBox* combo);
// A multi-line box that takes at most `maxLength` characters (0: no limit).
void limitLength(QPlainTextEdit* edit, int maxLength);

// A caption at `row`, `column` of `grid`, and `field` beside it over `span` columns.
void addPair(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field, int span = 1);
// The page of a tabbed edit dialog: `top` above the tabs, the buttons' column beside them.
void tabbedPage(QWidget* dialog, QLayout* top, QWidget* tabs, QLayout* buttons);

}  // namespace fields
