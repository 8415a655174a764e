/*
 * Shows one database table as an editable grid and writes each change straight back. Refresh reads
 * names and IDs into NameRows; an edit in the grid passes through setData, whose dataChanged
 * signal leads to nameEdited and an update by ID. Adding and deleting change the table first and
 * then read it again, so the grid follows the database instead of being patched. A failed
 * statement ends in a message box.
 */
#include "masterdata/LookupList.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "db/RowWrite.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

namespace lookups {

namespace {
}  // namespace

// The rows the list shows: each name with its ID. Only the name takes input; a changed name is
// announced through dataChanged.
class NameRows : public QAbstractTableModel {
public:
  struct Row {
    qint64 id = 0;
    QString name;
  };
  NameRows(const QString& heading, QObject* parent) : QAbstractTableModel(parent), heading_(heading) {}

  void setRows(const QList<Row>& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
  }
  const Row& row(int r) const { return rows_[r]; }

  // A table model reports no children under a valid parent; rows and columns exist at the top
  // level only.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const Row& r = rows_[index.row()];
    return index.column() == 0 ? r.name : QString::number(r.id);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Row headers fall through to Qt's default, which numbers them from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
      return QAbstractTableModel::headerData(section, orientation, role);
    return section == 0 ? heading_ : QStringLiteral("ID");
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    const Qt::ItemFlags f = QAbstractTableModel::flags(index);
    return index.column() == 0 ? f | Qt::ItemIsEditable : f;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || index.column() != 0 || role != Qt::EditRole) return false;
    // This reference points into rows_. A failed save makes Refresh replace rows_ while
    // dataChanged is still being handled, so name must not be used after the emit.
    QString& name = rows_[index.row()].name;
    if (name == value.toString()) return true;   // unchanged: nothing to store
    // The new name goes in before the signal, because nameEdited reads it back from the row to
    // store it.
    name = value.toString();
    emit dataChanged(index, index);
    return true;
  }

private:
  QString heading_;
  QList<Row> rows_;
};

LookupList::LookupList(const QString& table, const QString& column, const QString& caption)
    : table_(table), column_(column) {
  setWindowTitle(caption);
  // The original's hidden data control; the grid here reads and writes the table itself.
  auto* adodc = new QWidget(this);
  adodc->setObjectName(QStringLiteral("Adodc1"));
  adodc->hide();
  rows_ = new NameRows(column, this);
  DataGrid1 = new QTableView(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  DataGrid1->setModel(rows_);
  DataGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto* add = new QPushButton(QStringLiteral("添加"), this);
  add->setObjectName(QStringLiteral("Command1"));
  auto* del = new QPushButton(QStringLiteral("删除"), this);
  del->setObjectName(QStringLiteral("Command3"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("Command2"));
  connect(add, &QPushButton::clicked, this, &LookupList::Command1_Click);
  connect(del, &QPushButton::clicked, this, &LookupList::Command3_Click);
  connect(close, &QPushButton::clicked, this, &LookupList::Command2_Click);
  // Setting rows through setRows resets the model without dataChanged, so reading the table never
  // triggers a save.
  connect(rows_, &NameRows::dataChanged, this, [this](const QModelIndex& at) { nameEdited(at.row()); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(del);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DataGrid1);
  layout->addLayout(buttons);
  resize(360, 380);
}

void LookupList::Form_Load() { Refresh(); }

// A failed read still replaces the rows: the grid then holds those read before the error, possibly
// none.
void LookupList::Refresh() {
  QList<NameRows::Row> rows;
  try {
    // Table and column are this window's own, never input.
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select %1, ID from %2 order by ID").arg(column_, table_));
    while (q.next()) rows << NameRows::Row{q.value(1).toLongLong(), q.value(0).toString()};
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
  }
  rows_->setRows(rows);
}

// Stores the name by the row's ID, not its position. The grid already shows the new name, so after
// a failure the table is read again to bring the stored one back.
void LookupList::nameEdited(int row) {
  const NameRows::Row& r = rows_->row(row);
  try {
    db::Transaction tx(app::mainConnection());
    db::updateRow(app::mainConnection(), table_, r.id, {{column_, r.name}});
    tx.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, windowTitle());
    Refresh();
  }
}

// The new row holds a single space as its name until the user types over it. On failure the grid
// and its current row stay as they were.
void LookupList::Command1_Click() {
  try {
    db::Transaction tx(app::mainConnection());
    db::insertRow(app::mainConnection(), table_, {{column_, QStringLiteral(" ")}});
    tx.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, windowTitle());
    return;
  }
  Refresh();
  // Rows come ordered by ID, so the last one is the new row as long as new IDs are the highest.
  if (const int n = rows_->rowCount(); n > 0) DataGrid1->setCurrentIndex(rows_->index(n - 1, 0));
}

void LookupList::Command3_Click() {
  // Without a current cell the row is -1, and nothing is deleted.
  const int row = DataGrid1->currentIndex().row();
  if (row < 0 || row >= rows_->rowCount()) return;
  try {
    db::Transaction tx(app::mainConnection());
    app::mainConnection().execute(QStringLiteral("delete from %1 where ID = ?").arg(table_), {rows_->row(row).id});
    tx.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("删除失败：") + e.text, windowTitle());
    return;
  }
  Refresh();
  // Keeps the position, so the following row becomes current. Deleting row 2 of three leaves n =
  // 2, and qMin(2, 1) picks row 1, the new last one.
  if (const int n = rows_->rowCount(); n > 0) DataGrid1->setCurrentIndex(rows_->index(qMin(row, n - 1), 0));
}

void LookupList::Command2_Click() { close(); }

}  // namespace lookups
