#pragma once
// The tool-stock list "工具借出": every tool on hand per warehouse, with its total and the quantity
// lent out. Lends or issues through the tools dialog, searches, opens the loan list, exports.
#include <QVariantList>

#include "core/Protocols.h"
#include "warehouse/ToolList.h"

class GonguJC : public ToolList, public ToolStockList {
  Q_OBJECT
public:
  GonguJC();
  void Form_Load() override;

  void GgJC(const ToolsDialogValues& values) override;
  void Caggkc(const ToolsDialogValues& values) override;

  void Command10_Click();   // 借出
  void Command6_Click();    // 查找
  void Command9_Click();    // 还入
  void Command7_Click();    // 导出Excel
  void Command2_Click();    // 关闭

private:
  QString ToolCategoryFilter;   // the condition keeping the tools, built at load
  QVariantList filterBinds_;
};
