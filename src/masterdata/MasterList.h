#pragma once
// A master list window: the table's rows in a grid, a second, empty grid laid over it when a
// search finds nothing, and the buttons 新增 修改 删除 打印 查找 导出Excel 关闭.
#include <QStringList>
#include <QVariantList>
#include <QList>
#include <QPair>
#include <functional>

#include "masterdata/ListEdits.h"
#include "widgets/form/Form.h"

class QTableView;
class QueryModel;

namespace lists {

class MasterList : public Form {
  Q_OBJECT
public:
  const QueryModel& rows() const { return *list_; }   // every row the list shows

  virtual void Command1_Click() = 0;   // 新增
  virtual void Command2_Click() = 0;   // 修改
  virtual void Command3_Click() = 0;   // 删除
  virtual void Command4_Click() = 0;   // 关闭
  // The printout holds exactly the list's rows, in its order, search filter included.
  virtual void Command5_Click();       // 打印
  virtual void Command6_Click() = 0;   // 查找
  virtual void Command7_Click();       // 导出Excel
  void MSHFlexGrid1_Click(int row);
  // Re-reads with the current query (a search stays in force).
  void Loa();

protected:
  // `order`: the buttons' names as they stand left to right; 关闭 (Command4) stands apart at the right.
  // The caption is followed by the count of rows once they are shown. `what` names the rows in
  // messages and the export; `printLayout` prints them.
  MasterList(const QString& caption, const QStringList& order, int width, const QString& what,
             const QString& printLayout);

  // Reads the rows; on failure the user is told ("读取<what>失败：…") and the rows stay as they were.
  void openRows(const QString& sql, const QVariantList& binds, const QString& what);
  // The current row's value of `column`; invalid when no row is current.
  QVariant current(const QString& column) const;
  bool hasCurrent() const { return currentRow_ >= 0; }
  QList<QPair<QString, QVariant>> currentColumns() const;   // every column of the current row
  // Asks (under `confirmTitle`) before the current row goes by its own key through `remove`, which
  // returns why it failed or nothing; the rows are read again either way.
  void removeCurrent(const QString& confirmTitle, const std::function<QString(qlonglong)>& remove);
  // The count in the caption, and the rows in the first grid with the first row current; when there
  // are none, the empty second grid, with the column names only, over the first.
  void showListRows();

  QTableView *grid1_, *grid2_;
  QueryModel* list_;

private:
  QString load(const QString& sql, const QVariantList& binds);   // empty, or why it failed
  QString caption_, what_, printLayout_;
  QString sql_;            // the rows shown, for printing
  QVariantList binds_;
  int currentRow_ = -1;
};

// A master list whose rows its edit dialog adds and changes: 新增 opens the dialog empty, 修改 with
// the current row (its key and every column).
template <class Columns>
class EditableList : public MasterList, public EditTarget<Columns> {
public:
  void Command1_Click() override {
    if (EditDialog<Columns>* dialog = editor()) dialog->openFor(this, EditMode::Add, {});
  }
  void Command2_Click() override {
    if (!hasCurrent()) return;
    EditValues<Columns> row{current(QStringLiteral("ID")).toLongLong(), {}};
    for (const auto& [column, value] : currentColumns())
      row.fields.insert(column, value.template value<typename Columns::mapped_type>());
    if (EditDialog<Columns>* dialog = editor()) dialog->openFor(this, EditMode::Change, row);
  }

protected:
  using MasterList::MasterList;
  virtual EditDialog<Columns>* editor() = 0;   // the list's edit dialog, shown
};

}  // namespace lists
