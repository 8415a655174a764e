/*
 * Shows a ledger report for a typed or chosen partner over a period, with the ledger kind
 * supplying the captions, table and column names, print layout and footer. Form_Load fills the
 * partner list and runs the first build. BuildRunningAccount has the rows worked out into a table
 * of the temporary connection and then shows that table, and printing, exporting and opening a
 * document start from the resulting grid.
 */
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QTableView>

#include "core/AppState.h"
#include "platform/Dialogs.h"
#include "widgets/LedgerForms.h"
#include "widgets/PeriodShortcutPanel.h"

RunningAccount::RunningAccount(const LedgerKind& kind) : ReportForm(kind.runningCaption), kind_(kind) {
  addTitle(QStringLiteral("Label2"), QStringLiteral("Label1"), kind.runningCaption);
  auto* label = new QLabel(kind.partner, this);
  label->setObjectName(QStringLiteral("Label5(1)"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  Combo1->setMinimumContentsLength(12);
  filterRow()->addWidget(label);
  filterRow()->addWidget(Combo1);
  filterRow()->addSpacing(12);
  addButton(QStringLiteral("Command1"), QStringLiteral("打印"), [this] { Command1_Click(); });
  addButton(QStringLiteral("Command2"), QStringLiteral("导出Excel"), [this] { Command2_Click(); });
  addButton(QStringLiteral("Command5"), QStringLiteral("单据"), [this] { Command5_Click(); });
  addFooterLabel(QStringLiteral("Label15"), kind.runningFooter);
  addCloseButton();
  setGridFormat(kind.runningFormat);
  // Widths are shares of w in 9100ths: with w = 910 a part of 1000 becomes 100. The visible parts
  // add up to 8600, and the zeros give the first and the last three columns no width.
  setColumnWidths([](int w) {
    auto part = [w](int twips) { return int(std::lround(w / 9100.0 * twips)); };
    return QList<int>{0, part(1000), part(1600), part(1800), part(1000), part(1000), part(1000), part(1200), 0, 0, 0};
  });
  // Counted from zero like the width list above, so moving a column means changing both.
  setAmountColumns({4, 5, 6, 7});
  periodPanel()->closeOn(grid_->viewport());
  connect(grid_, &QTableView::doubleClicked, this, [this] { Command5_Click(); });
}

void RunningAccount::Form_Load() {
  setThisMonth();
  auto& s = app::state();
  if (!s.MainConn) return;
  try {
    // Column and table names cannot be bound as query values, so they are put into the text from
    // kind_.
    QSqlQuery q = s.MainConn->select(QStringLiteral("select %1 from %2 order by ID").arg(kind_.partner, kind_.partnerTable));
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    // The blank first entry lets the user go back to no partner.
    if (!names.isEmpty()) {
      Combo1->addItem(QString());
      Combo1->addItems(names);
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取") + kind_.partner + QStringLiteral("失败：") + e.text, windowTitle());
  }
  // Runs after a failed read too, so the first build starts with an empty partner.
  Combo1->setEditText(QString());
  BuildRunningAccount();
}

void RunningAccount::BuildRunningAccount() {
  auto& s = app::state();
  if (!s.MainConn || !s.TempConn) return;
  const QString partner = Combo1->currentText();
  if (runBuild([&] { ledger::buildRunningAccount(*s.MainConn, *s.TempConn, kind_, partner, from(), to()); }))
    showRows(*s.TempConn, QStringLiteral("select * from %1 order by ID").arg(kind_.detailTable));
}

void RunningAccount::Command1_Click() { printLayout(kind_.runningLayout); }

void RunningAccount::Command2_Click() { exportGrid(kind_.runningCaption, {QString(), QString(), periodLine()}); }

void RunningAccount::Command5_Click() { openDocumentOfCurrentRow(QStringLiteral("记帐日期"), QStringLiteral("单号")); }
