/*
 * Runs the grid for one kind of partner and takes results back from its dialogs through two store
 * overloads. A change is written to the database here, while an added partner only needs the list
 * brought up to date. A search replaces the list's query and goes through the same open as the
 * first load.
 */
#include "masterdata/PartnerList.h"


#include "widgets/form/QueryModel.h"
#include "masterdata/PartnerFind.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

namespace partners {


PartnerList::PartnerList(const PartnerKind& kind)
    : EditableList(kind.listCaption,
                 {QStringLiteral("Command1"), QStringLiteral("Command3"), QStringLiteral("Command2"),
                  QStringLiteral("Command5"), QStringLiteral("Command6"), QStringLiteral("Command7"),
                  QStringLiteral("Command4")},
                 760, kind.listCaption, kind.reportLayout),
      kind_(kind) {}

void PartnerList::Form_Load() {
  open(listQuery(kind_));
  showListRows();
}

// Its dialogs go with it.
void PartnerList::Form_Unload(bool&) {
  Forms::unload(kind_.editForm);
  Forms::unload(kind_.findForm);
}

// Shared by the first load and the search, so the balance column is marked after either query.
void PartnerList::open(const Query& q) {
  openRows(q.sql, q.binds, kind_.listCaption);
  // The opening balance is an amount kept as text: it shows and exports as one.
  if (const int opening = list_->columnIndex(QStringLiteral("期初结存")); opening >= 0) list_->setNumberColumn(opening);
}

bool PartnerList::store(lists::EditMode mode, const lists::EditValues<Values>& values) {
  if (mode == lists::EditMode::Change) return Gmodi(values);
  Loa();
  return true;
}

bool PartnerList::store(lists::FindMode, const Criteria& criteria) { return findFromDialog(criteria); }

bool PartnerList::Gmodi(const lists::EditValues<Values>& values) {
  // PartnerEdit starts with -1 as its row, so a negative id means no row was chosen; the change is
  // refused without a message.
  if (values.id < 0) return false;
  const QString error = partners::update(app::mainConnection(), kind_, values.id, values.fields);
  if (!error.isEmpty()) {
    ui::msgBox(QStringLiteral("保存失败：") + error, QStringLiteral("提示"));
    return false;
  }
  Loa();
  return true;
}

bool PartnerList::findFromDialog(const Criteria& criteria) {
  Forms::activate(this);   // the list comes to the front with the result
  Query q;
  try {
    // Building the query already reads the database to find the region's code, so it can throw.
    // The grid then keeps its present rows, because open has not been called.
    q = searchQuery(app::mainConnection(), kind_, criteria);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("查找失败：") + e.text, kind_.findCaption);
    return false;
  }
  open(q);
  showListRows();
  return true;
}

lists::EditDialog<Values>* PartnerList::editor() {
  // EditDialog is a second base beside the form class, so reaching it takes a dynamic_cast; a form
  // without that interface yields null.
  return dynamic_cast<lists::EditDialog<Values>*>(Forms::show(kind_.editForm));
}

// By the row's own key: rows that happen to share a code stay.
void PartnerList::Command3_Click() {
  removeCurrent(QString(), [this](qlonglong id) { return partners::remove(app::mainConnection(), kind_, id); });
}

void PartnerList::Command4_Click() { Forms::unload(kind_.listForm); }

void PartnerList::Command6_Click() {
  if (auto* dialog = dynamic_cast<PartnerFind*>(Forms::show(kind_.findForm))) dialog->openFor(this);
}

}  // namespace partners
