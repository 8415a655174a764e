/*
 * Carries one kind's wage lines between the grid, the line dialog and the database. Adding and
 * changing both go through openDialog(); the dialog hands its line back to the list through
 * store(), and JJgzAddR() writes it before it touches the grid. A change or a deletion finds its
 * line by the ID in the current row.
 */
#include "payroll/WageList.h"

#include <QComboBox>
#include <QTableView>

#include "core/Session.h"
#include "payroll/ListRead.h"
#include "payroll/WageBook.h"
#include "payroll/WageLineEdit.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

LORVAN_FORM(JiJianGz, Forms::Kind::Child)
LORVAN_FORM(JishiGz, Forms::Kind::Child)

namespace {
QString kindWord(PayKind kind) { return kind == PayKind::Piece ? QStringLiteral("计件") : QStringLiteral("计时"); }
}  // namespace

// The base class is built before kind_, so its texts come from the parameter; by the time the body
// calls title(), the member is set.
WageList::WageList(PayKind kind)
    : PayrollListFrame(kind == PayKind::Piece ? QStringLiteral("计件工资操作") : QStringLiteral("计时工资"),
                       kindWord(kind) + QStringLiteral("工资"),
                       QStringLiteral("正在加载:") + kindWord(kind) + QStringLiteral("工资数据,请稍后...")),
      kind_(kind) {
  const QString k = kindWord(kind);
  // arg() fills every %1 in one call, so 计件 gives 计件工种, 计件工序 and 计件数量.
  setGridFormat(QStringLiteral("<部门|<姓名|<日期|<%1工种|<%1工序|>　%1数量|>　　工价|>　　合计金额|<ID").arg(k));
  // Seven columns of 1000 parts, the amount at 1200 and the ID at 0, out of 8700: a width of 870
  // gives 100 each, then 120 and 0. The ID takes no width, yet its value is what changes and
  // deletions go by.
  setColumnWidths([](int w) {
    QList<int> widths;
    for (int c = 0; c < 7; ++c) widths << qRound(w / 8700.0 * 1000);
    return widths << qRound(w / 8700.0 * 1200) << 0;
  });
  addButton(QStringLiteral("Command2"), QStringLiteral("增加"), [this] { Command2_Click(); });
  addButton(QStringLiteral("Command5"), QStringLiteral("修改"), [this] { Command5_Click(); });
  addButton(QStringLiteral("Command6"), QStringLiteral("删除"), [this] { Command6_Click(); });
  addButton(QStringLiteral("Command1"), QStringLiteral("打印"), [this] { Command1_Click(); });
  addButton(QStringLiteral("Command7"), QStringLiteral("导出Excel"), [this] { Command7_Click(); });
  addFooterLabel(QStringLiteral("Label15"), title());
  addCloseButton();
  // The signal's index is dropped, since Command5_Click() takes no argument and asks for the
  // current row itself.
  connect(MSHFlexGrid1, &QTableView::doubleClicked, this, &WageList::Command5_Click);
}

QString WageList::title() const { return kindWord(kind_) + QStringLiteral("工资"); }
// These must stay the names under which the two line dialogs are registered, as openDialog() finds
// them by name alone.
QString WageList::dialogName() const { return kind_ == PayKind::Piece ? QStringLiteral("JJLLedit") : QStringLiteral("JsLLedit"); }

payroll::ListSql WageList::refreshQuery() const { return payroll::wageList(kind_, from(), to(), department(), employee()); }
payroll::ListSql WageList::emptyQuery() const { return payroll::emptyWageList(kind_); }

// A failed read gives nullopt after the message, so the caller can tell it from a department with
// no employees, which gives an empty list.
std::optional<QStringList> WageList::Sxinmin(const QString& department) {
  try {
    return payroll::employeesInService(app::mainConnection(), department);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
    return std::nullopt;
  }
}

bool WageList::JJgzAddR(const wages::WageLine& line, WageWrite mode) {
  const qlonglong id = current(QStringLiteral("ID")).toLongLong();
  if (mode == WageWrite::Overwrite && currentRow() < 0) return false;
  const payroll::Written w = mode == WageWrite::Append ? payroll::appendLine(app::mainConnection(), kind_, line)
                                                       : payroll::overwriteLine(app::mainConnection(), kind_, id, line);
  if (!tellOutcome(w.outcome, w.error, QStringLiteral("保存"))) return false;
  // Reached only after a successful write. A new row takes the ID that the write returned, while
  // an overwritten one keeps its own, so a later change or deletion finds the right line.
  if (mode == WageWrite::Append)
    appendRow(payroll::storedRow(line, w.id));
  else
    replaceCurrent(payroll::storedRow(line, id));
  return true;
}

void WageList::Command2_Click() {
  openDialog(WageWrite::Append, {});
}

void WageList::Command5_Click() {
  const int row = currentRow();
  if (row < 0) return;
  // The job type, operation and quantity columns are named differently for each kind, so their
  // names come from the kind's table.
  const wages::WageTable& t = wages::tableOf(kind_);
  // The date must read as yyyy/MM/dd once trimmed; other text gives an invalid QDate. An amount
  // that is not a number becomes 0.
  const wages::WageLine line{current(QStringLiteral("部门")).toString(),
                             current(QStringLiteral("姓名")).toString(),
                             QDate::fromString(current(QStringLiteral("日期")).toString().trimmed(), QStringLiteral("yyyy/MM/dd")),
                             current(t.jobType).toString(),
                             current(t.operation).toString(),
                             current(t.quantity).toDouble(),
                             current(QStringLiteral("工价")).toDouble(),
                             current(QStringLiteral("合计金额")).toDouble()};
  openDialog(WageWrite::Overwrite, line);
}

void WageList::openDialog(WageWrite mode, const wages::WageLine& line) {
  // A dialog left from an earlier call is unloaded first; the cast then skips openFor() if no line
  // dialog was shown.
  Forms::unload(dialogName());
  if (auto* d = qobject_cast<WageLineEdit*>(Forms::show(dialogName()))) d->openFor(this, mode, {departmentNames(), line});
}

void WageList::Command6_Click() {
  if (currentRow() < 0) return;
  if (ui::msgBox(QStringLiteral("确实要删除吗？"), QStringLiteral("删除"), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
  // An empty text means the line was removed. On failure the list stays as it is; on success it is
  // read again.
  const QString error = payroll::removeLine(app::mainConnection(), kind_, current(QStringLiteral("ID")).toLongLong());
  if (!error.isEmpty()) {
    ui::msgBox(QStringLiteral("删除失败：") + error, QStringLiteral("删除"));
    return;
  }
  requery();
}

void WageList::Command1_Click() { printRows(kind_ == PayKind::Piece ? QStringLiteral("JJgzmxR") : QStringLiteral("JSgzmxR")); }

void WageList::Command7_Click() { exportRows(title()); }
