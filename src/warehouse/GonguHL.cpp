/*
 * Adds returning, searching and a way to the journal to a report window listing open tool loans.
 * The registration sets the columns, starting rows and buttons and attaches a GonguHL to the
 * window. Two of the buttons open the gonguJH dialog with this object as its caller, and the
 * answers arrive in Gghlbf and Cagghl, which can replace the rows on show.
 */
#include "warehouse/GonguHL.h"

#include <QSqlQuery>
#include <QTableView>

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "warehouse/ToolLending.h"
#include "warehouse/ToolReports.h"
#include "warehouse/gonguJH.h"
#include "warehouse/gonguZL.h"
#include "widgets/form/Forms.h"
#include "widgets/report/ReportCompanion.h"

LORVAN_REPORT(GonguHL) {
  ReportSpec s = tools::listFrame(Forms::nameOf<GonguHL>(), QStringLiteral("工具还入"), QStringLiteral("工具还入"),
                                  QStringLiteral("Command2"));
  s.columns = tools::loanColumns(QStringLiteral("借出时间"), QStringLiteral("未还"), 500);
  s.rowsFrom = tools::openLoans().rowsFrom;
  s.parts << ReportCompanion::part([](ReportWindow& w) { return new GonguHL(w); });
  // The list's own buttons go in front of those from listFrame. The QList type is spelled out
  // because a bare braced list cannot be an operand of +.
  s.buttons = QList<ReportButton>{tools::runs(QStringLiteral("Command9"), QStringLiteral("工具还入"), &GonguHL::Command9_Click),
                                  tools::runs(QStringLiteral("Command6"), QStringLiteral("查找"), &GonguHL::Command6_Click),
                                  tools::runs(QStringLiteral("Command1"), QStringLiteral("工具借出还入明细"), &GonguHL::Command1_Click)} +
              s.buttons;
  return s;
}

// The window becomes the QObject parent and so deletes this part. A double click emits clicked
// first, so Text1 is already set when the journal opens.
GonguHL::GonguHL(ReportWindow& list) : QObject(&list), list_(list) {
  connect(list.grid(), &QTableView::clicked, this, &GonguHL::MSHFlexGrid1_Click);
  connect(list.grid(), &QTableView::doubleClicked, this, &GonguHL::Command1_Click);
}

// Only a successful booking reloads the list, and it reloads all open loans, dropping an earlier
// search. The message appears either way.
void GonguHL::Gghlbf(const ToolsDialogValues& values) {
  const tools::Outcome done = tools::settle(app::mainConnection(), values);
  if (done.done) list_.showFrom(tools::openLoans().rowsFrom, {});
  ui::msgBox(done.text, done.title);
}

// Probes for one row first, so a failed or empty search leaves the present list standing. rowsFrom
// must therefore be text that can directly follow "from".
void GonguHL::Cagghl(const ToolsDialogValues& values) {
  const tools::Query q = tools::loanSearch(values);
  bool found = false;
  try {
    found = app::mainConnection().select(QStringLiteral("select 1 from ") + q.rowsFrom, q.binds).next();
  } catch (const db::DbError&) {
    ui::msgBox(tools::searchFailed().text, tools::searchFailed().title);
    return;
  }
  if (!found) {
    ui::msgBox(QStringLiteral("没找到你所要的记录！"), QStringLiteral("工具查找"));
    return;
  }
  list_.showFrom(q.rowsFrom, q.binds, tools::searchFailed());
}

void GonguHL::MSHFlexGrid1_Click() {
  const int row = tools::currentRow(list_);
  // Without a current row the previous loan stays remembered.
  if (row >= 0) Text1 = tools::text(list_, row, QStringLiteral("借出时间"));
}

void GonguHL::Command9_Click() {
  const int row = tools::currentRow(list_);
  if (row < 0) return;
  auto cell = [&](const char* field) { return tools::text(list_, row, QString::fromUtf8(field)); };
  ToolsDialogValues loan;
  loan.department = cell("部门");
  loan.employee = cell("姓名");
  loan.warehouse = cell("仓库");
  loan.name = cell("工具名");
  loan.quantity = cell("数量");
  loan.code = cell("货品编码");
  loan.loanTime = cell("借出时间");
  loan.unit = cell("单位");
  if (gonguJH* d = gonguJH::open(gonguJH::Mode::Return, this)) d->setLoan(loan);
}

void GonguHL::Command6_Click() { gonguJH::open(gonguJH::Mode::LoanSearch, this); }

void GonguHL::Command1_Click() { Forms::show(Forms::nameOf<gonguZL>()); }
