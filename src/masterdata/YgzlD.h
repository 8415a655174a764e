#pragma once
// The employee list: the staff register in a grid with add, change, delete, print, find, export.
#include "masterdata/Employees.h"
#include "platform/Recordset.h"
#include "shell/Form.h"

class QTableWidget;

class YgzlD : public Form {
  Q_OBJECT
public:
  YgzlD();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  void Loa();          // re-read with the current query (a search stays in force)
  bool Gmodi();        // stores Ygedit's change into the row it was opened for
  void FindYg();       // runs the search of Ygfind's fields
  void search(const employees::Criteria& criteria);
  const db::Recordset& rows() const { return list_; }

  void Command1_Click();   // 新增
  void Command2_Click();   // 修改
  void Command3_Click();   // 删除
  void Command4_Click();   // 关闭
  void Command5_Click();   // 打印
  void Command6_Click();   // 查找
  void Command7_Click();   // 导出Excel
  void MSHFlexGrid1_Click(int row);

private:
  void open(const employees::Query& q);
  void showCaption();
  void showRows();
  QTableWidget *grid1_, *grid2_;
  db::Recordset list_;
};
