#include "widgets/form/DialogKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QRegularExpression>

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
};
bool actsOnEnter(const QLineEdit* box) {
  return SignalPeek::connected(box, QMetaMethod::fromSignal(&QLineEdit::returnPressed));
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
    if (auto* button = qobject_cast<QPushButton*>(focus); button && button->isEnabled()) {
      button->click();
      return true;
    }
    // In a list Enter is a double click on the current row.
    if (auto* list = qobject_cast<QAbstractItemView*>(focus); list && list->currentIndex().isValid()) {
      emit list->doubleClicked(list->currentIndex());
      return true;
    }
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

}  // namespace dialogkeys
