#pragma once
// The key filter of every dialog, picker and chooser, and of every other window while it has a
// cancelling button (取消, 关闭, 退出, 返回), wherever it lives; a window that is walked by a key
// filter of its own (a document window: widgets/document/DocumentKeys.h) is left to it. In the
// words of widgets/form/Keys.h:
// - Escape presses the cancelling button (a dialog without one closes as its close box would).
// - Enter on a button is its click, so Enter on 取消 cancels.
// - Enter in a box with an Enter of its own (the form's) is left to the box.
// - Enter in any other box moves to the next box in the window's tab order (passing ticks by);
//   only Enter in the last box presses the confirming button: in a dialog 确定, 确认, 执行, 查找, 保存, 选择 or 开始;
//   in a window of the work area only 确定 or 确认 (without one, Enter in the last box does nothing).
//   Enter on a tick moves on to the next box or tick; after the last the focus waits on the
//   confirming button (Space ticks).
// - Enter on a chooser's list takes the current row as the list takes rows (its double click, else
//   its click, else the confirming button).
// - Enter on anything else (a tab bar, its scroll arrows, a header) moves on to the next box, or
//   does nothing; it never confirms.
// - Tab and Shift+Tab leave a list that selects rows and a multi-line box, so the buttons can be
//   reached by keyboard.
// - A box laid over a list's cell to edit it keeps both keys to itself and its list.
#include <functional>

class QAbstractItemView;
class DateBox;
class QWidget;
class QPushButton;

namespace dialogkeys {
// `window` takes the keys; a window that is no dialog only while it shows a cancelling button.
void install(QWidget* window, bool dialog);
// The visible, enabled button that cancels or confirms the window (nullptr when it has none).
QPushButton* cancelButton(QWidget* window);
QPushButton* confirmButton(QWidget* dialog);
// A chooser's list: a double click on a row takes it through the dialog's confirming button, as
// Enter on the row does.
void confirmOnDoubleClick(QAbstractItemView* list);
// A period's two date boxes: Enter in either takes the date typed and runs `refresh` by the dates
// shown, then moves on, from `from` to `to` and from `to` to `after` (when given). Every window with
// a period says so, so Enter there does the same everywhere.
void periodEnter(DateBox* from, DateBox* to, std::function<void()> refresh, QWidget* after = nullptr);
}  // namespace dialogkeys
