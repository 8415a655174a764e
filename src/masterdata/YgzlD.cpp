/*
 * Shows the staff register and routes what its dialogs hand back. Form_Load fills the grid from
 * employees::listQuery, and a find replaces that with employees::searchQuery. Ygedit and Ygfind
 * answer through the two store overloads: a change is written here by Gmodi, an added employee
 * just needs Loa, and criteria go to FindYg.
 */
#include "masterdata/YgzlD.h"


#include "widgets/form/QueryModel.h"
#include "masterdata/Ygedit.h"
#include "masterdata/Ygfind.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(YgzlD, Forms::Kind::Child)


YgzlD::YgzlD()
    : EditableList(QStringLiteral("员工--资料 "),
                 {QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command3"),
                  QStringLiteral("Command5"), QStringLiteral("Command6"), QStringLiteral("Command7"),
                  QStringLiteral("Command4")},
                 800, QStringLiteral("员工资料"), QStringLiteral("YgzlR")) {}

void YgzlD::Form_Load() {
  open(employees::listQuery());
  showListRows();
}

// Its dialogs go with it.
void YgzlD::Form_Unload(bool&) {
  Forms::unload<Ygedit>();
  Forms::unload<Ygfind>();
}

void YgzlD::open(const employees::Query& q) { openRows(q.sql, q.binds, QStringLiteral("员工资料")); }

bool YgzlD::store(lists::EditMode mode, const lists::EditValues<employees::Values>& values) {
  if (mode == lists::EditMode::Change) return Gmodi(values);
  Loa();
  Forms::activate(this);   // the dialog stays open for the next employee, behind the list
  return true;
}

// True says that the search was started, not that it found anyone.
bool YgzlD::store(lists::FindMode, const employees::Criteria& criteria) {
  FindYg(criteria);
  return true;
}

bool YgzlD::Gmodi(const lists::EditValues<employees::Values>& values) {
  // A negative id belongs to no stored employee, so nothing is sent to the database.
  if (values.id < 0) return false;
  const employees::Result r = employees::update(app::mainConnection(), values.id, values.fields);
  switch (r.outcome) {
    case employees::Outcome::Done:
      Loa();
      return true;
    case employees::Outcome::DuplicateCode:
      ui::msgBox(QStringLiteral("你所修改的员工编号重复！"), QStringLiteral("修改员工"));
      return false;
    // The row can vanish while the dialog is open, so this case has its own message.
    case employees::Outcome::Missing:
      ui::msgBox(QStringLiteral("保存失败：该员工已被删除！"), QStringLiteral("修改员工"));
      return false;
    case employees::Outcome::Failed:
      ui::msgBox(QStringLiteral("保存失败：") + r.error, QStringLiteral("修改员工"));
      return false;
  }
  // Reached just for an outcome outside the four cases, which counts as not stored.
  return false;
}

void YgzlD::FindYg(const employees::Criteria& criteria) {
  Forms::activate(this);   // the list comes to the front with the result
  open(employees::searchQuery(criteria));
  showListRows();
}

lists::EditDialog<employees::Values>* YgzlD::editor() { return Forms::show<Ygedit>(); }

void YgzlD::Command3_Click() {
  removeCurrent(QStringLiteral("删除"), [](qlonglong id) { return employees::remove(app::mainConnection(), id); });
}

void YgzlD::Command4_Click() { Forms::unload<YgzlD>(); }

void YgzlD::Command6_Click() {
  // When show gives no dialog, the list stays as it is.
  if (auto* dialog = Forms::show<Ygfind>()) dialog->openFor(this);
}
