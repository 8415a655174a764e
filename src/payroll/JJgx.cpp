/*
 * Lists the operations of one pay kind and turns dialog entries into calls that add, re-rate or
 * search them. The buttons open the JJgxEdit dialog through openDialog, and its entry comes back
 * through AddGz, EdiTGz or SeaGz. The result of AddGz and EdiTGz tells the dialog whether it may
 * move on, not whether a row was written.
 */
#include "payroll/JJgx.h"

#include <QTableView>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(JJgx, Forms::Kind::Child)

JJgx::JJgx() : NameList(QStringLiteral("JJgxEdit"), {2000, 2000, 1400}, 5940, 4080) {
  setWindowTitle(payroll::operationKindText(kind()));
  addButton(QStringLiteral("Command1"), QStringLiteral("新增"), &JJgx::Command1_Click);
  addButton(QStringLiteral("Command3"), QStringLiteral("删除"), &JJgx::Command3_Click);
  addButton(QStringLiteral("Command2"), QStringLiteral("修改"), &JJgx::Command2_Click);
  addButton(QStringLiteral("Command5"), QStringLiteral("查找"), &JJgx::Command5_Click);
  addButton(QStringLiteral("Command4"), QStringLiteral("关闭"), &JJgx::Command4_Click);
  connect(MSHFlexGrid1, &QTableView::doubleClicked, this, &JJgx::Command2_Click);
}

void JJgx::openKind(PayKind kind) {
  setWindowTitle(payroll::operationKindText(kind));
  NameList::openKind(kind);
}

payroll::ListSql JJgx::fullList() const { return payroll::operationList(kind()); }

void JJgx::Command1_Click() { openDialog(PayrollEntryMode::Add); }

void JJgx::Command2_Click() {
  // With no current row there is nothing to preset, so the button and the double click both do
  // nothing.
  if (currentRow() < 0) return;
  openDialog(PayrollEntryMode::Modify,
             {current(QStringLiteral("工序名称")).toString(), current(QStringLiteral("所属工种")).toString(),
              fmt::plainText(current(QStringLiteral("工价")).toDouble())});
}

void JJgx::Command5_Click() { openDialog(PayrollEntryMode::Find); }

void JJgx::Command3_Click() {
  if (currentRow() < 0) return;
  deleteCurrent(QStringLiteral("确实要删除[") + current(QStringLiteral("工序名称")).toString() + QStringLiteral("]-[") +
                    current(QStringLiteral("所属工种")).toString() + QStringLiteral("]吗？"),
                &payroll::removeOperation);
}

void JJgx::Command4_Click() { close(); }

void JJgx::Tgx() { close(); }

bool JJgx::AddGz(const PayrollEntry& entry) {
  // The kind is this window's own, since the dialog's entry() does not fill one in. A rate that
  // does not parse would count as 0, but JJgxEdit::complete() refuses such text before an add.
  const payroll::Result r = payroll::addOperation(app::mainConnection(), kind(), entry.name, entry.jobType,
                                                  fmt::parse(entry.rate).value_or(0));
  // A duplicate is reported yet returns true, so the dialog empties the job type for another try;
  // a failed write returns false and the typed values stay.
  if (!told(r, QStringLiteral("有重复！"), QStringLiteral("工序定义"))) return r.outcome == payroll::Outcome::Duplicate;
  requery();
  return true;
}

bool JJgx::EdiTGz(const PayrollEntry& entry) {
  const int row = currentRow();
  if (row < 0) return true;
  // The row is found by its ID, and its position was noted beforehand so that requeryAt can return
  // to it.
  const payroll::Result r = payroll::changeRate(app::mainConnection(), kind(), current(QStringLiteral("ID")).toLongLong(),
                                                entry.name, entry.jobType, fmt::parse(entry.rate).value_or(0));
  if (!told(r, QStringLiteral("有重复！"), QStringLiteral("工序定义"))) return r.outcome != payroll::Outcome::Failed;
  requeryAt(row);
  return true;
}

void JJgx::SeaGz(const PayrollEntry& entry) {
  // One filled field is enough for a search: a name with a blank job type searches, while two
  // blank fields bring back the full list.
  const bool matching = !entry.name.trimmed().isEmpty() || !entry.jobType.trimmed().isEmpty();
  showList(matching ? payroll::operationSearch(kind(), entry.name, entry.jobType) : payroll::operationList(kind()));
}
