#pragma once
// The employee list: the staff register in a grid with add, change, delete, print, find, export.
#include "masterdata/Employees.h"
#include "masterdata/MasterList.h"

class YgzlD : public lists::MasterList {
  Q_OBJECT
public:
  YgzlD();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  void Loa();          // re-read with the current query (a search stays in force)
  bool Gmodi();        // stores Ygedit's change into the row it was opened for
  void FindYg();       // runs the search of Ygfind's fields
  void search(const employees::Criteria& criteria);
  void Command1_Click() override;   // 新增
  void Command2_Click() override;   // 修改
  void Command3_Click() override;   // 删除
  void Command4_Click() override;   // 关闭
  void Command5_Click() override;   // 打印
  void Command6_Click() override;   // 查找
  void Command7_Click() override;   // 导出Excel

private:
  void open(const employees::Query& q);
};
