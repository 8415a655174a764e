#pragma once
// The job types of one kind of work (piece or time): add, rename, find and delete by name.
#include "payroll/NameList.h"

class JJgz : public NameList {
  Q_OBJECT
public:
  JJgz();
  void openKind(PayKind kind) override;

  bool AddGz(const PayrollEntry& entry) override;
  bool EdiTGz(const PayrollEntry& entry) override;
  void SeaGz(const PayrollEntry& entry) override;
  void GzTc();

  void Command1_Click();   // 添加
  void Command3_Click();   // 删除
  void Command4_Click();   // 修改
  void Command5_Click();   // 查找
  void Command2_Click();   // 关闭

protected:
  payroll::ListSql fullList() const override;
};
