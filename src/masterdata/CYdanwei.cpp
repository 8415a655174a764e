/*
 * Shows the list of units beside the conversion rules and carries out adding and deleting units.
 * The constructor lays out both halves but leaves Frame2 empty; Form_Load fills the grid and lets
 * the unit-rule code build its half. A new unit comes back from the dialog through store to
 * AddCYDW, which writes it and reads the list again. Reading errors travel as text from readUnits,
 * so that each caller can word its own message.
 */
#include "masterdata/CYdanwei.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/CydwE.h"
#include "masterdata/StockMaster.h"
#include "widgets/form/QueryModel.h"
#include "masterdata/UnitRules.h"
#include "masterdata/Units.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(CYdanwei, Forms::Kind::Child)

CYdanwei::CYdanwei() {
  setWindowTitle(QStringLiteral("常用计量单位"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  auto* frame1 = new QGroupBox(QStringLiteral("常用计量单位"), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  MSHFlexGrid3 = stockmaster::makeGrid(frame1, QStringLiteral("MSHFlexGrid3"));
  // The handler is a member pointer, so a button is named and wired to its click in one call.
  auto makeButton = [&](QWidget* parent, const char* name, const QString& caption, void (CYdanwei::*handler)()) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  auto* unitButtons = new QHBoxLayout;
  unitButtons->addWidget(makeButton(frame1, "Command1", QStringLiteral("添加"), &CYdanwei::Command1_Click));
  unitButtons->addWidget(makeButton(frame1, "Command3", QStringLiteral("删除"), &CYdanwei::Command3_Click));
  auto* left = new QVBoxLayout(frame1);
  left->addWidget(MSHFlexGrid3);
  left->addLayout(unitButtons);

  Frame2 = new QGroupBox(QStringLiteral("单位换算条件定义"), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));

  // Kept in a member because Form_Load passes this row on to the rule code, which puts its own
  // buttons there.
  buttons_ = new QHBoxLayout;
  buttons_->addStretch();
  buttons_->addWidget(makeButton(this, "Command2", QStringLiteral("关闭"), &CYdanwei::Command2_Click));

  auto* halves = new QHBoxLayout;
  halves->addWidget(frame1, 1);
  halves->addWidget(Frame2, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(halves);
  layout->addLayout(buttons_);
  resize(680, 300);
}

// A unit list that cannot be read is reported inside loadUnits and does not stop the rule half
// from being built.
void CYdanwei::Form_Load() {
  loadUnits();
  unitrules::buildRulesHalf(this, Frame2, buttons_);
}

// The dialog may still hold this window as the target of its saves, so it is unloaded along with
// it.
void CYdanwei::Form_Unload(bool&) {
  Forms::unload<CydwE>();
}

void CYdanwei::loadUnits() {
  const QString fault = readUnits();
  if (!fault.isEmpty()) ui::msgBox(fault, QStringLiteral("常用计量单位"));
}

// Reads the unit list again; the reason when it cannot.
QString CYdanwei::readUnits() {
  // An empty result means the grid was filled. The ID column gets width 0 but must stay in the
  // query: Command3_Click deletes by it.
  try {
    stockmaster::fillGrid(MSHFlexGrid3, app::mainConnection(), QStringLiteral("select 计量单位, ID from danwei order by ID"),
                          {1600, 0});
    return {};
  } catch (const db::DbError& e) {
    return e.text;
  }
}

// False covers two cases, a unit not stored and a unit stored with the list read again; only the
// stored unit with a failed reading gives true.
bool CYdanwei::AddCYDW(const NameEntry& entry) {
  if (!stockmaster::show(units::add(app::mainConnection(), entry.name))) return false;
  // The list is read again, so a unit just added can be deleted at once. The unit is stored
  // whatever the reading does.
  const QString fault = readUnits();
  if (fault.isEmpty()) return false;
  ui::msgBox(QStringLiteral("单位已添加，但刷新列表失败：") + fault, QStringLiteral("添加单位"));
  return true;
}

void CYdanwei::Command1_Click() {
  if (UnitEditDialog* dialog = Forms::show<CydwE>()) dialog->openFor(this, UnitEditMode::Add, {});
}

void CYdanwei::Command3_Click() {
  // A negative row means that no unit is chosen, and nothing is asked or deleted.
  const int row = stockmaster::currentRow(MSHFlexGrid3);
  if (row < 0) return;
  const QueryModel* units = stockmaster::rowsOf(MSHFlexGrid3);
  if (ui::msgBox(QStringLiteral("您真的要删除[") + units->value(row, QStringLiteral("计量单位")).toString() + QStringLiteral("]吗？"),
                 QStringLiteral("删除"), ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
    return;
  // The local pointer `units` does not get in the way of units::remove, because a name before ::
  // is looked up among namespaces and types, not variables. The list is read again whatever the
  // outcome, so the grid follows the table even after a refusal.
  stockmaster::show(units::remove(app::mainConnection(), units->value(row, QStringLiteral("ID")).toLongLong()));
  loadUnits();
}

void CYdanwei::Command2_Click() { Forms::unload<CYdanwei>(); }
