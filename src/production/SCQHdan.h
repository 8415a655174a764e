#pragma once
// The shortage list "缺货单": every material whose open need exceeds its stock, with the missing
// quantity in red; rows are marked for the printed shortage list, each mark stored at once.
#include "widgets/form/Form.h"

class QModelIndex;
class QTableView;
class QueryModel;

class SCQHdan : public Form {
  Q_OBJECT
public:
  SCQHdan();
  void Form_Load() override;

  void MSHFlexGrid1_Click(const QModelIndex& index);   // the 选择 cell marks or unmarks its row
  void Command1_Click();   // 生成缺货单: prints the marked rows still short
  void Command2_Click();   // 全选
  void Command3_Click();   // 全清
  void Command4_Click();   // 导出Excel

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  // Stores `mark` for these rows in one transaction; the grid shows it only once it is stored, and
  // a failure says why and shows the stored marks again.
  void storeMarks(const QList<int>& listRows, const QString& mark);

  QTableView* MSHFlexGrid1;
  QueryModel* rows;
};
