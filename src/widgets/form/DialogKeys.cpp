#include "widgets/form/DialogKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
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

QPushButton* buttonCaptioned(QWidget* dialog, const QStringList& captions) {
  for (const QString& wanted : captions)
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->window() == dialog && b->isVisible() && b->isEnabled() && bare(b->text()) == wanted) return b;
  return nullptr;
}

// Whether a form connected the box's Enter to something of its own (Qt keeps that question to
// the object itself, hence the look through a derived type that adds nothing).
struct SignalPeek : QObject {
  static bool connected(const QObject* o, const QMetaMethod& signal) {
    return static_cast<const SignalPeek*>(o)->isSignalConnected(signal);
  }
  static int receiverCount(const QObject* o, const char* signal) { return static_cast<const SignalPeek*>(o)->receivers(signal); }
};
bool actsOnEnter(const QLineEdit* box) {
  return SignalPeek::connected(box, QMetaMethod::fromSignal(&QLineEdit::returnPressed));
}

// Whether the form takes the list's rows by `gesture` ("Clicked" or "DoubleClicked"): on the
// view's own signal, or on the item signals an item widget relays it to (the widget's own relay
// is one receiver of the view's signal).
bool takesRowsBy(const QAbstractItemView* list, const QByteArray& gesture) {
  const bool itemWidget = qobject_cast<const QListWidget*>(list) || qobject_cast<const QTableWidget*>(list) ||
                          qobject_cast<const QTreeWidget*>(list);
  const char* viewSignal = gesture == "Clicked" ? SIGNAL(clicked(QModelIndex)) : SIGNAL(doubleClicked(QModelIndex));
  if (SignalPeek::receiverCount(list, viewSignal) > (itemWidget ? 1 : 0)) return true;
  const QMetaObject* m = list->metaObject();
  for (int i = m->methodOffset(); i < m->methodCount(); ++i) {
    const QMetaMethod s = m->method(i);
    if (s.methodType() == QMetaMethod::Signal && (s.name() == "item" + gesture || s.name() == "cell" + gesture) &&
        SignalPeek::connected(list, s))
      return true;
  }
  return false;
}

// Enter on a list's row takes it as a person would: by the double click the form listens to, else
// by its click (a list that takes its row on a click), else by the dialog's confirming button.
bool takeRow(QWidget* dialog, QAbstractItemView* list) {
  const QModelIndex row = list->currentIndex();
  if (takesRowsBy(list, "DoubleClicked")) {
    emit list->doubleClicked(row);
    return true;
  }
  if (takesRowsBy(list, "Clicked")) {
    emit list->clicked(row);
    return true;
  }
  if (QPushButton* confirm = confirmButton(dialog)) {
    confirm->click();
    return true;
  }
  return false;
}

class Keys : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* dialog = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::KeypadModifier)) return false;
    if (key->key() == Qt::Key_Escape) {
      if (QPushButton* cancel = cancelButton(dialog))
        cancel->click();
      else
        dialog->close();
      return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The form chose its own Enter: a box that acts on Enter, or buttons named for it.
    QWidget* focus = dialog->focusWidget();
    if (auto* box = qobject_cast<QLineEdit*>(focus); box && actsOnEnter(box)) return false;
    if (dialog->findChild<QObject*>(QStringLiteral("confirmOnEnter"), Qt::FindDirectChildrenOnly)) return false;
    // Enter never cancels (Escape does): on the cancelling button it confirms, wherever the form's
    // own walk along its boxes left the focus.
    if (auto* button = qobject_cast<QPushButton*>(focus); button && button->isEnabled() &&
                                                         (button != cancelButton(dialog) || !confirmButton(dialog))) {
      button->click();
      return true;
    }
    if (auto* list = qobject_cast<QAbstractItemView*>(focus); list && list->currentIndex().isValid())
      return takeRow(dialog, list);
    if (QPushButton* confirm = confirmButton(dialog)) {
      confirm->click();
      return true;
    }
    return false;
  }
};

}  // namespace

QPushButton* cancelButton(QWidget* dialog) {
  return buttonCaptioned(dialog, {QStringLiteral("取消"), QStringLiteral("关闭"), QStringLiteral("退出"), QStringLiteral("返回")});
}

QPushButton* confirmButton(QWidget* dialog) {
  return buttonCaptioned(dialog, {QStringLiteral("确定"), QStringLiteral("确认"), QStringLiteral("执行"), QStringLiteral("查找"),
                                  QStringLiteral("保存"), QStringLiteral("选择")});
}

void install(QWidget* dialog) { dialog->installEventFilter(new Keys(dialog)); }

void confirmOnDoubleClick(QAbstractItemView* list) {
  QObject::connect(list, &QAbstractItemView::doubleClicked, list, [list](const QModelIndex& row) {
    if (!row.isValid()) return;
    if (QPushButton* confirm = confirmButton(list->window())) confirm->click();
  });
}

}  // namespace dialogkeys
