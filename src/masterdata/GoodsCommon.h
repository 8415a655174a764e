#pragma once
// Pieces the goods windows share: the indented category list, the read-only list grid and small
// event hooks.
#include <QString>

class QComboBox;
class QTableView;
class QWidget;

namespace db {
class Connection;
}

namespace goods {

// Appends every category in tree order, indented by four blanks per level below the top.
void fillCategoryCombo(QComboBox* combo, db::Connection& c);
// A read-only grid that selects whole rows, named `name`.
QTableView* makeListGrid(QWidget* parent, const QString& name);
// The grid row the user is on, or -1.
int currentRow(QTableView* grid);

}  // namespace goods

#include <functional>
class QEvent;
namespace goods {
// Runs `handler` for every event of `target`; a true result swallows the event.
void watch(QWidget* target, std::function<bool(QEvent*)> handler);
// Runs `action` when Enter is pressed in `target` (the key is swallowed).
void onEnter(QWidget* target, std::function<void()> action);
// Runs `action` when `target` loses the focus.
void onFocusOut(QWidget* target, std::function<void()> action);
// Twips of the original layout in pixels (15 twips a pixel).
constexpr int px(int twips) { return twips / 15; }
}  // namespace goods
