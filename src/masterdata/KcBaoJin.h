#pragma once
// The stock alarm: goods whose total stock lies outside their limits, with a mark per goods that
// is stored in the goods master at once and decides what the printed alarm report holds.
#include "widgets/form/Form.h"

class QPushButton;
class QTableView;
class QueryModel;

class KcBaoJin : public Form {
  Q_OBJECT
public:
  KcBaoJin();
  void Form_Load() override;

  void MSHFlexGrid1_Click();   // on the mark column: toggles the current row's mark
  void Command1_Click();       // 生成报表
  void Command2_Click();       // 全选
  void Command3_Click();       // 全清
  void Command4_Click();       // 导出Excel

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  // Sets the marks of the given rows; one transaction, so either all are stored or none.
  void storeMarks(const QList<int>& rows, const QString& mark);

  QTableView* MSHFlexGrid1;
  QueryModel* model_;
  QPushButton *Command1, *Command2, *Command3, *Command4;
};
