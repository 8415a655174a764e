#include "widgets/form/EnterCellDelegate.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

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
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const int row = e->property("row").toInt();
      const int column = e->property("column").toInt();
      const QString text = e->text();
      emit closeEditor(e, QAbstractItemDelegate::NoHint);
      entered(row, column, text);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace docs
