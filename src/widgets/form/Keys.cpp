/*
 * Sorts the focused widget into the kind of place Enter lands on, finds the box that follows it,
 * and finds and counts the key filters on a window. A focused part is first traded for its whole
 * control by controlOf, and placeOf, pressButton and nextBox build on that answer. Escape is
 * settled apart from this, by the mode each WindowKeys holds, which starts as Kept.
 */
#include "widgets/form/Keys.h"
#include "widgets/form/DialogKeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace keys {

bool anyEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// The keypad's Enter carries KeypadModifier, so that bit is masked out before asking for no
// modifiers.
bool plainEnter(const QKeyEvent* key) { return anyEnter(key) && !(key->modifiers() & ~Qt::KeypadModifier); }

// Looks one parent up only; null comes back as null.
QWidget* controlOf(QWidget* w) {
  QWidget* outer = w ? w->parentWidget() : nullptr;
  return qobject_cast<QComboBox*>(outer) || qobject_cast<QAbstractSpinBox*>(outer) ? outer : w;
}

bool isTick(const QWidget* w) { return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w); }

bool isBox(const QWidget* w) {
  // Shown as its window shows: a window still loading has its boxes already.
  if (!w || !w->isEnabled() || !w->isVisibleTo(w->window())) return false;
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
  return qobject_cast<const QComboBox*>(w) || isTick(w);
}

// The order matters: a tick is also a box, so it is asked first. A disabled button or a read-only
// line matches nothing and ends as Elsewhere.
Place placeOf(QWidget* focus) {
  QWidget* control = controlOf(focus);
  if (auto* b = qobject_cast<QPushButton*>(control); b && b->isVisible() && b->isEnabled()) return Place::Button;
  if (isTick(control) && isBox(control)) return Place::Tick;
  if (isBox(control)) return Place::Box;
  // A header is a view of its list's columns, not a list of rows.
  if (qobject_cast<QAbstractItemView*>(control) && !qobject_cast<QHeaderView*>(control)) return Place::Rows;
  return Place::Elsewhere;
}

bool pressButton(QWidget* focus) {
  if (placeOf(focus) != Place::Button) return false;
  // The cast holds because placeOf found a QPushButton through the same controlOf.
  static_cast<QPushButton*>(controlOf(focus))->click();
  return true;
}

// The focus chain is a ring through the window itself, so meeting the window means the end: with
// A, B, C in order, C gives nullptr. A spin box's inner line is skipped, as controlOf names its
// outer control. `from` must not be null.
QWidget* nextBox(QWidget* window, QWidget* from, bool ticks) {
  for (QWidget* w = from->nextInFocusChain(); w && w != window && w != from; w = w->nextInFocusChain())
    if (controlOf(w) == w && isBox(w) && (ticks || !isTick(w)) && window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
      return w;
  return nullptr;
}

void focusBox(QWidget* box) { box->setFocus(Qt::TabFocusReason); }

WindowKeys::WindowKeys(QWidget* window) : QObject(window) { window->installEventFilter(this); }

// The class has no Q_OBJECT, so qobject_cast cannot find it; dynamic_cast does.
WindowKeys* WindowKeys::of(const QWidget* window) {
  for (QObject* child : window->children())
    if (auto* keys = dynamic_cast<WindowKeys*>(child)) return keys;
  return nullptr;
}

int WindowKeys::countOn(const QWidget* window) {
  int count = 0;
  for (QObject* child : window->children()) count += dynamic_cast<WindowKeys*>(child) != nullptr;
  return count;
}

void WindowKeys::cancelOnEscape(bool dialog) { escape_ = dialog ? Escape::Dialog : Escape::Window; }

// True means the key is used up, even if the click does nothing because the button is disabled.
bool WindowKeys::escape(QWidget* window) const {
  if (escape_ == Escape::Kept) return false;
  if (QPushButton* cancel = dialogkeys::cancelButton(window)) {
    cancel->click();
    return true;
  }
  if (escape_ == Escape::Window) return false;   // a window of the work area without one keeps it
  window->close();
  return true;
}

}  // namespace keys
