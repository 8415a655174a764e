/*
 * Lists other wages with one column per pay item and lets rows be added, changed, deleted, printed
 * and exported. items_ drives it all: the queries, the grid's headings and the dialog's boxes are
 * built from it, so readItems runs before a list query. The JQtedit dialog gets its employees from
 * Gxinmin1, and QTgzAddR writes its row and updates the grid in place without reading the list
 * again.
 */
#include "payroll/Jqitagz.h"

#include <QTableView>

#include "core/Session.h"
#include "payroll/JQtedit.h"
#include "payroll/ListRead.h"
#include "payroll/OtherWages.h"
#include "payroll/PrintGrid.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

LORVAN_FORM(Jqitagz, Forms::Kind::Child)

namespace {
const QString kOtherWagesTitle = QStringLiteral("其它工资");
const QString kRefreshFirst = QStringLiteral("操作失败!请试着先刷新记录!");
}  // namespace

Jqitagz::Jqitagz()
    : PayrollListFrame(QStringLiteral("其它工资录入"), kOtherWagesTitle, QStringLiteral("正在加载:其它工资数据,请稍后...")) {
  addButton(QStringLiteral("Command1"), QStringLiteral("打印"), [this] { Command1_Click(); });
  addButton(QStringLiteral("Command5"), QStringLiteral("修改"), [this] { Command5_Click(); });
  addButton(QStringLiteral("Command2"), QStringLiteral("增加"), [this] { Command2_Click(); });
  addButton(QStringLiteral("Command6"), QStringLiteral("删除"), [this] { Command6_Click(); });
  addButton(QStringLiteral("Command7"), QStringLiteral("导出Excel"), [this] { Command7_Click(); });
  addFooterLabel(QStringLiteral("Label15"), kOtherWagesTitle);
  addCloseButton();
  // The key column is never seen; the empty list is headed by the items' names.
  setColumnWidths([](int) { return QList<int>{0}; });
  formatEmptyGrid();
  connect(MSHFlexGrid1, &QTableView::doubleClicked, this, &Jqitagz::Command5_Click);
}

void Jqitagz::Form_Load() {
  // The frame's load ends with the empty list; the items are read for the dialog's boxes.
  readItems();
  PayrollListFrame::Form_Load();
}

payroll::ListSql Jqitagz::refreshQuery() const {
  return payroll::otherWageList(items_, from(), to(), department(), employee());
}
payroll::ListSql Jqitagz::emptyQuery() const { return payroll::emptyOtherWageList(items_); }

bool Jqitagz::readItems() {
  try {
    // When the read fails, items_ and the grid's format and money columns keep their earlier
    // values, still matching one another.
    items_ = payroll::otherWageItems(app::mainConnection());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
    return false;
  }
  setGridFormat(payroll::otherWageFormat(items_));
  setMoneyColumns(payroll::otherWageColumns(items_));
  return true;
}

void Jqitagz::Ckh(int query) {
  // Query 0 shows the empty list, any other number the filtered one; neither runs if the items
  // could not be read.
  if (readItems()) runQuery(query == 0 ? emptyQuery() : refreshQuery());
}

void Jqitagz::Command4_Click() {
  // The items are read again first, so that changed pay item definitions show up as columns in the
  // refreshed list.
  if (readItems()) PayrollListFrame::Command4_Click();
}

// Box 3 is listed when the rows have a column "A3"; box 0, an item without a box, never is.
bool Jqitagz::listed(int box) const { return box > 0 && rows().columnIndex(QStringLiteral("A%1").arg(box)) >= 0; }

std::optional<QStringList> Jqitagz::Gxinmin1(const QString& department) {
  try {
    // An empty list means a department without employees, while nullopt means that the read
    // failed.
    return payroll::employeesInService(app::mainConnection(), department);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
    return std::nullopt;
  }
}

bool Jqitagz::QTgzAddR(const payroll::OtherWage& row, WageWrite mode) {
  // An amount needs its column among the rows shown, which the list always has unless reading it
  // again failed after the items were read: nothing is written, and the dialog keeps the row.
  for (auto it = row.amounts.begin(); it != row.amounts.end(); ++it) {
    if (!listed(it.key())) {
      ui::msgBox(kRefreshFirst, kOtherWagesTitle);
      return false;
    }
  }
  // The ID matters for an overwrite, which is refused just below when no row is current; an append
  // ignores it.
  const qlonglong id = current(QStringLiteral("ID")).toLongLong();
  if (mode == WageWrite::Overwrite && currentRow() < 0) return false;
  QList<payroll::PayItem> shown;
  // Restricts the write to items that have a column in the grid, so the values returned in stored
  // fit the row they are put into.
  for (const payroll::PayItem& i : items_)
    if (listed(payroll::boxOf(i.code))) shown << i;
  QVariantList stored;
  const payroll::Written w = mode == WageWrite::Append ? payroll::addOtherWage(app::mainConnection(), row, shown, stored)
                                                       : payroll::changeOtherWage(app::mainConnection(), id, row, shown, stored);
  // A write that failed is told as the action's own failure; the dialog keeps what was typed.
  if (w.outcome == payroll::Outcome::Failed) {
    ui::msgBox(kRefreshFirst, kOtherWagesTitle);
    return false;
  }
  if (!tellOutcome(w.outcome, w.error, kOtherWagesTitle)) return false;
  // An added row appears even if it lies outside the current filters, because the grid takes the
  // stored values directly; the next refresh applies the filters again.
  if (mode == WageWrite::Append)
    appendRow(stored);
  else
    replaceCurrent(stored);
  return true;
}

void Jqitagz::openDialog(WageWrite mode, const payroll::OtherWage& shown) {
  // A dialog still open is discarded first, so boxes and texts from an earlier use cannot carry
  // over.
  Forms::unload<JQtedit>();
  if (auto* d = Forms::show<JQtedit>()) d->openFor(this, mode, {departmentNames(), items_, shown});
}

void Jqitagz::Command2_Click() { openDialog(WageWrite::Append, {}); }

void Jqitagz::Command5_Click() {
  if (currentRow() < 0) return;
  QMap<int, QString> amounts;
  for (const payroll::PayItem& i : items_) {
    const int box = payroll::boxOf(i.code);
    const QVariant v = listed(box) ? current(QStringLiteral("A%1").arg(box)) : QVariant();
    // Null amounts are left out, so their boxes open blank instead of showing a value.
    if (!v.isNull() && v.isValid()) amounts.insert(box, payroll::printedText(v));
  }
  // The date column is text and must read like "2024/03/05"; text in another form gives an invalid
  // QDate.
  const payroll::OtherWage shown{current(QStringLiteral("部门")).toString(), current(QStringLiteral("姓名")).toString(),
                                 QDate::fromString(current(QStringLiteral("日期")).toString().trimmed(), QStringLiteral("yyyy/MM/dd")),
                                 amounts};
  openDialog(WageWrite::Overwrite, shown);
}

void Jqitagz::Command6_Click() {
  if (currentRow() < 0) return;
  if (ui::msgBox(QStringLiteral("确实要删除吗？"), QStringLiteral("删除"), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
  const QString error = payroll::removeOtherWage(app::mainConnection(), current(QStringLiteral("ID")).toLongLong());
  if (!error.isEmpty()) {
    ui::msgBox(QStringLiteral("删除失败：") + error, QStringLiteral("删除"));
    return;
  }
  // The list is read again after a delete; when the delete fails, the rows shown are left alone.
  requery();
}

void Jqitagz::Command1_Click() {
  // Prints the rows as the grid shows them, headed with the dates now in the pickers.
  payroll::GridPrintout p = payroll::gridContents(MSHFlexGrid1);
  p.title = QStringLiteral("其　它 工　资  表");
  p.from = from();
  p.to = to();
  payroll::PrintGrid(p);
}

void Jqitagz::Command7_Click() { exportRows(kOtherWagesTitle); }
