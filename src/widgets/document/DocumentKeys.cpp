#include "widgets/document/DocumentKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>

#include "widgets/document/DocumentFrame.h"
#include "widgets/form/ChoiceField.h"

namespace docs {

namespace {

// The control of a header cell that takes the focus by Tab: the widget, or the first of its own
// controls that does. A list's choice held in a box is reached once: in the box where it can be
// typed, else in the list, whose keys move through it; the other of the two is left to the mouse.
QWidget* tabTarget(QWidget* w) {
  if (auto* choice = dynamic_cast<ChoiceField*>(w); choice && choice->box()) {
    const bool typed = !choice->box()->isReadOnly();
    (typed ? static_cast<QWidget*>(choice->combo()) : choice->box())->setFocusPolicy(typed ? Qt::ClickFocus : Qt::NoFocus);
    return typed ? static_cast<QWidget*>(choice->box()) : choice->combo();
  }
  if (w->focusPolicy() & Qt::TabFocus) return w;
  for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (c->focusPolicy() & Qt::TabFocus) return c;
  return nullptr;
}

bool plainKey(const QKeyEvent* key, Qt::KeyboardModifiers allowed) {
  return !(key->modifiers() & ~(allowed | Qt::KeypadModifier));
}

// Keys the lines edit with: while the grid has the focus they are the grid's, not a shortcut's.
bool editingKey(const QKeyEvent* key) {
  if (!plainKey(key, Qt::ShiftModifier)) return false;
  switch (key->key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      return true;
    default:
      return !key->text().isEmpty() && key->text().at(0).isPrint();
  }
}


// A key that moves through a closed list: an arrow, a page, its ends, or a letter it looks up.
bool movesThrough(const QKeyEvent* key) {
  if (!plainKey(key, Qt::ShiftModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return !key->text().isEmpty() && key->text().at(0).isPrint() && !key->text().at(0).isSpace();
  }
}

class EntryGuard : public QObject {
public:
  EntryGuard(QComboBox* list, const QString& entry) : QObject(list), list_(list), entry_(entry) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || list_->view()->isVisible()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter in the closed list is the walk's: the entry is never chosen there.
    if (!movesThrough(key)) return false;
    // The list moves as it would, quietly, passing the entry and the line under it by; the choice
    // is told.
    const int before = list_->currentIndex();
    {
      const QSignalBlocker quiet(list_);
      static_cast<QObject*>(list_)->event(event);
    }
    const int moved = list_->currentIndex();
    int now = pastEntry(moved, moved >= before ? 1 : -1);
    if (now < 0) now = pastEntry(moved, moved >= before ? -1 : 1);
    if (now < 0) now = before;
    if (now != moved) {
      const QSignalBlocker quiet(list_);
      list_->setCurrentIndex(now);
    }
    if (now != before) {
      emit list_->currentIndexChanged(now);
      emit list_->activated(now);
      emit list_->textActivated(list_->itemText(now));
    }
    return true;
  }

private:
  // The first index from `at` on, going by `step`, that is neither the entry nor the line under it
  // (-1: none).
  int pastEntry(int at, int step) const {
    while (at >= 0 && at < list_->count() && (list_->itemText(at) == entry_ || list_->itemText(at) == partnerSeparator())) at += step;
    return at >= 0 && at < list_->count() ? at : -1;
  }

  QComboBox* list_;
  QString entry_;
};

}  // namespace

int edgeColumn(const QAbstractItemView* view, int step) {
  const auto* table = qobject_cast<const QTableView*>(view);
  const int columns = view->model() ? view->model()->columnCount() : 0;
  for (int c = step > 0 ? 0 : columns - 1; c >= 0 && c < columns; c += step)
    if (!table || (!table->isColumnHidden(c) && table->columnWidth(c) > 0)) return c;
  return -1;
}

void opensOnEnterOnly(QComboBox* list, const QString& entry) { list->installEventFilter(new EntryGuard(list, entry)); }

DocumentKeys::DocumentKeys(QWidget* form) : WindowKeys(form), form_(form) {}

void DocumentKeys::walk(QGridLayout* header, QAbstractItemView* grid, const QList<QLayout*>& after,
                        std::function<bool(int)> blankRow, std::function<void()> intoLines) {
  grid_ = grid;
  blankRow_ = std::move(blankRow);
  intoLines_ = std::move(intoLines);
  struct Cell {
    int row, column;
    QWidget* target;
  };
  QList<Cell> cells;
  for (int i = 0; i < header->count(); ++i) {
    QWidget* w = header->itemAt(i)->widget();
    QWidget* target = w ? tabTarget(w) : nullptr;
    if (!target) continue;
    int row = 0, column = 0, rows = 0, columns = 0;
    header->getItemPosition(i, &row, &column, &rows, &columns);
    cells << Cell{row, column, target};
  }
  std::stable_sort(cells.begin(), cells.end(),
                   [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
  for (const Cell& c : cells) boxes_ << c.target;
  QList<QWidget*> chain = boxes_;
  chain << grid;
  for (const QLayout* row : after)
    for (int i = 0; i < row->count(); ++i)
      if (QWidget* w = row->itemAt(i)->widget(); w && (w->focusPolicy() & Qt::TabFocus)) chain << w;
  for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
  grid->installEventFilter(this);
}

void DocumentKeys::focusFirstBox() {
  // A window still loading takes the focus as it shows, so the window in front keeps it meanwhile.
  focusOnShow_ = !form_->isVisible();
  if (focusOnShow_) return;
  for (QWidget* box : boxes_)
    if (keys::isBox(box)) {
      keys::focusBox(box);
      return;
    }
}

QList<QWidget*>::const_iterator DocumentKeys::headerBoxOf(const QWidget* focus) const {
  return std::find_if(boxes_.cbegin(), boxes_.cend(), [focus](const QWidget* b) { return focus && (b == focus || b->isAncestorOf(focus)); });
}

bool DocumentKeys::enterInHeader(QWidget* focus) const {
  const auto at = headerBoxOf(focus);
  if (at == boxes_.cend()) return false;
  const auto next = std::find_if(at + 1, boxes_.cend(), [](const QWidget* b) { return keys::isBox(b); });
  if (next != boxes_.cend())
    keys::focusBox(*next);
  else if (intoLines_)
    intoLines_();
  return true;
}

bool DocumentKeys::filledAfter(int row) const {
  const int rows = grid_->model() ? grid_->model()->rowCount() : 0;
  for (int r = row + 1; r < rows; ++r)
    if (!blankRow_(r)) return true;
  return false;
}

bool DocumentKeys::tabInGrid(bool forward) const {
  const QModelIndex at = grid_->currentIndex();
  if (!at.isValid()) return !forward && leaveGrid(false);
  if (blankRow_(at.row())) {
    // A blank line is no stop of the walk: Tab leaves the lines, Shift+Tab goes back to the last
    // cell of the line above it (or to the header when there is none).
    if (forward) return leaveGrid(true);
    int above = at.row() - 1;
    while (above >= 0 && blankRow_(above)) --above;
    if (above < 0) return leaveGrid(false);
    grid_->setCurrentIndex(grid_->model()->index(above, edgeColumn(grid_, -1)));
    return true;
  }
  const bool leaves = forward ? at.column() == edgeColumn(grid_, -1) && !filledAfter(at.row())
                              : at.row() == 0 && at.column() == edgeColumn(grid_, +1);
  return leaves && leaveGrid(forward);
}

bool DocumentKeys::leaveGrid(bool forward) const {
  for (QWidget* w = forward ? grid_->nextInFocusChain() : grid_->previousInFocusChain(); w && w != grid_;
       w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
    if (form_->isAncestorOf(w) && !grid_->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  return false;
}

bool DocumentKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_ && event->type() == QEvent::Show && focusOnShow_) focusFirstBox();
  if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) || !grid_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == grid_) {
    if (event->type() == QEvent::ShortcutOverride) {
      if (!editingKey(key)) return false;
      key->accept();
      return true;
    }
    if (!plainKey(key, Qt::ShiftModifier)) return false;
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))
      return tabInGrid(false);
    return key->key() == Qt::Key_Tab && tabInGrid(true);
  }
  QWidget* focus = QApplication::focusWidget();
  if (event->type() == QEvent::ShortcutOverride) {
    // F4 opens the list or calendar of the header box that has the focus, not a window of the menu.
    if (headerBoxOf(focus) == boxes_.cend() || key->key() != Qt::Key_F4 || !plainKey(key, {})) return false;
    key->accept();
    return true;
  }
  // The form sees a key its focused control left alone.
  if (key->key() == Qt::Key_Escape && plainKey(key, {})) return escape(form_);
  if (!keys::plainEnter(key)) return false;
  if (!focus || !form_->isAncestorOf(focus) || grid_->isAncestorOf(focus) || focus == grid_) return false;
  if (keys::pressButton(focus)) return true;
  enterInHeader(focus);
  return true;   // anywhere else Enter does nothing
}

}  // namespace docs
