#include "widgets/form/EnterCellDelegate.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "widgets/form/Keys.h"

namespace docs {

QLineEdit* EnterCellDelegate::watch(QLineEdit* e, const QModelIndex& index) const {
  e->setProperty("row", index.row());
  e->setProperty("column", index.column());
  e->installEventFilter(const_cast<EnterCellDelegate*>(this));
  return e;
}

bool EnterCellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* e = qobject_cast<QLineEdit*>(object);
  if (e && event->type() == QEvent::KeyPress) {
    const auto* pressed = static_cast<QKeyEvent*>(event);
    const int key = pressed->key();
    if (keys::plainEnter(pressed)) {
      const int row = e->property("row").toInt();
      const int column = e->property("column").toInt();
      const QString text = e->text();
      emit closeEditor(e, QAbstractItemDelegate::NoHint);
      entered(row, column, text);
      return true;
    }
    // Tab leaves the cell as the grid's own Tab would, without its text; the grid says where it goes
    // (its next cell, or out of the grid from its last), and typing there opens that cell.
    const auto modifiers = pressed->modifiers();
    auto* view = e->parentWidget() ? qobject_cast<QAbstractItemView*>(e->parentWidget()->parentWidget()) : nullptr;
    if (view && (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
      emit closeEditor(e, QAbstractItemDelegate::NoHint);
      QKeyEvent again(QEvent::KeyPress, key, modifiers);
      QCoreApplication::sendEvent(view, &again);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace docs
