#pragma once
// The tool movement journal "工具借出还入明细": every movement of the loan last clicked in the loan
// list, or of a search through the tools dialog; exported as shown. It writes nothing.
#include "core/Protocols.h"
#include "warehouse/ToolList.h"

class gonguZL : public ToolList, public ToolJournal {
  Q_OBJECT
public:
  gonguZL();
  void Form_Load() override;

  void Cajchl(const ToolsDialogValues& values) override;

  void Command6_Click();   // 查找
  void Command7_Click();   // 导出Excel
  void Command1_Click();   // 关闭
};
