/*
 * Computes a pay sheet for a date range, a department and an employee, shows it in the grid, and
 * passes it on to printing, export and pay slips. The combo handlers just re-read staff_; the
 * calculation waits for Command4_Click, which runs Ckh. Ckh hands staff_ to payroll::runSheet and
 * keeps the resulting query in sheet_, which refreshQuery returns as well.
 */
#include "payroll/JGzGL.h"

#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QPushButton>
#include <QTableView>

#include "core/Session.h"
#include "core/StatusPanel.h"
#include "payroll/PrintGrid.h"
#include "payroll/WageBook.h"
#include "platform/Dialogs.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

LORVAN_FORM(JGzGL, Forms::Kind::Child)

namespace {
const QString kTitle = QStringLiteral("工资管理");

void failed(const QString& reason) { ui::msgBox(QStringLiteral("数据汇总失败：") + reason, QStringLiteral("提示")); }
}  // namespace

JGzGL::JGzGL() : PayrollListFrame(kTitle, kTitle, QStringLiteral("正在加载:工资管理数据,请稍后...")) {
  readFromWork();
  formatEmptyGrid();
  print_ = addButton(QStringLiteral("Command1"), QStringLiteral("打印"), [this] { Command1_Click(); });
  export_ = addButton(QStringLiteral("Command2"), QStringLiteral("导出Excel"), [this] { Command2_Click(); });
  slips_ = addButton(QStringLiteral("Command5"), QStringLiteral("工资条"), [this] { Command5_Click(); });
  addFooterLabel(QStringLiteral("Label15"), kTitle);
  addCloseButton();
  // The activated signal comes from a user's choice, not from code, so refilling Combo2 in
  // readStaff does not set off Gxinmin7.
  connect(Combo2, &QComboBox::activated, this, &JGzGL::Gxinmin7);
}

payroll::ListSql JGzGL::emptyQuery() const { return {QStringLiteral("select 部门,姓名,ID from Gmain where 1=0"), {}}; }

void JGzGL::Form_Load() {
  PayrollListFrame::Form_Load();
  // Fills staff_ for all departments, so a refresh works before anything is chosen in either
  // combo. Combo2 is not filled here.
  readStaff(payroll::allDepartments(), {}, false, false);
  for (QWidget* w : std::initializer_list<QWidget*>{MSHFlexGrid1, MSHFlexGrid2, print_, export_, slips_}) w->setEnabled(false);
}

void JGzGL::readStaff(const QString& department, const QString& employee, bool byDepartment, bool fillNames) {
  try {
    // A failed read throws before the assignment, so staff_ and the names in Combo2 stay as they
    // were.
    staff_ = payroll::staffInScope(app::mainConnection(), department, employee, byDepartment);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTitle);
    return;
  }
  if (!fillNames) return;
  Combo2->clear();
  for (const payroll::StaffRow& s : staff_) Combo2->addItem(s.name);
  // Adding to an empty combo can make its first entry current; -1 undoes that, so no employee is
  // preselected.
  Combo2->setCurrentIndex(-1);
}

void JGzGL::Gxinmin5() { readStaff(department(), {}, false, true); }

void JGzGL::Gxinmin7() {
  // The flag is true when all departments are chosen and the employee is blank; one department
  // with a blank employee gives false. The names are not refilled, as that would wipe the choice
  // just made.
  const bool every = payroll::everyDepartment(department()) && employee().trimmed().isEmpty();
  readStaff(department(), employee(), every, false);
}

bool JGzGL::Ckh() {
  const payroll::SheetRun run =
      payroll::runSheet(app::mainConnection(), app::tempConnection(), {from(), to(), department(), employee(), staff_});
  // Leaving here keeps the previous format_ and sheet_, so the sheet already shown still matches
  // them.
  if (!run.error.isEmpty()) {
    failed(run.error);
    return false;
  }
  format_ = run.format;
  sheet_ = run.sheet;
  setGridFormat(format_);
  setMoneyColumns(run.amounts);
  if (!runQuery(sheet_)) return false;
  // The row number is the sheet's own, never seen.
  MSHFlexGrid1->setColumnHidden(rows().columnCount() - 1, true);
  // Items with an invalid formula are named to the user but do not fail the run: the result is
  // still true and Command4_Click enables the buttons.
  if (!run.refused.isEmpty())
    ui::msgBox(QStringLiteral("工资项目[") + run.refused.join(QStringLiteral("、")) + QStringLiteral("]公式无效！"), kTitle);
  return true;
}

void JGzGL::Command4_Click() {
  // Print, export and the slips take a computed sheet: on once one has been computed, and a later
  // failure keeps the sheet shown.
  if (status::run(QStringLiteral("正在加载:工资管理数据,请稍后..."), [this] { return Ckh(); }))
    for (QWidget* w : std::initializer_list<QWidget*>{MSHFlexGrid1, MSHFlexGrid2, print_, export_, slips_}) w->setEnabled(true);
}

void JGzGL::Command1_Click() {
  payroll::GridPrintout p = payroll::gridContents(MSHFlexGrid1);
  p.title = QStringLiteral("工 资 报 表");
  p.from = from();
  p.to = to();
  payroll::PrintGrid(p);
}

void JGzGL::Command2_Click() { exportRows(kTitle); }

void JGzGL::Command5_Click() {
  // A slip per sheet row, of the columns the sheet shows (never its row number).
  const payroll::GridPrintout shown = payroll::gridContents(MSHFlexGrid1);
  const QString heading = DTPicker1->text() + QStringLiteral(" 至 ") + DTPicker2->text() + QStringLiteral(" 工资发放条");
  // The slips are built from the captions and rows read off the grid, through the temporary
  // connection. The report opens after that has succeeded.
  const QString error = payroll::buildSlips(app::tempConnection(), shown.captions, shown.rows, heading);
  if (!error.isEmpty()) {
    failed(error);
    return;
  }
  dataenv::show(QStringLiteral("GztR"));
}
