#pragma once
// The loan list "工具还入": the tool loans still out. Returns or scraps through the tools dialog,
// searches the loans, opens the movement journal of the loan last clicked, exports. The list is a
// ReportWindow; this is its own part beside it, which the tools dialog calls back.
#include <QObject>

#include "core/Protocols.h"

class ReportWindow;

class GonguHL : public QObject, public ToolLoanList {
  Q_OBJECT
public:
  explicit GonguHL(ReportWindow& list);

  void Gghlbf(const ToolsDialogValues& values) override;
  void Cagghl(const ToolsDialogValues& values) override;
  // The 借出时间 of the loan last clicked; empty before any click.
  QString clickedLoan() const { return Text1; }

  void Command9_Click();   // 工具还入
  void Command6_Click();   // 查找
  void Command1_Click();   // 工具借出还入明细
  void MSHFlexGrid1_Click();

private:
  ReportWindow& list_;
  QString Text1;   // the clicked loan's key
};
