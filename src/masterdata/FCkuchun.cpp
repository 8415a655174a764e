#include "masterdata/FCkuchun.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/Find_KC.h"
#include "masterdata/GoodsCommon.h"
#include "masterdata/GoodsService.h"
#include "masterdata/StockGrid.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "core/AppState.h"
#include "widgets/DataEnvironment.h"
#include "widgets/ExportGrid.h"
#include "widgets/Forms.h"

LORVAN_FORM(FCkuchun, Forms::Kind::Child)

namespace {
const QString AllWarehouses = QStringLiteral("<全部仓库>");
const QString AllCategories = QStringLiteral("<全部货品类别>");
const QString OrderBy = QStringLiteral(" order by 品名规格,货品编码,分仓库名");
constexpr int FixedColumns = 9;   // 分仓库名 … 库存数量; process slot k is column k + 8
const int FixedWidths[FixedColumns] = {1000, 1400, 1800, 800, 800, 500, 800, 800, 800};   // twips
constexpr int ProcessWidth = 800;

using goods::px;

QTableView* makeGrid(QWidget* parent, const QString& name, StockGridModel* model) {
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
  model1_ = new StockGridModel(this);
  model2_ = new StockGridModel(this);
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
  db::Connection* c = app::state().MainConn;
  // The column list: the process stock columns by slot, named after their processes in the grid.
  // Column names are built from the checked slot number, never taken from table contents.
  QString total = QStringLiteral("库存数量");
  QString processColumns;
  slots_.clear();
  try {
    const db::Recordset processes(*c, QStringLiteral("select eef, 工序名称 from gxset order by eef"));
    QHash<int, QString> named;
    int last = 0;
    for (int i = 0; i < processes.recordCount(); ++i) {
      const int slot = processes.row(i).value(0).toInt();
      if (slot < 1 || slot > 40) continue;
      last = std::max(last, slot);
      const QString name = processes.row(i).value(1).toString().trimmed();
      if (!name.isEmpty() && !named.contains(slot)) named.insert(slot, name);
    }
    for (int k = 1; k <= last; ++k) {
      slots_ << Slot{k, named.value(k)};
      processColumns += QStringLiteral(",A%1").arg(k);
      if (named.contains(k)) total += QStringLiteral("+A%1").arg(k);
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  BaseSelect = QStringLiteral("select 分仓库名,货品编码,品名规格,单价,货品类别,单位,货品属性,") + total +
               QStringLiteral(" as 合计数量,库存数量") + processColumns + QStringLiteral(" from fckuchun");
  QStringList headings{QStringLiteral("分仓库名"), QStringLiteral("货品编码"), QStringLiteral("品名规格"), QStringLiteral("单价"),
                       QStringLiteral("货品类别"), QStringLiteral("单位"), QStringLiteral("货品属性"), QStringLiteral("合计数量"),
                       QStringLiteral("库存数量")};
  for (const Slot& s : slots_) headings << (s.process.isEmpty() ? QStringLiteral("A%1").arg(s.number) : s.process);
  model1_->setHeadings(headings);
  model2_->setHeadings(headings);
  CurrentQuery.clear();
  openResult(BaseSelect + QStringLiteral(" where 1=0"), {});
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2})
    for (int i = 0; i < FixedColumns; ++i) g->setColumnWidth(i, px(FixedWidths[i]));
  ShowProcessColumns();
}

void FCkuchun::Form_Unload(bool& cancel) {
  (void)cancel;
  result_.close();
}

void FCkuchun::openResult(const QString& sql, const QVariantList& binds) {
  try {
    result_.open(*app::state().MainConn, sql + OrderBy, binds);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("查找失败：") + e.text, QStringLiteral("提示"));
    return;
  }
  setWindowTitle(QStringLiteral(" 分仓库－库存信息 －* 共: %1 条产品记录 *－").arg(result_.recordCount()));
  // An empty result shows the second grid with the headings only; the first keeps its rows.
  if (result_.recordCount() == 0) {
    model2_->setRows(result_);
    grids_->setCurrentWidget(MSHFlexGrid2);
  } else {
    model1_->setRows(result_);
    grids_->setCurrentWidget(MSHFlexGrid1);
  }
}

void FCkuchun::Command1_Click() {
  QStringList warehouses{AllWarehouses};
  try {
    const db::Recordset shops(*app::state().MainConn, QStringLiteral("select * from shop"));
    for (int i = 0; i < shops.recordCount(); ++i) warehouses << shops.row(i).value(0).toString().trimmed();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  Find_KC::openFor(this, QStringLiteral("查找分仓货品"), warehouses);
}

void FCkuchun::Findfc(const GoodsFindCriteria& c) { search(c.warehouse, c.category, c.code, c.name, c.attribute); }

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
      const QString subtree = goods::categorySubtreeCondition(*app::state().MainConn, category, binds);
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
  CurrentQuery =
      BaseSelect + (conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")));
  openResult(CurrentQuery, binds);
  ShowProcessColumns();
}

// A process column shows after a search exactly when some row of the result holds a non-zero
// quantity in it; slots without a process stay hidden.
void FCkuchun::ShowProcessColumns() {
  if (CurrentQuery.isEmpty()) return;
  for (const Slot& s : slots_) {
    bool used = false;
    if (!s.process.isEmpty()) {
      const int field = result_.fieldIndex(QStringLiteral("A%1").arg(s.number));
      for (int r = 0; r < result_.recordCount() && !used; ++r) used = result_.row(r).value(field).toDouble() != 0;
    }
    const int column = s.number + FixedColumns - 1;
    MSHFlexGrid1->setColumnHidden(column, !used);
    if (used) MSHFlexGrid1->setColumnWidth(column, px(ProcessWidth));
  }
}

QTableView* FCkuchun::shownGrid() const { return qobject_cast<QTableView*>(grids_->currentWidget()); }

void FCkuchun::Command3_Click() { dataenv::showRows(QStringLiteral("FckP"), result_); }

void FCkuchun::Command4_Click() { dataenv::showRows(QStringLiteral("Pdzbb"), result_); }

// Exports what the window shows: after a search without rows, the empty result.
void FCkuchun::Command5_Click() {
  exportgrid::clearLines();
  ExportGrid(QStringLiteral("分仓库存表"), shownGrid());
}

void FCkuchun::Command2_Click() { Forms::unload(QStringLiteral("FCkuchun")); }
