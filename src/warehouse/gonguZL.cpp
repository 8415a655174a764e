/*
 * Registers the tool movement journal as a report window and attaches the part that points it at
 * its rows. The constructor replaces the registered row source with the query for one loan; later
 * a search from the tools dialog arrives in Cajchl and replaces it again.
 */
#include "warehouse/gonguZL.h"

#include "warehouse/GonguHL.h"
#include "warehouse/ToolLending.h"
#include "warehouse/ToolReports.h"
#include "warehouse/gonguJH.h"
#include "widgets/form/Forms.h"
#include "widgets/report/ReportCompanion.h"

LORVAN_REPORT(gonguZL) {
  ReportSpec s = tools::listFrame(Forms::nameOf<gonguZL>(), QStringLiteral("工具借出还入明细"), QStringLiteral("工具借出还入明细"),
                                  QStringLiteral("Command1"));
  s.columns = tools::loanColumns(QStringLiteral("时间"), QStringLiteral("借出时间"), 0);
  s.rowsFrom = tools::loanJournal(QString()).rowsFrom;
  s.binds = [](const QDate&, const QDate&) { return QVariantList{QString()}; };
  s.parts << ReportCompanion::part([](ReportWindow& w) { return new gonguZL(w); });
  s.buttons.prepend(tools::runs(QStringLiteral("Command6"), QStringLiteral("查找"), &gonguZL::Command6_Click));
  return s;
}

gonguZL::gonguZL(ReportWindow& journal) : QObject(&journal), journal_(journal) {
  // The loan list's key is read once, when the journal opens.
  QString loan;
  // Either lookup can come back null, for instance when the loan list is not open. The loan key
  // then stays null, and the journal is still given the query loanJournal builds for it.
  if (auto* loans = qobject_cast<ReportWindow*>(Forms::find(Forms::nameOf<GonguHL>())))
    if (auto* list = qobject_cast<GonguHL*>(ReportCompanion::of(*loans))) loan = list->clickedLoan();
  const tools::Query q = tools::loanJournal(loan);
  journal_.setRowsFrom(q.rowsFrom, q.binds);
}

void gonguZL::Cajchl(const ToolsDialogValues& values) {
  const tools::Query q = tools::journalSearch(values);
  journal_.showFrom(q.rowsFrom, q.binds, tools::searchFailed());
}

void gonguZL::Command6_Click() { gonguJH::open(gonguJH::Mode::JournalSearch, this); }
