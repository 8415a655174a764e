/*
 * Shows the warehouses of the table shop in a grid and changes them through the functions in
 * warehouses. Add and change open lorvan_edit, whose OK comes back through store to AddC or EditC;
 * their result tells the dialog whether to close. The grid's current row is the shared state, as
 * it names the warehouse that a change or a deletion works on.
 */
#include "masterdata/lorvan_ziliao.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/StockMaster.h"
#include "widgets/form/QueryModel.h"
#include "masterdata/Warehouses.h"
#include "masterdata/lorvan_edit.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(lorvan_ziliao, Forms::Kind::Child)

lorvan_ziliao::lorvan_ziliao() {
  setWindowTitle(QStringLiteral("仓库资料"));
  grid_ = stockmaster::makeGrid(this, QStringLiteral("MSHFlexGrid1"));
  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption, void (lorvan_ziliao::*handler)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, handler);
    buttons->addWidget(b);
  };
  button("Command1", QStringLiteral("添加"), &lorvan_ziliao::Command1_Click);
  button("Command3", QStringLiteral("修改"), &lorvan_ziliao::Command3_Click);
  button("Command2", QStringLiteral("删除"), &lorvan_ziliao::Command2_Click);
  button("Command4", QStringLiteral("关闭"), &lorvan_ziliao::Command4_Click);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  resize(420, 360);
}

void lorvan_ziliao::Form_Load() { Loa({}); }

void lorvan_ziliao::Form_Unload(bool&) {
  Forms::unload<lorvan_edit>();
}

// Reads the list again; `current` names the warehouse to keep current (empty: the first).
void lorvan_ziliao::Loa(const QString& current) {
  // Dropped before the refill, so that the old position does not carry over to other rows.
  grid_->setCurrentIndex({});
  try {
    // The type gets width 0 but has to stay in the query, because Command3_Click reads it from the
    // row.
    stockmaster::fillGrid(grid_, app::mainConnection(),
                          QStringLiteral("select 仓库名, 位置, 仓库类型, 期初库存 from shop order by 仓库名"), {1400, 3500, 0, 0});
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, QStringLiteral("仓库资料"));
  }
  QueryModel* rows = stockmaster::rowsOf(grid_);
  for (int r = 0; r < rows->rowCount(); ++r)
    if (rows->cell(r, 0).toString() == current) grid_->setCurrentIndex(rows->index(r, 0));
}

QString lorvan_ziliao::currentName() {
  // An empty name can mean that no row is current, so callers test currentRow as well.
  const int row = stockmaster::currentRow(grid_);
  return row < 0 ? QString() : stockmaster::rowsOf(grid_)->cell(row, 0).toString();
}

bool lorvan_ziliao::AddC(const warehouses::EditValues& values) {
  const stockmaster::Outcome o = warehouses::add(app::mainConnection(), values.name, values.location, values.scrap);
  // A refused entry still returns true, so the dialog closes; false is kept for a database
  // failure.
  if (stockmaster::show(o)) Loa({});
  return !o.failed;
}

bool lorvan_ziliao::EditC(const warehouses::EditValues& values) {
  const QString old = currentName();
  // Without a current row there is nothing to change, and true lets the dialog close.
  if (stockmaster::currentRow(grid_) < 0) return true;
  const stockmaster::Outcome o = warehouses::change(app::mainConnection(), old, values.name, values.location, values.scrap);
  // Loa compares whole names, so blanks typed around 东仓 have to come off before the row can be
  // found.
  if (stockmaster::show(o)) Loa(values.name.trimmed());
  return !o.failed;
}

void lorvan_ziliao::Command1_Click() {
  if (warehouses::EditDialog* dialog = Forms::show<lorvan_edit>()) dialog->openFor(this, warehouses::EditMode::Add, {});
}

void lorvan_ziliao::Command3_Click() {
  const int row = stockmaster::currentRow(grid_);
  if (row < 0) return;
  const QueryModel* rows = stockmaster::rowsOf(grid_);
  auto text = [&](const char* column) { return rows->value(row, QString::fromUtf8(column)).toString(); };
  const QString name = text("仓库名");
  try {
    // Checked before the dialog opens, so that nobody fills in a change that would be refused.
    if (warehouses::holdsPlainStock(app::mainConnection(), name)) {
      ui::msgBox(QStringLiteral("分仓库已用，不能更改！"), QStringLiteral("提示"));
      return;
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("仓库资料"));
    return;
  }
  // The table holds the type as text; the dialog gets a mark that is set for 废品仓 and clear for
  // anything else.
  if (warehouses::EditDialog* dialog = Forms::show<lorvan_edit>())
    dialog->openFor(this, warehouses::EditMode::Change,
                    {name, text("位置"), text("仓库类型").trimmed() == QStringLiteral("废品仓")});
}

void lorvan_ziliao::Command2_Click() {
  // Read before the question, so the deletion goes to the warehouse that was current at the click.
  const QString name = currentName();
  if (stockmaster::currentRow(grid_) < 0) return;
  if (ui::msgBox(QStringLiteral("您真的要删除吗？"), QStringLiteral("删除"), ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes) return;
  stockmaster::show(warehouses::remove(app::mainConnection(), name));
  // The list is read again whatever the outcome was, so the grid follows the table.
  Loa({});
}

void lorvan_ziliao::Command4_Click() { Forms::unload<lorvan_ziliao>(); }
