#include "widgets/form/DialogKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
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

bool actsOnEnter(const QLineEdit* box) { return heard(box, &QLineEdit::returnPressed); }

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

bool pressed(QPushButton* button) {
  if (!button) return false;
  button->click();
  return true;
}

class Keys : public QObject {
public:
  Keys(QWidget* window, bool dialog) : QObject(window), dialog_(dialog) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* window = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::KeypadModifier)) return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter && key->key() != Qt::Key_Escape) return false;
    // The key is asked about where the focus is before it is pressed there: a box's own Enter
    // (walking on to the next box) may have moved the focus by the time the key reaches the window.
    if (event->type() == QEvent::ShortcutOverride) {
      keyAt_ = window->focusWidget();
      keyTime_ = key->timestamp();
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
    if (auto* box = qobject_cast<QLineEdit*>(focus); box && actsOnEnter(box)) return false;
    if (!dialog_) return pressed(buttonCaptioned(window, {QStringLiteral("确定"), QStringLiteral("确认")}));
    if (auto* list = qobject_cast<QAbstractItemView*>(focus); list && list->currentIndex().isValid())
      return takeRow(window, list);
    return pressed(confirmButton(window));
  }

private:
  bool dialog_;
  QPointer<QWidget> keyAt_;   // where the focus was when the key was pressed
  quint64 keyTime_ = 0;
};

}  // namespace

QPushButton* cancelButton(QWidget* window) {
  return buttonCaptioned(window, {QStringLiteral("取消"), QStringLiteral("关闭"), QStringLiteral("退出"), QStringLiteral("返回")});
}

QPushButton* confirmButton(QWidget* dialog) {
  return buttonCaptioned(dialog, {QStringLiteral("确定"), QStringLiteral("确认"), QStringLiteral("执行"), QStringLiteral("查找"),
                                  QStringLiteral("保存"), QStringLiteral("选择"), QStringLiteral("开始")});
}

void install(QWidget* window, bool dialog) { window->installEventFilter(new Keys(window, dialog)); }

void confirmOnDoubleClick(QAbstractItemView* list) {
  QObject::connect(list, &QAbstractItemView::doubleClicked, list, [list](const QModelIndex& row) {
    if (!row.isValid()) return;
    if (QPushButton* confirm = confirmButton(list->window())) confirm->click();
  });
}

}  // namespace dialogkeys
