#pragma once
// The overdue receivables: sales invoices past their collection deadline with money still open.
#include "widgets/ReportForm.h"

class ChaoqiYS : public ReportForm {
  Q_OBJECT
public:
  ChaoqiYS();
  void Form_Load() override;
  void Command4_Click() override;   // 单据: the clicked invoice, or the first
  void Command1_Click();            // 导出Excel
  void Command2_Click();            // 报表打印
};
