#pragma once
// The loan list "工具还入": the tool loans still out. Returns or scraps through the tools dialog,
// searches the loans, opens the movement journal of the loan last clicked, exports.
#include "core/Protocols.h"
#include "warehouse/ToolList.h"

class QLineEdit;

class GonguHL : public ToolList, public ToolLoanList {
  Q_OBJECT
public:
  GonguHL();
  void Form_Load() override;

  void Gghlbf(const ToolsDialogValues& values) override;
  void Cagghl(const ToolsDialogValues& values) override;
  // The 借出时间 of the loan last clicked; empty before any click.
  QString clickedLoan() const;

  void Command9_Click();   // 工具还入
  void Command6_Click();   // 查找
  void Command1_Click();   // 工具借出还入明细
  void Command7_Click();   // 导出Excel
  void Command2_Click();   // 关闭
  void MSHFlexGrid1_Click();

private:
  QLineEdit* Text1;   // hidden: the clicked loan's key
};
