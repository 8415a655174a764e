#include "masterdata/LookupList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

namespace lookups {

namespace {
db::Connection& conn() { return app::mainConnection(); }
}  // namespace

LookupList::LookupList(const QString& table, const QString& column, const QString& caption)
    : table_(table), column_(column) {
  setWindowTitle(caption);
  // The original's hidden data control; the grid here reads and writes the table itself.
  auto* adodc = new QWidget(this);
  adodc->setObjectName(QStringLiteral("Adodc1"));
  adodc->hide();
  DataGrid1 = new QTableWidget(this);
  DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
  DataGrid1->setColumnCount(2);
  DataGrid1->setHorizontalHeaderLabels({column, QStringLiteral("ID")});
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
  connect(DataGrid1, &QTableWidget::itemChanged, this, &LookupList::nameEdited);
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

void LookupList::Refresh() {
  const QSignalBlocker block(DataGrid1);
  DataGrid1->setRowCount(0);
  ids_.clear();
  try {
    // Table and column are this window's own, never input.
    QSqlQuery q = conn().select(QStringLiteral("select %1, ID from %2 order by ID").arg(column_, table_));
    while (q.next()) {
      const int row = DataGrid1->rowCount();
      DataGrid1->insertRow(row);
      ids_ << q.value(1).toLongLong();
      auto* name = new QTableWidgetItem(q.value(0).toString());
      auto* id = new QTableWidgetItem(q.value(1).toString());
      id->setFlags(id->flags() & ~Qt::ItemIsEditable);
      DataGrid1->setItem(row, 0, name);
      DataGrid1->setItem(row, 1, id);
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
  }
}

void LookupList::nameEdited(QTableWidgetItem* item) {
  if (item->column() != 0 || item->row() >= ids_.size()) return;
  try {
    db::Transaction tx(conn());
    conn().execute(QStringLiteral("update %1 set %2 = ? where ID = ?").arg(table_, column_),
                   {item->text(), ids_[item->row()]});
    tx.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, windowTitle());
    Refresh();
  }
}

void LookupList::Command1_Click() {
  try {
    db::Transaction tx(conn());
    conn().execute(QStringLiteral("insert into %1 (%2) values (?)").arg(table_, column_), {QStringLiteral(" ")});
    tx.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, windowTitle());
    return;
  }
  Refresh();
  if (DataGrid1->rowCount() > 0) DataGrid1->setCurrentCell(DataGrid1->rowCount() - 1, 0);
}

void LookupList::Command3_Click() {
  const int row = DataGrid1->currentRow();
  if (row < 0 || row >= ids_.size()) return;
  try {
    db::Transaction tx(conn());
    conn().execute(QStringLiteral("delete from %1 where ID = ?").arg(table_), {ids_[row]});
    tx.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("删除失败：") + e.text, windowTitle());
    return;
  }
  Refresh();
  if (DataGrid1->rowCount() > 0) DataGrid1->setCurrentCell(qMin(row, DataGrid1->rowCount() - 1), 0);
}

void LookupList::Command2_Click() { close(); }

}  // namespace lookups
