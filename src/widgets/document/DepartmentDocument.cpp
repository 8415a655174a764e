/*
 * Supplies what documents between a warehouse and a department have in common: the header fields,
 * the line settings, the form class and the print layout. departmentHeader and departmentLines
 * only prepare settings, which DocumentForm then turns into widgets. DepartmentDocument adds the
 * link between two of those fields, where choosing a department refills the person list with its
 * staff.
 */
#include "widgets/document/DepartmentDocument.h"

#include <QComboBox>
#include <QSqlQuery>

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "widgets/document/DocumentPrint.h"
#include "widgets/form/ChoiceField.h"

namespace docs {

DepartmentHeader departmentHeader(const QString& warehouseLabel, const QString& warehouseColumn,
                                  const QString& personLabel, const QString& personColumn,
                                  const QString& departmentLabel, const QString& departmentColumn) {
  DepartmentHeader h;
  h.warehouse = warehouseField(warehouseLabel, warehouseColumn);
  h.warehouse.row = 0;
  // The fields take the left columns because the date and the number fill the right ones on rows 0
  // and 1.
  h.person = headerField(FieldKind::Salesman, personLabel, QStringLiteral("Label4"), QStringLiteral("sg"),
                         QStringLiteral("Text2"), 1, 0, personColumn, false);
  h.department = headerField(FieldKind::Partner, departmentLabel, QStringLiteral("Label12"), QStringLiteral("List1"),
                             QStringLiteral("Text9"), 2, 0, departmentColumn, true);
  h.department.query = QStringLiteral("select 部门名称 from ygbm order by ID");
  h.unit = unitField(QStringLiteral("Combo1"));
  // A print name has to be one the form's print layout reads, or printProblems refuses the
  // document at registration.
  h.warehouse.print = warehouseColumn;
  h.person.print = personColumn;
  h.department.print = departmentColumn;
  h.warehouse.exportSlot = 4;
  h.person.exportSlot = 10;
  h.department.exportSlot = 11;
  // Warehouse, person and department are chosen from their lists or typed.
  for (HeaderField* f : {&h.warehouse, &h.person, &h.department}) f->typeable = true;
  return h;
}

void departmentLines(DocumentSettings& s) {
  // The price role now points at the cost price, so code asking for LineRole::Price works on 成本价格.
  s.buffer.roles[LineRole::Price] = QStringLiteral("成本价格");
  s.buffer.roles[LineRole::Process] = QStringLiteral("加工工序");
  // Prices and amounts stay on the lines but are not shown; there is no total.
  s.grid = {{LineRole::Code, QStringLiteral("货品编码"), 74, Qt::AlignLeft},
            {LineRole::Name, QStringLiteral("产品名称"), 160, Qt::AlignLeft},
            {LineRole::Process, QStringLiteral("加工工序"), 80, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 47, Qt::AlignHCenter},
            {LineRole::Count, QString(), 60, Qt::AlignRight},
            {LineRole::Quantity, QStringLiteral("数量"), 60, Qt::AlignRight},
            {LineRole::Remark, QStringLiteral("备注"), 100, Qt::AlignLeft}};
  s.blankLines = 4;
  s.linesPerDelete = 3;
  s.emptyBufferOnLeaving = true;
  s.refuseDuplicateCode = true;
  s.showTotal = false;
  // The print header row without total and salesman: the person prints under its own column.
  s.framePrint.removeIf([](const FramePrint& p) { return p.value == FrameValue::Total || p.value == FrameValue::Salesman; });
}

// Needs a partner field in the settings, because its combo box is connected without a check.
void DepartmentDocument::Form_Load() {
  DocumentForm::Form_Load();
  // The person list holds the staff of the chosen department only.
  if (Combo3) Combo3->clear();
  // The base class connected Combo1_Click to this signal earlier, and Qt calls slots in the order
  // of connection, so the department is already in its box when List1_Click reads it. The unique
  // connection keeps a repeated load from adding a second call.
  connect(field(FieldKind::Partner)->combo(), &QComboBox::activated, this, &DepartmentDocument::List1_Click,
          Qt::UniqueConnection);
}

void DepartmentDocument::List1_Click() {
  const QString department = fieldText(FieldKind::Partner);
  if (department.isEmpty() || !app::session().hasBusiness()) return;
  try {
    // Both sides are trimmed on the right, so padding in the stored or the chosen name does not
    // prevent a match.
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select 员工名称 from ygzl where rtrim(部门) = rtrim(?) order by ID"),
                                                {department});
    QStringList staff;
    while (q.next()) staff << q.value(0).toString().trimmed();
    // The old list goes only after the query has been read, so a failed read leaves it as it was.
    Combo3->clear();
    Combo3->addItems(staff);
    // Adding entries to an empty combo box can select the first one; no person may count as chosen
    // yet.
    Combo3->setCurrentIndex(-1);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
}

}  // namespace docs

// Price and amount are printed although departmentLines leaves them out of the grid, which is why
// the lines must go on carrying them. The eight widths add up to 9225, so widening one column
// makes the whole row wider.
report::Layout materialPrint(const QString& name, const QString& caption, const QString& title,
                             const QList<report::Field>& header, const QList<report::Field>& footer) {
  return docs::documentPrint(name, caption, title, header,
                             {{QStringLiteral("货品编码"), 2190}, {QStringLiteral("单位"), 840},
                              {QStringLiteral("加工工序"), 1125}, {QStringLiteral("件数"), 915},
                              {QStringLiteral("数量"), 870}, {QStringLiteral("成本价格"), 885, QStringLiteral("单价")},
                              {QStringLiteral("金额"), 1080}, {QStringLiteral("备注"), 1320}},
                             footer);
}
