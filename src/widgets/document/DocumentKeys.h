#pragma once
// The keyboard of a document window, whatever its lines hold, so that a clerk types and saves a
// document without the mouse:
// - Tab follows the reading order: the header's boxes row by row, left to right, then the lines,
//   then the buttons and the links.
// - Enter in a header box moves to the next box that takes a value; from the last it goes into the
//   first line to fill.
// - Enter on a button does what its click does.
// - In the lines, Tab from the last cell of the last line to fill leaves the grid for the buttons,
//   and Shift+Tab from its first cell goes back to the header; the keys the grid edits with stay
//   with it rather than reaching the main window's shortcuts (F2 edits a cell), as F4 stays with a
//   header box (it opens the box's list).
#include <QList>
#include <QObject>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QGridLayout;
class QLayout;
class QString;
class QWidget;

namespace docs {

// The first (step +1) or last (step -1) column a grid shows, -1 when none.
int edgeColumn(const QAbstractItemView* view, int step);

// A list's entry that opens a dialog (the new partner's): keys that move through the closed list
// choose every other entry as they pass and pass this one by; Enter on it, or a click on it in the
// open list, opens it.
void opensOnEnterOnly(QComboBox* list, const QString& entry);

class DocumentKeys : public QObject {
public:
  // `header` lays out the header's boxes; `after` lay out the controls after the lines (buttons,
  // then links), which Tab reaches in their order. `lastRow` is the last line a person fills;
  // `intoLines` puts the focus in the first cell to fill.
  DocumentKeys(QWidget* form, QGridLayout* header, QAbstractItemView* grid, const QList<QLayout*>& after,
               std::function<int()> lastRow, std::function<void()> intoLines);
  // The first header box that takes a value takes the focus (a hidden window's as it shows).
  void focusFirstBox();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QList<QWidget*>::const_iterator headerBoxOf(const QWidget* focus) const;   // the box holding it, or end
  bool enterInHeader(QWidget* focus) const;
  bool tabInGrid(bool forward) const;
  QWidget* form_;
  QAbstractItemView* grid_;
  QList<QWidget*> boxes_;   // the header's boxes in reading order
  std::function<int()> lastRow_;
  std::function<void()> intoLines_;
  bool focusOnShow_ = false;
};

}  // namespace docs
