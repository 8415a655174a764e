#pragma once
// The process list "工序定义": add, rename and delete production processes.
#include "widgets/form/Form.h"

class QTableView;

class Gonxudy : public Form {
  Q_OBJECT
public:
  Gonxudy();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // Called by the name dialog GonxuEdit; both read its Text2 themselves. False when the database
  // failed: nothing was stored and the dialog keeps the name as typed.
  bool AddGX();
  bool EditGX();

  void Command1_Click();   // 添加
  void Command4_Click();   // 修改
  void Command3_Click();   // 删除
  void Command2_Click();   // 关闭

private:
  int slotAt(int row) const;        // the process slot of a listed row
  QString nameAt(int row) const;
  void Loa();
  QString enteredName() const;
  QTableView* grid_;
};
