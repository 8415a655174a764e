#pragma once
// The key filter of a document window (DocumentForm and SettlementForm frames): the one filter
// that walks it, in the words of widgets/form/Keys.h, so that a clerk types and saves a document
// without the mouse (dialogs and other windows are widgets/form/DialogKeys.h's):
// - The window opens with the focus in its first box, and so does each new document after it.
// - Tab follows the reading order: the header's boxes row by row, left to right, then the lines,
//   then the buttons and the links.
// - Enter in a header box moves to the next box; from the last it goes into the first line to fill.
// - Enter on a button is its click; on anything else it does nothing.
// - In the lines, Tab from the last cell of the last filled line, or from anywhere in a blank line
//   (one that Enter reached, or a click), leaves the grid for the buttons; Shift+Tab from a blank
//   line goes back to the last cell of the filled line above it, and from the first cell of the
//   first line to the header.
// - The keys the grid edits with stay with it rather than reaching the main window's shortcuts
//   (F2 edits a cell), as F4 stays with a header box (it opens the box's list).
#include <QList>
#include <functional>

#include "widgets/form/Keys.h"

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
// choose every other entry as they pass and pass this one (and the line under it) by, so a list
// left empty or moved through never holds it; only Enter on it, or a click on it, in the open list
// opens it.
void opensOnEnterOnly(QComboBox* list, const QString& entry);

class DocumentKeys : public keys::WindowKeys {
public:
  // Made with its window, before the registry gives a window its keys.
  explicit DocumentKeys(QWidget* form);
  // What it walks, once the frame is built: `header` lays out the header's boxes; `after` lay out
  // the controls after the lines (buttons, then links), which Tab reaches in their order.
  // `blankRow` tells a line Tab does not walk (no goods on it); `intoLines` puts the focus in the
  // first cell to fill.
  void walk(QGridLayout* header, QAbstractItemView* grid, const QList<QLayout*>& after, std::function<bool(int)> blankRow,
            std::function<void()> intoLines);
  // The first header box takes the focus (a hidden window's as it shows).
  void focusFirstBox();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QList<QWidget*>::const_iterator headerBoxOf(const QWidget* focus) const;   // the box holding it, or end
  bool enterInHeader(QWidget* focus) const;
  bool tabInGrid(bool forward) const;
  bool filledAfter(int row) const;      // a line below `row` is not blank
  bool leaveGrid(bool forward) const;   // the focus to the control before or after the lines
  QWidget* form_;
  QAbstractItemView* grid_ = nullptr;
  QList<QWidget*> boxes_;   // the header's boxes in reading order
  std::function<bool(int)> blankRow_;
  std::function<void()> intoLines_;
  bool focusOnShow_ = true;   // a window opens in its first box
};

}  // namespace docs
