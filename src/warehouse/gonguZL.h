#pragma once
// The tool movement journal "工具借出还入明细": every movement of the loan last clicked in the loan
// list, or of a search through the tools dialog; exported as shown. It writes nothing. The journal
// is a ReportWindow; this is its own part beside it, which the tools dialog calls back.
#include <QObject>

#include "core/Protocols.h"

class ReportWindow;

class gonguZL : public QObject, public ToolJournal {
  Q_OBJECT
public:
  // Points the journal at the movements of the loan last clicked in the loan list.
  explicit gonguZL(ReportWindow& journal);

  void Cajchl(const ToolsDialogValues& values) override;

  void Command6_Click();   // 查找

private:
  ReportWindow& journal_;
};
