#pragma once
// The tool-stock list "工具借出": every tool on hand per warehouse, with its total and the quantity
// lent out. Lends or issues through the tools dialog, searches, opens the loan list, exports. The
// list is a ReportWindow; this is its own part beside it, which the tools dialog calls back.
#include <QObject>
#include <QVariantList>

#include "core/Protocols.h"

class ReportWindow;

class GonguJC : public QObject, public ToolStockList {
  Q_OBJECT
public:
  // Builds the condition keeping the tools and points the list at the tools on hand.
  explicit GonguJC(ReportWindow& list);

  void GgJC(const ToolsDialogValues& values) override;
  void Caggkc(const ToolsDialogValues& values) override;

  void Command10_Click();   // 借出
  void Command6_Click();    // 查找
  void Command9_Click();    // 还入

private:
  ReportWindow& list_;
  QString ToolCategoryFilter;   // the condition keeping the tools, built at load
  QVariantList filterBinds_;
};
