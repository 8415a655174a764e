#pragma once
// The operations of one kind of work with their rates: add, change the rate, find and delete.
#include "payroll/NameList.h"

class JJgx : public NameList {
  Q_OBJECT
public:
  JJgx();
  void openKind(PayKind kind) override;

  bool AddGz(const PayrollEntry& entry) override;
  bool EdiTGz(const PayrollEntry& entry) override;
  void SeaGz(const PayrollEntry& entry) override;
  void Tgx();

  void Command1_Click();   // 新增
  void Command3_Click();   // 删除
  void Command2_Click();   // 修改
  void Command5_Click();   // 查找
  void Command4_Click();   // 关闭

protected:
  payroll::ListSql fullList() const override;
};
