#include "widgets/document/DocumentKeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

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

// A control of `form` a person types or chooses a value in now (shown as the form shows).
bool takesValue(const QWidget* form, const QWidget* w) {
  if (!w->isVisibleTo(form) || !w->isEnabled()) return false;
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w);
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
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (!plainKey(key, {}) || list_->currentText() != entry_) return false;
      emit list_->activated(list_->currentIndex());
      return true;
    }
    if (!movesThrough(key)) return false;
    // The list moves as it would, quietly; the choice is told unless it is the entry.
    const int before = list_->currentIndex();
    {
      const QSignalBlocker quiet(list_);
      static_cast<QObject*>(list_)->event(event);
    }
    const int now = list_->currentIndex();
    if (now != before) {
      emit list_->currentIndexChanged(now);
      if (list_->itemText(now) != entry_) {
        emit list_->activated(now);
        emit list_->textActivated(list_->itemText(now));
      }
    }
    return true;
  }

private:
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

DocumentKeys::DocumentKeys(QWidget* form, QGridLayout* header, QAbstractItemView* grid, const QList<QLayout*>& after,
                           std::function<int()> lastRow, std::function<void()> intoLines)
    : QObject(form), form_(form), grid_(grid), lastRow_(std::move(lastRow)), intoLines_(std::move(intoLines)) {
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
  form->installEventFilter(this);
  grid->installEventFilter(this);
}

void DocumentKeys::focusFirstBox() {
  // A window still loading takes the focus as it shows, so the window in front keeps it meanwhile.
  focusOnShow_ = !form_->isVisible();
  if (focusOnShow_) return;
  for (QWidget* box : boxes_)
    if (takesValue(form_, box)) {
      box->setFocus(Qt::TabFocusReason);
      return;
    }
}

QList<QWidget*>::const_iterator DocumentKeys::headerBoxOf(const QWidget* focus) const {
  return std::find_if(boxes_.cbegin(), boxes_.cend(), [focus](const QWidget* b) { return focus && (b == focus || b->isAncestorOf(focus)); });
}

bool DocumentKeys::enterInHeader(QWidget* focus) const {
  const auto at = headerBoxOf(focus);
  if (at == boxes_.cend()) return false;
  const auto next = std::find_if(at + 1, boxes_.cend(), [this](const QWidget* b) { return takesValue(form_, b); });
  if (next != boxes_.cend())
    (*next)->setFocus(Qt::TabFocusReason);   // as Tab gives it: a box's text is selected to type over
  else if (intoLines_)
    intoLines_();
  return true;
}

bool DocumentKeys::tabInGrid(bool forward) const {
  const QModelIndex at = grid_->currentIndex();
  const bool leaves = forward ? at.isValid() && at.row() >= lastRow_() && at.column() == edgeColumn(grid_, -1)
                              : !at.isValid() || (at.row() == 0 && at.column() == edgeColumn(grid_, +1));
  if (!leaves) return false;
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
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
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
  if (!plainKey(key, {}) || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) return false;
  if (!focus || !form_->isAncestorOf(focus) || grid_->isAncestorOf(focus) || focus == grid_) return false;
  if (auto* button = qobject_cast<QPushButton*>(focus)) {
    if (!button->isVisible() || !button->isEnabled()) return false;
    button->click();
    return true;
  }
  return enterInHeader(focus);
}

}  // namespace docs
