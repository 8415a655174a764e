#pragma once
// The warehouse list "仓库资料": add, change and delete warehouses through the dialog lorvan_edit.
#include "widgets/form/Form.h"

class QTableView;

class lorvan_ziliao : public Form {
  Q_OBJECT
public:
  lorvan_ziliao();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // Called by the dialog's OK; both read the dialog's Text1, Text2 and Check2 themselves. False
  // when the database failed: nothing was stored and the dialog stays open with what was typed.
  bool AddC();
  bool EditC();

  void Command1_Click();   // 添加
  void Command3_Click();   // 修改
  void Command2_Click();   // 删除
  void Command4_Click();   // 关闭

private:
  void Loa(const QString& current);
  QString currentName();
  QTableView* grid_;
};
