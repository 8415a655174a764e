#include "widgets/form/DialogKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "widgets/form/Keys.h"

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

bool actsOnEnter(QWidget* focus) {
  auto* box = qobject_cast<QLineEdit*>(focus);
  return box && keys::controlOf(box) == box && heard(box, &QLineEdit::returnPressed);
}

// Enter on a box moves on to the next box; from the last box it presses `confirm`, from the last
// tick it leaves the focus on `confirm`, so what was ticked is stored only by a press of its own.
bool walkOn(QWidget* window, QWidget* focus, keys::Place place, QPushButton* confirm) {
  // From a box the walk passes ticks by, so the last box confirms whatever ticks follow it.
  if (QWidget* next = keys::nextBox(window, keys::controlOf(focus), place == keys::Place::Tick)) {
    keys::focusBox(next);
    return true;
  }
  if (!confirm) return false;
  if (place == keys::Place::Tick) {
    confirm->setFocus(Qt::TabFocusReason);
    return true;
  }
  return pressed(confirm);
}

// Enter on a control that is neither a box nor a button nor a list (a tab bar, its scroll arrows,
// a header) never confirms: it moves on to the next box, or does nothing.
bool moveOn(QWidget* window, QWidget* focus) {
  if (QWidget* next = focus ? keys::nextBox(window, focus) : nullptr) keys::focusBox(next);
  return true;
}

// An editable combo takes Enter for itself while the rest of its inline completion is selected
// (the text shown is already the completed one): with nothing selected Enter goes on from it.
void keepCompletion(QWidget* focus) {
  if (auto* combo = qobject_cast<QComboBox*>(keys::controlOf(focus)); combo && combo->lineEdit()) combo->lineEdit()->deselect();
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

class Keys : public keys::WindowKeys {
public:
  Keys(QWidget* window, bool dialog) : WindowKeys(window), dialog_(dialog) { cancelOnEscape(dialog); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* window = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // Before the focus sees Tab: a list or box made or changed since the window loaded leaves by it too.
    if (event->type() == QEvent::ShortcutOverride && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab))
      tabLeaves(window->focusWidget());
    if (key->modifiers() & ~(Qt::KeypadModifier)) return false;
    const bool enter = keys::plainEnter(key);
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
    if (!enter) return escape(window);
    if (keys::pressButton(focus)) return true;
    if (actsOnEnter(focus)) return false;
    QPushButton* confirm =
        dialog_ ? confirmButton(window) : buttonCaptioned(window, {QStringLiteral("确定"), QStringLiteral("确认")});
    // With nothing focused, Enter is the window's: its confirming button.
    if (!focus || focus == window) return pressed(confirm);
    switch (const keys::Place place = keys::placeOf(focus)) {
      case keys::Place::Box:
      case keys::Place::Tick:
        return walkOn(window, focus, place, confirm);
      case keys::Place::Rows: {
        auto* list = static_cast<QAbstractItemView*>(keys::controlOf(focus));
        return dialog_ && list->currentIndex().isValid() ? takeRow(window, list) : pressed(confirm);
      }
      default:
        return moveOn(window, focus);
    }
  }

private:
  bool dialog_;
  QPointer<QWidget> keyAt_;   // where the focus was when the key was pressed
  quint64 keyTime_ = 0;
};

// Enter in a period's date box: the typed date counts, the owner refreshes, and the focus moves on.
class PeriodKeys : public QObject {
public:
  PeriodKeys(DateBox* from, DateBox* to, std::function<void()> refresh, QWidget* after)
      : QObject(from), from_(from), to_(to), refresh_(std::move(refresh)), after_(after) {
    for (DateBox* box : {from, to}) {
      box->installEventFilter(this);
      if (auto* text = box->findChild<QLineEdit*>()) text->installEventFilter(this);
    }
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!keys::plainEnter(key)) return false;
    DateBox* box = watched == from_ || watched->parent() == from_ ? from_.data() : to_.data();
    if (!box) return false;
    box->take();
    QPointer<QWidget> next = box == from_ ? static_cast<QWidget*>(to_.data()) : after_.data();
    if (refresh_) refresh_();
    if (next && next->isVisible() && next->isEnabled()) next->setFocus(Qt::TabFocusReason);
    return true;
  }

private:
  QPointer<DateBox> from_, to_;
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
  if (auto* own = keys::WindowKeys::of(window)) {   // a window walked by a key filter of its own
    own->cancelOnEscape(dialog);
    return;
  }
  new Keys(window, dialog);
  for (QWidget* w : window->findChildren<QWidget*>()) tabLeaves(w);
}

void periodEnter(DateBox* from, DateBox* to, std::function<void()> refresh, QWidget* after) {
  new PeriodKeys(from, to, std::move(refresh), after);
}

void confirmOnDoubleClick(QAbstractItemView* list) {
  QObject::connect(list, &QAbstractItemView::doubleClicked, list, [list](const QModelIndex& row) {
    if (!row.isValid()) return;
    if (QPushButton* confirm = confirmButton(list->window())) confirm->click();
  });
}

}  // namespace dialogkeys
