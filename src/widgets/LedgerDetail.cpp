#include <QLabel>
#include <QTableView>

#include "core/AppState.h"
#include "widgets/LedgerForms.h"
#include "widgets/PeriodShortcutPanel.h"

LedgerDetail::LedgerDetail(const LedgerKind& kind) : ReportForm(kind.detailCaption), kind_(kind) {
  addTitle(QStringLiteral("Label3"), QStringLiteral("Label1"), kind.detailCaption);
  Label2 = addInfoLine(QStringLiteral("Label2"));
  addButton(QStringLiteral("Command1"), QStringLiteral("打印"), [this] { Command1_Click(); });
  addButton(QStringLiteral("Command2"), QStringLiteral("导出Excel"), [this] { Command2_Click(); });
  addFooterLabel(QStringLiteral("Label15"), kind.detailFooter);
  addButton(QStringLiteral("Command5"), QStringLiteral("单据"), [this] { Command5_Click(); });
  addCloseButton();
  setGridFormat(kind.detailFormat);
  setColumnWidths([](int w) {
    auto part = [w](int twips) { return int(std::lround(w / 8000.0 * twips)); };
    return QList<int>{0, 1000, part(1000), part(1600), part(1000), part(1000), part(1000), part(1200), 0, 0, 0};
  });
  setAmountColumns({4, 5, 6, 7});
  periodPanel()->closeOn(grid_->viewport());
  periodPanel()->closeOn(this);
  connect(grid_, &QTableView::doubleClicked, this, [this] { Command5_Click(); });
}

void LedgerDetail::showPartner(const QString& partner, double opening, const QDate& from, const QDate& to) {
  partner_ = partner.trimmed();
  opening_ = opening;
  Label2->setText(kind_.partner + QStringLiteral(":") + partner);
  DTPicker1->setDate(from);
  DTPicker2->setDate(to);
  Command4_Click();
}

void LedgerDetail::Command4_Click() {
  auto& s = app::state();
  if (!s.MainConn || !s.TempConn) return;
  const bool built = runBuild(
      [&] { ledger::buildDetail(*s.MainConn, *s.TempConn, kind_, partner_, opening_, from(), to()); },
      kind_.detailProgress);
  if (built) showRows(*s.TempConn, QStringLiteral("select * from %1 order by ID").arg(kind_.detailTable));
}

void LedgerDetail::Command1_Click() { printLayout(kind_.detailLayout); }

void LedgerDetail::Command2_Click() { exportGrid(kind_.detailCaption, {Label2->text(), QString(), periodLine()}); }

void LedgerDetail::Command5_Click() { openDocumentOfCurrentRow(QStringLiteral("记帐日期"), QStringLiteral("单号")); }
