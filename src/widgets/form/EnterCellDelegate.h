#pragma once
// A grid delegate whose line editor never writes its cell: a plain Enter hands the typed text to
// entered(), and leaving the cell any other way (Shift+Enter too) drops what was typed (Tab moves on
// as the grid's Tab does).
#include <QStyledItemDelegate>

class QLineEdit;

namespace docs {

class EnterCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
  // Makes `e` the editor of the cell at `index`; returns it.
  QLineEdit* watch(QLineEdit* e, const QModelIndex& index) const;
  virtual void entered(int row, int column, const QString& text) const = 0;
  bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace docs
