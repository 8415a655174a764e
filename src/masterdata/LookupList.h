#pragma once
// A one-column name list edited in place (departments, employee categories): add a blank row,
// type over names in the grid, delete the current row. YgbmD and YglbD are this window.
#include "widgets/form/Form.h"

class QTableView;

namespace lookups {

class NameRows;

class LookupList : public Form {
  Q_OBJECT
public:
  LookupList(const QString& table, const QString& column, const QString& caption);
  void Form_Load() override;
  void Refresh();

  void Command1_Click();   // 添加
  void Command2_Click();   // 关闭
  void Command3_Click();   // 删除

private:
  void nameEdited(int row);
  QString table_, column_;
  NameRows* rows_;   // what DataGrid1 shows
  QTableView* DataGrid1;
};

}  // namespace lookups
