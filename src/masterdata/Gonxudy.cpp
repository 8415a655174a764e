/*
 * Lists the rows of gxset in a grid and turns the buttons into adds, renames and deletes, carried
 * out by the functions in processes and reported through stockmaster::show. Adding and renaming go
 * through GonxuEdit, which gets this window as its target; the typed name comes back through store
 * and ends in AddGX or EditGX. Rename and delete find their process by the grid's current row, so
 * Loa has to fill the grid before either can work.
 */
#include "masterdata/Gonxudy.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/GonxuEdit.h"
#include "masterdata/Processes.h"
#include "masterdata/StockMaster.h"
#include "widgets/form/QueryModel.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(Gonxudy, Forms::Kind::Child)

Gonxudy::Gonxudy() {
  setWindowTitle(QStringLiteral("工序定义"));
  grid_ = stockmaster::makeGrid(this, QStringLiteral("MSHFlexGrid1"));
  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption, void (Gonxudy::*handler)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, handler);
    buttons->addWidget(b);
  };
  button("Command1", QStringLiteral("添加"), &Gonxudy::Command1_Click);
  button("Command4", QStringLiteral("修改"), &Gonxudy::Command4_Click);
  button("Command3", QStringLiteral("删除"), &Gonxudy::Command3_Click);
  button("Command2", QStringLiteral("关闭"), &Gonxudy::Command2_Click);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  resize(320, 380);
}

void Gonxudy::Form_Load() { Loa(); }

// The name dialog holds this window as its target, so it is unloaded along with the list.
void Gonxudy::Form_Unload(bool&) {
  Forms::unload<GonxuEdit>();
}

int Gonxudy::slotAt(int row) const { return stockmaster::rowsOf(grid_)->value(row, QStringLiteral("eef")).toInt(); }

QString Gonxudy::nameAt(int row) const {
  return stockmaster::rowsOf(grid_)->value(row, QStringLiteral("工序名称")).toString();
}

void Gonxudy::Loa() {
  try {
    // Column eef has to stay in this select: slotAt looks it up by name to get the key for rename
    // and delete.
    stockmaster::fillGrid(grid_, app::mainConnection(), QStringLiteral("select eef, 工序名称, mincen from gxset order by eef"),
                          {0, 3600, 0});
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, QStringLiteral("工序定义"));
  }
}

bool Gonxudy::AddGX(const NameEntry& entry) {
  const stockmaster::Outcome o = processes::add(app::mainConnection(), entry.name.trimmed());
  // The reload follows show's answer while the return value follows only o.failed, so a name that
  // is refused without a database failure still returns true.
  if (stockmaster::show(o)) Loa();
  return !o.failed;
}

bool Gonxudy::EditGX(const NameEntry& entry) {
  const int row = stockmaster::currentRow(grid_);
  // With no current row there is nothing to rename; true tells the dialog that no save failed.
  if (row < 0) return true;
  const stockmaster::Outcome o = processes::rename(app::mainConnection(), slotAt(row), entry.name.trimmed());
  if (stockmaster::show(o)) Loa();
  return !o.failed;
}

void Gonxudy::Command1_Click() {
  if (ProcessEditDialog* dialog = Forms::show<GonxuEdit>())
    dialog->openFor(this, ProcessEditMode::Add, {});
}

void Gonxudy::Command4_Click() {
  const int row = stockmaster::currentRow(grid_);
  // The dialog is preset with the current row's name, so without a row it is not opened at all.
  if (row < 0) return;
  if (ProcessEditDialog* dialog = Forms::show<GonxuEdit>())
    dialog->openFor(this, ProcessEditMode::Rename, {nameAt(row)});
}

void Gonxudy::Command3_Click() {
  const int row = stockmaster::currentRow(grid_);
  if (row < 0) {
    ui::msgBox(QStringLiteral("请选择工序!"), QStringLiteral("工序定义"));
    return;
  }
  const QString name = nameAt(row);
  // Any answer other than Yes leaves the process in place.
  if (ui::msgBox(QStringLiteral("您确定要删除[") + name + QStringLiteral("]吗？请核对库存再删除！"), QStringLiteral("删除"),
                 ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
    return;
  stockmaster::show(processes::remove(app::mainConnection(), slotAt(row)));
  // Reloads whatever the outcome, unlike add and rename, so a process already gone from the table
  // also leaves the grid.
  Loa();
}

void Gonxudy::Command2_Click() { Forms::unload<Gonxudy>(); }
