#pragma once
// The three report windows of a partner ledger, built once over a LedgerKind: the book of every
// partner's balances, one partner's detail with running balances, and the running account.
// Each area's forms configure them with its kind.
#include "core/Ledger.h"
#include "core/Protocols.h"
#include "widgets/ReportForm.h"

class QComboBox;

// Every partner's opening balance, movement and closing balance over a period, with a total row.
class LedgerBook : public ReportForm {
  Q_OBJECT
public:
  void Form_Load() override;
  void Command4_Click() override { RebuildBook(); }
  void RebuildBook();
  void MSHFlexGrid1_Click(int row);   // takes the row's partner and recorded opening balance
  void Command1_Click();              // 明细帐: the chosen partner's detail for this period
  void Command2_Click();              // 打印
  void Command5_Click();              // 导出Excel

  QString chosenPartner() const { return partner_; }

protected:
  explicit LedgerBook(const LedgerKind& kind);
  const LedgerKind& kind_;

private:
  QString partner_;
  double opening_ = 0;
};

// One partner's postings of a period after an opening row, each with its running balance.
class LedgerDetail : public ReportForm, public LedgerDetailProtocol {
  Q_OBJECT
public:
  void showPartner(const QString& partner, double opening, const QDate& from, const QDate& to) override;
  void Command4_Click() override;
  void Command1_Click();   // 打印
  void Command2_Click();   // 导出Excel
  void Command5_Click();   // 单据

  QString partner() const { return partner_; }

protected:
  explicit LedgerDetail(const LedgerKind& kind);
  const LedgerKind& kind_;

private:
  QLabel* Label2;
  QString partner_;
  double opening_ = 0;
};

// The postings of a period for all partners or one, partner by partner, with a grand total.
class RunningAccount : public ReportForm {
  Q_OBJECT
public:
  void Form_Load() override;
  void Command4_Click() override { BuildRunningAccount(); }
  void BuildRunningAccount();
  void Command1_Click();   // 打印
  void Command2_Click();   // 导出Excel
  void Command5_Click();   // 单据

protected:
  explicit RunningAccount(const LedgerKind& kind);
  const LedgerKind& kind_;

private:
  QComboBox* Combo1;
};

// The report commands and print layouts of a kind's book, detail and running account; the area
// of the kind registers them at start.
void addLedgerReports(const LedgerKind& kind);
