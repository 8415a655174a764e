#include "widgets/form/DialogKeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace dialogkeys {

namespace {

// A caption without its spacing ("确　定", "取 消").
QString bare(QString caption) {
  caption.remove(QLatin1Char('&'));
  caption.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
  return caption;
}

QPushButton* buttonCaptioned(QWidget* window, const QStringList& captions) {
  for (const QString& wanted : captions)
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->window() == window->window() && b->isVisible() && b->isEnabled() && bare(b->text()) == wanted) return b;
  return nullptr;
}

// Whether a form connected something of its own to an object's signal (Qt keeps that question to
// the object itself, hence the look through a derived type that adds nothing).
struct SignalPeek : QObject {
  static bool connected(const QObject* o, const QMetaMethod& signal) {
    return static_cast<const SignalPeek*>(o)->isSignalConnected(signal);
  }
};
template <class Signal>
bool heard(const QObject* o, Signal signal) {
  return SignalPeek::connected(o, QMetaMethod::fromSignal(signal));
}

bool pressed(QPushButton* button) {
  if (!button) return false;
  button->click();
  return true;
}

// The text part of a combo or a date box stands for its control (the combo listens to its own).
QWidget* boxOf(QWidget* w) {
  QWidget* outer = w ? w->parentWidget() : nullptr;
  return qobject_cast<QComboBox*>(outer) || qobject_cast<QAbstractSpinBox*>(outer) ? outer : w;
}

bool actsOnEnter(QWidget* focus) {
  auto* box = qobject_cast<QLineEdit*>(focus);
  return box && boxOf(box) == box && heard(box, &QLineEdit::returnPressed);
}

// A control a person types or chooses a value in; a read-only one only shows.
bool isBox(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
  return qobject_cast<const QComboBox*>(w) != nullptr;
}

// A check box or a radio button: ticked by Space, never confirming by Enter.
bool isTick(const QWidget* w) { return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w); }

// The next box of `window` after `from` in its tab order, never wrapping round to the first
// (nullptr: `from` is its last box). Hidden, disabled and read-only boxes are passed by, as are
// buttons and lists, and ticks unless `ticks`.
QWidget* nextBox(QWidget* window, QWidget* from, bool ticks = false) {
  for (QWidget* w = from->nextInFocusChain(); w && w != window && w != from; w = w->nextInFocusChain())
    if (boxOf(w) == w && (isBox(w) || (ticks && isTick(w))) && window->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus))
      return w;
  return nullptr;
}

// Enter on a tick moves on to the next box or tick; after the last the focus waits on `confirm`,
// so what was ticked is stored only by a press of its own.
bool tickOn(QWidget* window, QWidget* tick, QPushButton* confirm) {
  QWidget* next = nextBox(window, tick, true);
  if (!next) next = confirm;
  if (!next) return false;
  next->setFocus(Qt::TabFocusReason);
  return true;
}

// Enter in a box moves on to the next box; in the last it presses `confirm`.
bool walkOn(QWidget* window, QWidget* focus, QPushButton* confirm) {
  if (!confirm) return false;
  if (QWidget* next = focus && focus != window ? nextBox(window, boxOf(focus)) : nullptr) {
    next->setFocus(Qt::TabFocusReason);   // as Tab gives it: a box's text is selected to type over
    return true;
  }
  return pressed(confirm);
}

// An editable combo takes Enter for itself while the rest of its inline completion is selected
// (the text shown is already the completed one): with nothing selected Enter goes on from it.
void keepCompletion(QWidget* focus) {
  if (auto* combo = qobject_cast<QComboBox*>(boxOf(focus)); combo && combo->lineEdit()) combo->lineEdit()->deselect();
}

// Tab and Shift+Tab leave a list that selects whole rows, as any other control, so the window's
// buttons can be reached by keyboard (its rows are walked with the arrow keys); they leave a
// multi-line box too, rather than typing a tab into it.
void tabLeaves(QWidget* w) {
  if (auto* list = qobject_cast<QAbstractItemView*>(w); list && list->selectionBehavior() == QAbstractItemView::SelectRows &&
                                                        list->editTriggers() == QAbstractItemView::NoEditTriggers)
    list->setTabKeyNavigation(false);
  else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
    text->setTabChangesFocus(true);
  else if (auto* rich = qobject_cast<QTextEdit*>(w))
    rich->setTabChangesFocus(true);
}

// Whether the form takes the list's rows by a double click (else: by a click). An item widget
// relays the view's gestures to its item signals itself, so its form listens to those.
bool takesRowsBy(const QAbstractItemView* list, bool doubleClick) {
  if (auto* l = qobject_cast<const QListWidget*>(list))
    return doubleClick ? heard(l, &QListWidget::itemDoubleClicked) : heard(l, &QListWidget::itemClicked);
  if (auto* t = qobject_cast<const QTableWidget*>(list))
    return doubleClick ? heard(t, &QTableWidget::itemDoubleClicked) || heard(t, &QTableWidget::cellDoubleClicked)
                       : heard(t, &QTableWidget::itemClicked) || heard(t, &QTableWidget::cellClicked);
  if (auto* t = qobject_cast<const QTreeWidget*>(list))
    return doubleClick ? heard(t, &QTreeWidget::itemDoubleClicked) : heard(t, &QTreeWidget::itemClicked);
  return heard(list, doubleClick ? &QAbstractItemView::doubleClicked : &QAbstractItemView::clicked);
}

// Enter on a list's row takes it as a person would: by the double click the form listens to, else
// by its click (a list that takes its row on a click), else by the dialog's confirming button.
bool takeRow(QWidget* dialog, QAbstractItemView* list) {
  const QModelIndex row = list->currentIndex();
  if (takesRowsBy(list, true)) {
    emit list->doubleClicked(row);
    return true;
  }
  if (takesRowsBy(list, false)) {
    emit list->clicked(row);
    return true;
  }
  if (QPushButton* confirm = confirmButton(dialog)) {
    confirm->click();
    return true;
  }
  return false;
}

// A box laid over a list's cell to edit it: its keys are the list's.
bool overList(const QWidget* focus) {
  for (const QWidget* w = focus ? focus->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(w)) return true;
  return false;
}

class Keys : public QObject {
public:
  Keys(QWidget* window, bool dialog) : QObject(window), dialog_(dialog) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* window = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // Before the focus sees Tab: a list or box made or changed since the window loaded leaves by it too.
    if (event->type() == QEvent::ShortcutOverride && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab))
      tabLeaves(window->focusWidget());
    if (key->modifiers() & ~(Qt::KeypadModifier)) return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter && key->key() != Qt::Key_Escape) return false;
    // The key is asked about where the focus is before it is pressed there: a box's own Enter
    // (walking on to the next box) may have moved the focus by the time the key reaches the window.
    if (event->type() == QEvent::ShortcutOverride) {
      keyAt_ = window->focusWidget();
      keyTime_ = key->timestamp();
      if (enter && !overList(keyAt_) && (dialog_ || cancelButton(window))) keepCompletion(keyAt_);
      return false;
    }
    QWidget* focus = keyAt_ && keyTime_ == key->timestamp() ? keyAt_.data() : window->focusWidget();
    keyAt_.clear();
    if (overList(focus)) return false;
    QPushButton* cancel = cancelButton(window);
    if (!dialog_ && !cancel) return false;   // a window of the work area without one keeps its keys
    if (!enter) {
      if (!pressed(cancel)) window->close();
      return true;
    }
    if (auto* button = qobject_cast<QPushButton*>(focus); button && button->isVisible() && button->isEnabled())
      return pressed(button);
    if (actsOnEnter(focus)) return false;
    auto* list = qobject_cast<QAbstractItemView*>(focus);
    if (!dialog_) {
      QPushButton* confirm = buttonCaptioned(window, {QStringLiteral("确定"), QStringLiteral("确认")});
      if (isTick(focus)) return tickOn(window, focus, confirm);
      return list ? pressed(confirm) : walkOn(window, focus, confirm);
    }
    if (isTick(focus)) return tickOn(window, focus, confirmButton(window));
    if (list && list->currentIndex().isValid()) return takeRow(window, list);
    return list ? pressed(confirmButton(window)) : walkOn(window, focus, confirmButton(window));
  }

private:
  bool dialog_;
  QPointer<QWidget> keyAt_;   // where the focus was when the key was pressed
  quint64 keyTime_ = 0;
};

// Enter in a period's date box: the typed date counts, the owner refreshes, and the focus moves on.
class PeriodKeys : public QObject {
public:
  PeriodKeys(QDateEdit* from, QDateEdit* to, std::function<void()> refresh, QWidget* after)
      : QObject(from), from_(from), to_(to), refresh_(std::move(refresh)), after_(after) {
    for (QDateEdit* box : {from, to}) {
      box->installEventFilter(this);
      if (auto* text = box->findChild<QLineEdit*>()) text->installEventFilter(this);
    }
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    QDateEdit* box = watched == from_ || watched->parent() == from_ ? from_.data() : to_.data();
    if (!box) return false;
    box->interpretText();
    QPointer<QWidget> next = box == from_ ? static_cast<QWidget*>(to_.data()) : after_.data();
    if (refresh_) refresh_();
    if (next && next->isVisible() && next->isEnabled()) next->setFocus(Qt::TabFocusReason);
    return true;
  }

private:
  QPointer<QDateEdit> from_, to_;
  std::function<void()> refresh_;
  QPointer<QWidget> after_;
};

}  // namespace

QPushButton* cancelButton(QWidget* window) {
  return buttonCaptioned(window, {QStringLiteral("取消"), QStringLiteral("关闭"), QStringLiteral("退出"), QStringLiteral("返回")});
}

QPushButton* confirmButton(QWidget* dialog) {
  return buttonCaptioned(dialog, {QStringLiteral("确定"), QStringLiteral("确认"), QStringLiteral("执行"), QStringLiteral("查找"),
                                  QStringLiteral("保存"), QStringLiteral("选择"), QStringLiteral("开始")});
}

void install(QWidget* window, bool dialog) {
  window->installEventFilter(new Keys(window, dialog));
  for (QWidget* w : window->findChildren<QWidget*>()) tabLeaves(w);
}

void periodEnter(QDateEdit* from, QDateEdit* to, std::function<void()> refresh, QWidget* after) {
  new PeriodKeys(from, to, std::move(refresh), after);
}

void confirmOnDoubleClick(QAbstractItemView* list) {
  QObject::connect(list, &QAbstractItemView::doubleClicked, list, [list](const QModelIndex& row) {
    if (!row.isValid()) return;
    if (QPushButton* confirm = confirmButton(list->window())) confirm->click();
  });
}

}  // namespace dialogkeys
