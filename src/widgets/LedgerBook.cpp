#include <QTableView>

#include "core/AppState.h"
#include "widgets/Forms.h"
#include "widgets/LedgerForms.h"
#include "widgets/PeriodShortcutPanel.h"

LedgerBook::LedgerBook(const LedgerKind& kind) : ReportForm(kind.bookCaption), kind_(kind) {
  addTitle(QStringLiteral("Label2"), QStringLiteral("Label1"), kind.bookTitle);
  addButton(QStringLiteral("Command1"), QStringLiteral("明细帐"), [this] { Command1_Click(); });
  addButton(QStringLiteral("Command2"), QStringLiteral("打印"), [this] { Command2_Click(); });
  addButton(QStringLiteral("Command5"), QStringLiteral("导出Excel"), [this] { Command5_Click(); });
  if (!kind.bookFooter.isEmpty()) addFooterLabel(QStringLiteral("Label3"), kind.bookFooter);
  addCloseButton();
  setGridFormat(kind.bookFormat);
  setColumnWidths([](int) { return QList<int>{1800, 1600, 1600, 1600, 1600, 600, 1}; });
  setAmountColumns({1, 2, 3, 4});
  periodPanel()->setClickOpens(false);
  periodPanel()->closeOn(this);
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) { MSHFlexGrid1_Click(i.row()); });
  connect(grid_, &QTableView::doubleClicked, this, [this] { Command1_Click(); });
}

void LedgerBook::Form_Load() {
  setThisMonth();
  RebuildBook();
}

void LedgerBook::RebuildBook() {
  auto& s = app::state();
  if (!s.MainConn || !s.TempConn) return;
  if (runBuild([&] { ledger::buildBook(*s.MainConn, *s.TempConn, kind_, from(), to()); }))
    showRows(*s.TempConn, QStringLiteral("select * from %1 order by ID").arg(kind_.bookTable));
}

void LedgerBook::MSHFlexGrid1_Click(int row) {
  if (row < 0 || row >= rowCount()) return;
  // The total row has no detail of its own.
  const bool total = row == rowCount() - 1 && cell(row, QStringLiteral("原期初结存")).isNull();
  partner_ = total ? QString() : cell(row, kind_.partner).toString();
  opening_ = total ? 0 : cell(row, QStringLiteral("原期初结存")).toDouble();
}

void LedgerBook::Command1_Click() {
  // A detail already open only comes to the front, with the partner and period it has.
  if (Forms::find(kind_.detailForm)) {
    Forms::show(kind_.detailForm);
    return;
  }
  if (kind_.bookDetailOfCurrentRow) MSHFlexGrid1_Click(currentRow());
  if (partner_.trimmed().isEmpty()) return;
  auto* detail = dynamic_cast<LedgerDetailProtocol*>(Forms::load(kind_.detailForm));
  if (!detail) return;
  detail->showPartner(partner_, opening_, from(), to());
  Forms::show(kind_.detailForm);
}

void LedgerBook::Command2_Click() { printLayout(kind_.bookLayout); }

void LedgerBook::Command5_Click() { exportGrid(kind_.bookTitle); }
