/*
 * Shows stock per warehouse with one column for each process slot. Form_Load must come first: it
 * reads the processes and builds the select list and headings that later queries use. A search
 * then runs from the find dialog through Findfc and search, which builds the condition, to
 * openResult, which counts the rows, picks one of two stacked grids and keeps the query in
 * current_. ShowProcessColumns and both prints reuse current_, so they cover the same rows as the
 * last query that worked.
 */
#include "masterdata/FCkuchun.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/Find_KC.h"
#include "masterdata/GoodsCommon.h"
#include "widgets/form/FormUtils.h"
#include "masterdata/GoodsService.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"
#include "widgets/form/ColumnWidths.h"

LORVAN_FORM(FCkuchun, Forms::Kind::Child)

namespace {
const QString AllWarehouses = QStringLiteral("<全部仓库>");
const QString AllCategories = QStringLiteral("<全部货品类别>");
constexpr int FixedColumns = 9;   // 分仓库名 … 库存数量; process slot k is column k + 8
const int FixedWidths[FixedColumns] = {1000, 1400, 1800, 800, 800, 500, 800, 800, 800};   // twips
constexpr int ProcessWidth = 800;


QTableView* makeGrid(QWidget* parent, const QString& name, QueryModel* model) {
  QTableView* g = goods::makeListGrid(parent, name);
  g->setModel(model);
  return g;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

FCkuchun::FCkuchun() {
  model1_ = new QueryModel(this);
  model2_ = new QueryModel(this);
  // Gives result() a model to return before the first query has run.
  shown_ = model1_;
  MSHFlexGrid1 = makeGrid(this, QStringLiteral("MSHFlexGrid1"), model1_);
  MSHFlexGrid2 = makeGrid(this, QStringLiteral("MSHFlexGrid2"), model2_);
  Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("查找"));
  Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("报表打印"));
  Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("库存盘点准备表"));
  Command5 = button(this, QStringLiteral("Command5"), QStringLiteral("导出Excel"));
  Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("关闭"));

  auto* page = new QVBoxLayout(this);
  grids_ = new QStackedLayout;
  grids_->addWidget(MSHFlexGrid1);
  grids_->addWidget(MSHFlexGrid2);
  page->addLayout(grids_, 1);
  auto* row = new QHBoxLayout;
  for (QPushButton* b : {Command1, Command3, Command4, Command5}) row->addWidget(b);
  row->addStretch(1);
  row->addWidget(Command2);
  page->addLayout(row);
  resize(760, 420);

  connect(Command1, &QPushButton::clicked, this, &FCkuchun::Command1_Click);
  connect(Command3, &QPushButton::clicked, this, &FCkuchun::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &FCkuchun::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &FCkuchun::Command5_Click);
  connect(Command2, &QPushButton::clicked, this, &FCkuchun::Command2_Click);
}

void FCkuchun::Form_Load() {
  move(px(1950), px(450));
  // The column list: the process stock columns by slot, named after their processes in the grid.
  // Column names are built from the checked slot number, never taken from table contents.
  QString total = QStringLiteral("库存数量");
  QString processColumns;
  slots_.clear();
  try {
    const db::Recordset processes(app::mainConnection(), QStringLiteral("select eef, 工序名称 from gxset order by eef"));
    QHash<int, QString> named;
    int last = 0;
    for (int i = 0; i < processes.recordCount(); ++i) {
      const int slot = processes.row(i).value(0).toInt();
      // Slot numbers become column names A1 to A40 in the SQL, so anything outside that range is
      // left out.
      if (slot < 1 || slot > 40) continue;
      // Unnamed slots count here too, so their columns are still selected.
      last = std::max(last, slot);
      // When several processes claim one slot, the first non-empty name in the order read wins.
      const QString name = processes.row(i).value(1).toString().trimmed();
      if (!name.isEmpty() && !named.contains(slot)) named.insert(slot, name);
    }
    // Gaps are filled so that a slot's column position follows from its number. With processes in
    // slots 1 and 3 the select list gets A1, A2 and A3, while the total is 库存数量+A1+A3: slot 2 has
    // no process and stays out of the sum.
    for (int k = 1; k <= last; ++k) {
      slots_ << Slot{k, named.value(k)};
      processColumns += QStringLiteral(",A%1").arg(k);
      if (named.contains(k)) total += QStringLiteral("+A%1").arg(k);
    }
  } catch (const db::DbError& e) {
    // All reading is done before slots_ is filled, so after a failed read the window still opens,
    // with the nine fixed columns alone.
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  Columns = QStringLiteral("分仓库名,货品编码,品名规格,单价,货品类别,单位,货品属性,") + total +
            QStringLiteral(" as 合计数量,库存数量") + processColumns;
  // Must keep the order of the select list above, since headings are matched to columns by
  // position.
  QStringList headings{QStringLiteral("分仓库名"), QStringLiteral("货品编码"), QStringLiteral("品名规格"), QStringLiteral("单价"),
                       QStringLiteral("货品类别"), QStringLiteral("单位"), QStringLiteral("货品属性"), QStringLiteral("合计数量"),
                       QStringLiteral("库存数量")};
  for (const Slot& s : slots_) headings << (s.process.isEmpty() ? QStringLiteral("A%1").arg(s.number) : s.process);
  model1_->setHeaders(headings);
  model2_->setHeaders(headings);
  // While this is false ShowProcessColumns returns at once, so opening the window leaves the
  // process columns as they are.
  searched_ = false;
  // A condition that is never true brings up the headings without reading any stock, and gives
  // current_ a valid query for the prints.
  openResult(QStringLiteral("1=0"), {});
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2})
    for (int i = 0; i < FixedColumns; ++i) g->setColumnWidth(i, px(FixedWidths[i]));
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2}) fitColumnsToContents(g);
  ShowProcessColumns();
}

// Both models are cleared because the first may still hold rows while the second, empty one is on
// show.
void FCkuchun::Form_Unload(bool& cancel) {
  (void)cancel;
  model1_->clear();
  model2_->clear();
}

// Rows in the order 品名规格, 货品编码, 分仓库名 (a warehouse holds a code once), read a page at a time.
bool FCkuchun::openResult(const QString& where, const QVariantList& binds) {
  const ListQuery list{Columns, QStringLiteral("fckuchun"), where, binds,
                       {QStringLiteral("品名规格"), QStringLiteral("货品编码"), QStringLiteral("分仓库名")}};
  int count = 0;
  try {
    db::Connection& c = app::mainConnection();
    // Uses the same condition and binds as the list, so the number in the title and the choice of
    // grid agree with the rows.
    count = c.scalar(QStringLiteral("select count(*) from fckuchun where ") + where, binds).toInt();
    // An empty result shows the second grid with the headings only; the first keeps its rows.
    shown_ = count == 0 ? model2_ : model1_;
    shown_->setList(c, list);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("查找失败：") + e.text, QStringLiteral("提示"));
    return false;
  }
  // Reached only when nothing was thrown: after a failed query the prints stay with the previous
  // one.
  current_ = list;
  setWindowTitle(QStringLiteral(" 分仓库－库存信息 －* 共: %1 条产品记录 *－").arg(count));
  grids_->setCurrentWidget(count == 0 ? MSHFlexGrid2 : MSHFlexGrid1);
  fitColumnsToContents(count == 0 ? MSHFlexGrid2 : MSHFlexGrid1);
  return true;
}

// A failed read of the shops still opens the dialog, with the entry for all warehouses as the only
// choice. The criteria come back later through FindGoods.
void FCkuchun::Command1_Click() {
  QStringList warehouses{AllWarehouses};
  try {
    const db::Recordset shops(app::mainConnection(), QStringLiteral("select * from shop"));
    for (int i = 0; i < shops.recordCount(); ++i) warehouses << shops.row(i).value(0).toString().trimmed();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  Find_KC::openFor(this, QStringLiteral("查找分仓货品"), warehouses);
}

void FCkuchun::Findfc(const GoodsFindCriteria& c) { search(c.warehouse, c.category, c.code, c.name, c.attribute); }

// Each condition is added together with its bind values, because the values are matched to the
// question marks by position. A criterion left open adds neither.
void FCkuchun::search(const QString& warehouse, const QString& category, const QString& code, const QString& name,
                      const QString& attribute) {
  using db::dialect::rtrimEquals;
  QStringList conditions;
  QVariantList binds;
  if (warehouse != AllWarehouses) {
    conditions << rtrimEquals(QStringLiteral("分仓库名"));
    binds << warehouse;
  }
  if (category.trimmed() != AllCategories) {
    // The chosen category with every category below it, by name; an unknown name filters nothing.
    try {
      // Receives binds itself, so this call has to stay in step with the place of its condition in
      // the list.
      const QString subtree = goods::categorySubtreeCondition(app::mainConnection(), category, binds);
      if (!subtree.isEmpty()) conditions << subtree;
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("查找失败：") + e.text, QStringLiteral("提示"));
      return;
    }
  }
  // Code and name match as typed, the attribute trimmed; trailing blanks never matter.
  const QPair<QString, QString> texts[] = {{QStringLiteral("货品编码"), code},
                                           {QStringLiteral("品名规格"), name},
                                           {QStringLiteral("货品属性"), attribute.trimmed()}};
  for (const auto& [column, value] : texts)
    if (!value.trimmed().isEmpty()) {
      conditions << rtrimEquals(column);
      binds << value;
    }
  // With no criteria 1=1 selects the whole table. After a failure searched_ and the column
  // visibility stay as they were.
  if (!openResult(conditions.isEmpty() ? QStringLiteral("1=1") : conditions.join(QStringLiteral(" and ")), binds)) return;
  searched_ = true;
  ShowProcessColumns();
}

// A process column shows after a search exactly when some row of the result holds a non-zero
// quantity in it; slots without a process stay hidden.
void FCkuchun::ShowProcessColumns() {
  if (!searched_ || slots_.isEmpty()) return;
  // One pass over the whole result tells which processes hold stock in it.
  QStringList probes;
  // Yields 1 if at least one row has a quantity other than zero, negative ones included. A null
  // quantity falls to the else branch and counts as 0.
  for (const Slot& s : slots_) probes << QStringLiteral("max(case when A%1<>0 then 1 else 0 end)").arg(s.number);
  QVariantList held;
  try {
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select ") + probes.join(QLatin1Char(',')) +
                                                    QStringLiteral(" from fckuchun where ") + current_.where,
                                                current_.binds);
    // A result without rows still returns one row of nulls here. They read as 0 below, which hides
    // every process column.
    if (q.next())
      for (int i = 0; i < probes.size(); ++i) held << q.value(i);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("查找失败：") + e.text, QStringLiteral("提示"));
    return;
  }
  for (int i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_.at(i);
    const bool used = !s.process.isEmpty() && held.value(i).toInt() == 1;
    // Slot 3 gives 3 + 9 - 1 = 11, the third column after the fixed ones at 0 to 8.
    const int column = s.number + FixedColumns - 1;
    // Only the first grid is adjusted, as the second one never shows rows.
    MSHFlexGrid1->setColumnHidden(column, !used);
    // Runs after openResult has fitted the columns, so this fixed width is the one that stands.
    if (used) MSHFlexGrid1->setColumnWidth(column, px(ProcessWidth));
  }
}

QTableView* FCkuchun::shownGrid() const { return qobject_cast<QTableView*>(grids_->currentWidget()); }

// The prints hold exactly the rows of the last search, in its order.
void FCkuchun::Command3_Click() {
  // Runs the query again instead of copying the grid, so stock changed since the search prints
  // with its new values.
  dataenv::showQuery(QStringLiteral("FckP"), app::mainConnection(), current_.sql(), current_.binds);
}

void FCkuchun::Command4_Click() {
  dataenv::showQuery(QStringLiteral("Pdzbb"), app::mainConnection(), current_.sql(), current_.binds);
}

// Exports what the window shows: after a search without rows, the empty result.
void FCkuchun::Command5_Click() {
  ExportGrid(QStringLiteral("分仓库存表"), shownGrid());
}

void FCkuchun::Command2_Click() { Forms::unload<FCkuchun>(); }
