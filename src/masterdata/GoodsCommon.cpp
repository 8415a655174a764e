/*
 * Fills the category combo from table leibie, and builds and reads the single-selection grids used
 * by the goods windows.
 */
#include "masterdata/GoodsCommon.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTableView>

#include "platform/Connection.h"

namespace goods {

void fillCategoryCombo(QComboBox* combo, db::Connection& c) {
  QSqlQuery q = c.select(QStringLiteral("select 货品类别, tree from leibie order by tree"));
  while (q.next()) {
    // The indent is the trimmed tree code's length less 4: a code of 4 characters gets no blanks,
    // one of 8 gets 4. qMax keeps a shorter or empty code at 0.
    const int depth = q.value(1).toString().trimmed().size() - 4;
    combo->addItem(QString(qMax(0, depth), QLatin1Char(' ')) + q.value(0).toString().trimmed());
  }
}

QTableView* makeListGrid(QWidget* parent, const QString& name) {
  auto* g = new QTableView(parent);
  g->setObjectName(name);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->setDefaultSectionSize(20);
  return g;
}

int currentRow(QTableView* grid) {
  const QModelIndex i = grid->currentIndex();
  return i.isValid() ? i.row() : -1;
}

}  // namespace goods
