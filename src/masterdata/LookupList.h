#pragma once
// A one-column name list edited in place (departments, employee categories): add a blank row,
// type over names in the grid, delete the current row. YgbmD and YglbD are this window.
#include <QList>

#include "widgets/form/Form.h"

class QTableWidget;
class QTableWidgetItem;

namespace lookups {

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
  void nameEdited(QTableWidgetItem* item);
  QString table_, column_;
  QTableWidget* DataGrid1;
  QList<qint64> ids_;   // the ID of each row DataGrid1 shows
};

}  // namespace lookups
