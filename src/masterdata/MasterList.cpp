/*
 * Runs a list window over one query model shared by two stacked grids. A derived list passes its
 * SQL to openRows, which reads through load and remembers the query; Loa and printing then use
 * that remembered query. showListRows sets the caption and chooses the grid, and has to follow
 * openRows for the window to reflect the new rows. currentRow_ ties the grid to the buttons: grid
 * moves update it, and current and removeCurrent read it.
 */
#include "masterdata/MasterList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Session.h"
#include "masterdata/ListOutput.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/QueryModel.h"

namespace lists {

MasterList::MasterList(const QString& caption, const QStringList& order, int width, const QString& what,
                       const QString& printLayout)
    : caption_(caption), what_(what), printLayout_(printLayout) {
  setWindowTitle(caption);
  list_ = new QueryModel(this);
  grid1_ = makeGrid(this, QStringLiteral("MSHFlexGrid1"));
  grid2_ = makeGrid(this, QStringLiteral("MSHFlexGrid2"));
  grid2_->hide();
  auto* grids = new QGridLayout;
  // Both grids share one cell of the layout, so grid2_ covers grid1_ when it is shown and raised.
  grids->addWidget(grid1_, 0, 0);
  grids->addWidget(grid2_, 0, 0);

  static const QHash<QString, QString> captions = {
      {QStringLiteral("Command1"), QStringLiteral("新增")}, {QStringLiteral("Command2"), QStringLiteral("修改")},
      {QStringLiteral("Command3"), QStringLiteral("删除")}, {QStringLiteral("Command4"), QStringLiteral("关闭")},
      {QStringLiteral("Command5"), QStringLiteral("打印")}, {QStringLiteral("Command6"), QStringLiteral("查找")},
      {QStringLiteral("Command7"), QStringLiteral("导出Excel")}};
  const QHash<QString, void (MasterList::*)()> handlers = {
      {QStringLiteral("Command1"), &MasterList::Command1_Click}, {QStringLiteral("Command2"), &MasterList::Command2_Click},
      {QStringLiteral("Command3"), &MasterList::Command3_Click}, {QStringLiteral("Command4"), &MasterList::Command4_Click},
      {QStringLiteral("Command5"), &MasterList::Command5_Click}, {QStringLiteral("Command6"), &MasterList::Command6_Click},
      {QStringLiteral("Command7"), &MasterList::Command7_Click}};
  auto* buttons = new QHBoxLayout;
  for (const QString& name : order) {
    // The stretch before Command4 pushes it to the right edge.
    if (name == QLatin1String("Command4")) buttons->addStretch();
    auto* button = new QPushButton(captions.value(name), this);
    button->setObjectName(name);
    buttons->addWidget(button);
    // Through the virtual handler, so the list's own one runs.
    connect(button, &QPushButton::clicked, this, [this, handler = handlers.value(name)] { (this->*handler)(); });
  }
  // The models must be set before the connect below, since setModel creates the selection model
  // whose signal is used. bindGrid later leaves an unchanged model alone, which keeps that
  // connection.
  grid1_->setModel(list_);
  grid2_->setModel(list_);
  connect(grid1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& at) { MSHFlexGrid1_Click(at.isValid() ? at.row() : -1); });
  connect(grid1_, &QTableView::doubleClicked, this, [this] { Command2_Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grids, 1);
  layout->addLayout(buttons);
  resize(width, 460);
}

// A row out of range, -1 included, leaves the current row as it was; only load sets it to -1.
void MasterList::MSHFlexGrid1_Click(int row) {
  if (row >= 0 && row < list_->rowCount()) currentRow_ = row;
}

QVariant MasterList::current(const QString& column) const { return list_->value(currentRow_, column); }

QList<QPair<QString, QVariant>> MasterList::currentColumns() const {
  QList<QPair<QString, QVariant>> out;
  for (const QString& column : list_->columns()) out.append({column, current(column)});
  return out;
}

// The whole list is read at once: a count in the caption and the current row need every row.
QString MasterList::load(const QString& sql, const QVariantList& binds) {
  try {
    // If reading throws, the lines after the catch are skipped and currentRow_ keeps its value.
    list_->setQuery(app::mainConnection(), sql, binds);
    list_->fetchAll();
  } catch (const db::DbError& e) {
    return e.text;
  }
  currentRow_ = list_->rowCount() > 0 ? 0 : -1;
  return {};
}

// The query is remembered only after it was read, so Loa and printing keep to the last one that
// worked. After a failed search the earlier query runs again, which makes its first row current.
void MasterList::openRows(const QString& sql, const QVariantList& binds, const QString& what) {
  const QString error = load(sql, binds);
  if (error.isEmpty()) {
    sql_ = sql;
    binds_ = binds;
    return;
  }
  ui::msgBox(QStringLiteral("读取") + what + QStringLiteral("失败：") + error, what);
  if (!sql_.isEmpty()) load(sql_, binds_);   // the rows shown before, if they can still be read
}

void MasterList::Loa() {
  if (!sql_.isEmpty()) {
    const QString error = load(sql_, binds_);
    if (!error.isEmpty()) ui::msgBox(QStringLiteral("读取") + what_ + QStringLiteral("失败：") + error, what_);
  }
  showListRows();
}

// Cancel is the default answer. The key is taken before the rows are read again, because Loa moves
// the current row to the first.
void MasterList::removeCurrent(const QString& confirmTitle, const std::function<QString(qlonglong)>& remove) {
  if (!hasCurrent()) return;
  if (ui::msgBox(QStringLiteral("确实要删除吗？"), confirmTitle, ui::Buttons::OkCancel, ui::Answer::Cancel) == ui::Answer::Cancel)
    return;
  const QString error = remove(current(QStringLiteral("ID")).toLongLong());
  if (!error.isEmpty()) ui::msgBox(QStringLiteral("删除失败：") + error, QStringLiteral("删除"));
  Loa();
}

void MasterList::Command5_Click() {
  // Printing gets the query and its binds, not the rows held in the grid.
  if (app::session().hasBusiness()) dataenv::showQuery(printLayout_, app::mainConnection(), sql_, binds_);
}

void MasterList::Command7_Click() { exportList(what_, grid1_); }

void MasterList::showListRows() {
  setWindowTitle(caption_ + QStringLiteral(" －* 共: %1 条记录 *－").arg(list_->rowCount()));
  if (list_->rowCount() < 1) {
    bindGrid(grid2_, list_);
    grid2_->show();
    grid2_->raise();
    return;
  }
  grid2_->hide();
  bindGrid(grid1_, list_);
  // bindGrid's move to row 0 gives no signal if that cell is already current, so the row is set
  // here too.
  currentRow_ = 0;
}

}  // namespace lists
