/*
 * Lists the job types of one pay kind and carries out the adding, renaming and searching that the
 * JJgzEdit dialog asks for. Button handlers open the dialog with a mode; it answers through AddGz,
 * EdiTGz or SeaGz, which run the database call and then refresh the grid. A true result lets the
 * dialog move on, even where nothing was written.
 */
#include "payroll/JJgz.h"

#include "core/Session.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(JJgz, Forms::Kind::Child)

JJgz::JJgz() : NameList(QStringLiteral("JJgzEdit"), {4000}, 4680, 4110) {
  setWindowTitle(payroll::jobKindText(kind()));
  addButton(QStringLiteral("Command1"), QStringLiteral("添加"), &JJgz::Command1_Click);
  addButton(QStringLiteral("Command3"), QStringLiteral("删除"), &JJgz::Command3_Click);
  addButton(QStringLiteral("Command4"), QStringLiteral("修改"), &JJgz::Command4_Click);
  addButton(QStringLiteral("Command5"), QStringLiteral("查找"), &JJgz::Command5_Click);
  addButton(QStringLiteral("Command2"), QStringLiteral("关闭"), &JJgz::Command2_Click);
}

void JJgz::openKind(PayKind kind) {
  setWindowTitle(payroll::jobKindText(kind));
  NameList::openKind(kind);
}

payroll::ListSql JJgz::fullList() const { return payroll::jobTypeList(kind()); }

void JJgz::Command1_Click() { openDialog(PayrollEntryMode::Add); }

void JJgz::Command4_Click() {
  // A rename needs a current row, as its present name is what the dialog starts from.
  if (currentRow() < 0) return;
  openDialog(PayrollEntryMode::Modify, {current(QStringLiteral("工种")).toString(), {}, {}});
}

void JJgz::Command5_Click() { openDialog(PayrollEntryMode::Find); }

void JJgz::Command3_Click() {
  if (currentRow() < 0) return;
  // Only this kind's row goes: the same name of the other kind stays.
  deleteCurrent(QStringLiteral("确实要删除[") + current(QStringLiteral("工种")).toString() + QStringLiteral("]吗？"),
                &payroll::removeJobType);
}

void JJgz::Command2_Click() { close(); }

void JJgz::GzTc() { close(); }

bool JJgz::AddGz(const PayrollEntry& entry) {
  const payroll::Result r = payroll::addJobType(app::mainConnection(), kind(), entry.name);
  // A refused duplicate still returns true, which makes JJgzEdit empty its box for the next name.
  // A failed write returns false and leaves the name there.
  if (!told(r, QStringLiteral("已有此工种！"), QStringLiteral("添加工种"))) return r.outcome == payroll::Outcome::Duplicate;
  ui::msgBox(QStringLiteral("添加成功！"), QStringLiteral("添加"));
  requery();
  return true;
}

bool JJgz::EdiTGz(const PayrollEntry& entry) {
  const int row = currentRow();
  // With no row to rename the answer is true, so the dialog is not held up.
  if (row < 0) return true;
  const payroll::Result r =
      payroll::renameJobType(app::mainConnection(), kind(), current(QStringLiteral("ID")).toLongLong(), entry.name);
  // False is returned for a failed write alone; other refusals, such as a duplicate name, are told
  // to the user and return true.
  if (!told(r, QStringLiteral("已有此工种！"), QStringLiteral("添加工种"))) return r.outcome != payroll::Outcome::Failed;
  ui::msgBox(QStringLiteral("修改成功"), QStringLiteral("修改"));
  requeryAt(row);
  return true;
}

void JJgz::SeaGz(const PayrollEntry& entry) {
  // A name of spaces alone is searched as an empty one. Other text goes through as typed, so " 车工"
  // keeps its leading space.
  showList(payroll::jobTypeSearch(kind(), entry.name.trimmed().isEmpty() ? QString() : entry.name));
}
