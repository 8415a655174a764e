/*
 * Describes the header shared by the department documents and keeps the person list in step with
 * the chosen department. departmentHeader yields descriptions that the base form turns into
 * widgets. Form_Load then empties the person list the base load filled, and List1_Click fills it
 * again for one department.
 */
#include "widgets/DepartmentDocument.h"

#include <QComboBox>
#include <QSqlQuery>

#include "core/AppState.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/ChoiceField.h"

namespace docs {

DepartmentHeader departmentHeader(const QString& warehouseLabel, const QString& warehouseColumn,
                                  const QString& personLabel, const QString& personColumn,
                                  const QString& departmentLabel, const QString& departmentColumn) {
  DepartmentHeader h;
  h.warehouse = warehouseField(warehouseLabel, warehouseColumn);
  // warehouseField puts its field on row 1, which the person takes here.
  h.warehouse.row = 0;
  h.person = headerField(FieldKind::Salesman, personLabel, QStringLiteral("Label4"), QStringLiteral("sg"),
                         QStringLiteral("Text2"), 1, 0, personColumn, false);
  h.department = headerField(FieldKind::Partner, departmentLabel, QStringLiteral("Label12"), QStringLiteral("List1"),
                             QStringLiteral("Text9"), 2, 0, departmentColumn, true);
  h.department.query = QStringLiteral("select 部门名称 from ygbm order by ID");
  h.unit = unitField(QStringLiteral("Combo1"));
  return h;
}

void DepartmentDocument::Form_Load() {
  DocumentForm::Form_Load();
  // The person list holds the staff of the chosen department only.
  if (Combo3) Combo3->clear();
  // The base form connected this signal to Combo1_Click earlier, and slots run in connection
  // order, so the department is in its field when List1_Click reads it.
  connect(field(FieldKind::Partner)->combo(), &QComboBox::activated, this, &DepartmentDocument::List1_Click,
          Qt::UniqueConnection);
}

void DepartmentDocument::List1_Click() {
  const QString department = fieldText(FieldKind::Partner);
  if (department.isEmpty() || !app::state().MainConn) return;
  try {
    QSqlQuery q = app::state().MainConn->select(QStringLiteral("select 员工名称 from ygzl where rtrim(部门) = rtrim(?) order by ID"),
                                                {department});
    QStringList staff;
    while (q.next()) staff << q.value(0).toString().trimmed();
    // Cleared after the result was read, so a failed query leaves the old list.
    Combo3->clear();
    Combo3->addItems(staff);
    // addItems on an empty list selects the first entry; -1 undoes that.
    Combo3->setCurrentIndex(-1);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
}

}  // namespace docs
