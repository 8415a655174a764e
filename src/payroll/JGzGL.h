#pragma once
// The pay sheet window (工资管理) on the payroll list frame: the sheet is computed only on a refresh
// (Ckh), then printed through the print preview, exported, or cut into pay slips (GztR). The
// employees of the sheet follow the department and employee choices (Gxinmin5, Gxinmin7).
#include "payroll/PaySheet.h"
#include "payroll/PayrollListFrame.h"

class QPushButton;

class JGzGL : public PayrollListFrame {
  Q_OBJECT
public:
  JGzGL();
  void Form_Load() override;

  // Computes the sheet over the pickers, the filters and the employees in scope; false when it failed.
  bool Ckh();
  void Gxinmin5();   // a department chosen: its employees, for the list and the sheet
  void Gxinmin7();   // an employee chosen: the sheet's employees narrowed to it
  void Combo1_Click() override { Gxinmin5(); }
  void Command4_Click() override;   // 刷 新
  void Command1_Click();            // 打印
  void Command2_Click();            // 导出Excel
  void Command5_Click();            // 工资条

  const QList<payroll::StaffRow>& staff() const { return staff_; }
  const QString& sheetFormat() const { return format_; }

protected:
  payroll::ListSql refreshQuery() const override { return sheet_; }
  payroll::ListSql emptyQuery() const override;

private:
  void readStaff(const QString& department, const QString& employee, bool byDepartment, bool fillNames);
  QList<payroll::StaffRow> staff_;
  payroll::ListSql sheet_;
  QString format_;
  QPushButton *print_, *export_, *slips_;
};
