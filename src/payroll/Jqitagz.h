#pragma once
// The other wages (其它工资录入) on the payroll list frame: one amount column per other-wage item in
// use, read again at every refresh, captioned by the item's name; rows added and changed through
// the dialog JQtedit, deleted by ID, printed through the print preview and exported.
#include "payroll/OtherWageEntry.h"
#include "payroll/PayItems.h"
#include "payroll/PayrollListFrame.h"

class Jqitagz : public PayrollListFrame, public OtherWageEntry {
  Q_OBJECT
public:
  Jqitagz();
  void Form_Load() override;

  // Reads the items again; with `query` 0 an empty list with their columns, else the rows in view.
  void Ckh(int query);
  void Command4_Click() override;   // 刷 新: the items read again, then the rows
  std::optional<QStringList> Gxinmin1(const QString& department) override;
  bool store(WageWrite mode, const OtherWageValues& values) override { return QTgzAddR(values.row, mode); }
  // Writes the row. False when it failed: the user has been told, and the dialog keeps what it holds.
  bool QTgzAddR(const payroll::OtherWage& row, WageWrite mode);
  // The items of the last Ckh, whose boxes the dialog shows.
  const QList<payroll::PayItem>& items() const { return items_; }

  void Command1_Click();   // 打印
  void Command2_Click();   // 增加
  void Command5_Click();   // 修改
  void Command6_Click();   // 删除
  void Command7_Click();   // 导出Excel

protected:
  payroll::ListSql refreshQuery() const override;
  payroll::ListSql emptyQuery() const override;

private:
  bool readItems();
  bool listed(int box) const;   // the rows shown carry the box's column
  void openDialog(WageWrite mode, const payroll::OtherWage& shown);
  QList<payroll::PayItem> items_;   // read by the last Ckh
};
