#pragma once
// The material plan summary: every material whose open need is above 0, printed and exported as
// shown.
#include "widgets/Form.h"

class QTableView;
class QueryModel;

class Scyljhhz : public Form {
  Q_OBJECT
public:
  Scyljhhz();
  void Form_Load() override;

  void Command2_Click();   // 打印
  void Command3_Click();   // 关闭
  void Command4_Click();   // 导出Excel

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QTableView* MSHFlexGrid1;
  QueryModel* rows;
};
