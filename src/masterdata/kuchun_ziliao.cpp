/*
 * Lists goods from kuchun with their total stock and one column per process slot, and stays empty
 * until a find has run. FindKC turns the criteria into where and binds; the list, the row count,
 * the process probe and the print build on these two and so speak of the same rows. Form_Load has
 * to run first, as it builds the select list and the slots that later reads use. The goods dialog
 * reports back through store, which leads to AhG or Ahp3.
 */
#include "masterdata/kuchun_ziliao.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "masterdata/Find_KC.h"
#include "masterdata/GoodsCommon.h"
#include "masterdata/GoodsService.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "core/Session.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/QueryModel.h"
#include "widgets/form/ColumnWidths.h"
#include "masterdata/AddHP.h"

LORVAN_FORM(kuchun_ziliao, Forms::Kind::Child)

namespace {
using db::dialect::rtrimEquals;
// Process column i sits at GoodsFixedColumns + i, so A1 is grid column 10 and A3 is 12. A fixed
// column added to the select list in Form_Load has to be counted here and given a width below.
constexpr int GoodsFixedColumns = 10;   // columns before the first process column
const int GoodsWidths[GoodsFixedColumns] = {1400, 1800, 800, 1000, 500, 800, 400, 400, 800, 800};
}  // namespace

kuchun_ziliao::kuchun_ziliao() {
  setWindowTitle(QStringLiteral("货品－库存资料"));
  list = new QueryModel(this);
  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid2 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid2"));
  // Both grids show the same model; ShowListGrid decides which one is visible.
  MSHFlexGrid1->setModel(list);
  MSHFlexGrid2->setModel(list);

  auto* v = new QVBoxLayout(this);
  v->addWidget(MSHFlexGrid1);
  v->addWidget(MSHFlexGrid2);
  auto* row = new QHBoxLayout;
  struct B {
    const char* name;
    const char* caption;
    void (kuchun_ziliao::*slot)();
  };
  const B buttons[] = {{"Command1", "新增", &kuchun_ziliao::Command1_Click},
                       {"Command3", "删除", &kuchun_ziliao::Command3_Click},
                       {"Command2", "修改", &kuchun_ziliao::Command2_Click},
                       {"Command5", "查找", &kuchun_ziliao::Command5_Click},
                       {"Command6", "打印", &kuchun_ziliao::Command6_Click},
                       {"Command7", "导出Excel", &kuchun_ziliao::Command7_Click},
                       {"Command4", "关闭", &kuchun_ziliao::Command4_Click}};
  for (const B& b : buttons) {
    if (QLatin1String(b.name) == QLatin1String("Command4")) row->addStretch();
    auto* p = new QPushButton(QString::fromUtf8(b.caption), this);
    p->setObjectName(QString::fromLatin1(b.name));
    connect(p, &QPushButton::clicked, this, b.slot);
    row->addWidget(p);
  }
  v->addLayout(row);
}

void kuchun_ziliao::Form_Load() {
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  // Process columns by slot: a slot without a process still takes its place as "A" + slot.
  QString processList, total = QStringLiteral("库存数量");
  try {
    QSqlQuery q = c.select(QStringLiteral("select eef, 工序名称 from gxset where eef between 1 and 40 order by eef"));
    QMap<int, QString> named;
    while (q.next())
      if (!q.value(1).toString().trimmed().isEmpty()) named.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    // With processes in slots 1 and 3, last is 3: the grid gets A1, A2 and A3, the name of A2 is
    // empty, and the total is 库存数量+A1+A3. Keeping slot 2 lets one index serve processSlots,
    // processNames and the grid.
    const int last = named.isEmpty() ? 0 : named.lastKey();
    for (int s = 1; s <= last; ++s) {
      const QString column = QStringLiteral("A%1").arg(s);
      processList += QLatin1Char(',') + column;
      processSlots << s;
      processNames << named.value(s);
      if (named.contains(s)) total += QLatin1Char('+') + column;
    }
  } catch (const db::DbError& e) {
    // The list still opens, without process columns.
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  columns = QStringLiteral("货品编码,品名规格,单价,货品类别,单位,货品属性,库存上限,库存下限,") + total +
            QStringLiteral(" as 合计数量,库存数量") + processList;
  // While this is false currentList asks for 1=0, so the first read brings no rows.
  haveQuery = false;
  reopen();
  setCaption();
  ShowListGrid(list->rowCount());
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2})
    for (int i = 0; i < GoodsFixedColumns; ++i) g->setColumnWidth(i, px(GoodsWidths[i]));
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2}) {
    fitColumnsToContents(g);
    g->setMinimumWidth(std::min(widthShowingAllColumns(g), 1100));   // the fixed columns at a glance
  }
  ShowProcessColumns();
}

// Counts in the database, since the model may hold just its first pages. A failed count falls back
// to the rows read so far.
int kuchun_ziliao::rowCountOfQuery() {
  if (!haveQuery) return 0;
  try {
    return app::mainConnection().scalar(QStringLiteral("select count(*) from kuchun") + whereClause(), binds).toInt();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    return list->rowCount();
  }
}

void kuchun_ziliao::setCaption() {
  const auto show = [this](int count) { setWindowTitle(QStringLiteral("货品－库存资料 －* 共: %1 条产品记录 *－").arg(count)); };
  const int read = ++captionRead;
  // A list read whole counts itself; a longer one is counted once its first page is on screen.
  if (!haveQuery || !list->canFetchMore()) return show(haveQuery ? list->rowCount() : 0);
  // If a second call comes before this timer fires, the timer holds 1 while captionRead is 2, and
  // the count is dropped unread. Passing this as context also drops the timer when the form is
  // destroyed.
  QTimer::singleShot(0, this, [this, read, show] {
    if (read == captionRead) show(rowCountOfQuery());
  });
}

void kuchun_ziliao::ShowListGrid(int count) {
  MSHFlexGrid1->setVisible(count >= 1);
  MSHFlexGrid2->setVisible(count < 1);
}

// Hides the process columns without stock in the current result. A probe gives 1 when at least one
// row has a non-zero amount, so 0, 5 and 0 in A2 give 1. Over an empty result max gives NULL,
// which toInt reads as 0. A failed read leaves the columns as they were.
void kuchun_ziliao::ShowProcessColumns() {
  if (!haveQuery || processSlots.isEmpty()) return;
  // One pass over the current result tells which processes hold stock in it.
  QStringList probes;
  for (int s : processSlots) probes << QStringLiteral("max(case when A%1<>0 then 1 else 0 end)").arg(s);
  QVariantList held;
  try {
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select ") + probes.join(QLatin1Char(',')) +
                                                    QStringLiteral(" from kuchun") + whereClause(),
                                                binds);
    if (q.next())
      for (int i = 0; i < probes.size(); ++i) held << q.value(i);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    return;
  }
  for (int i = 0; i < processSlots.size(); ++i) {
    // A slot without a process stays hidden even if its column holds stock.
    const bool show = !processNames[i].isEmpty() && held.value(i).toInt() == 1;
    MSHFlexGrid1->setColumnHidden(GoodsFixedColumns + i, !show);
    if (show) MSHFlexGrid1->setColumnWidth(GoodsFixedColumns + i, px(800));
  }
}

int kuchun_ziliao::currentRecord() const {
  if (!list->hasRows()) return -1;
  const int r = goods::currentRow(MSHFlexGrid1);
  return r >= 0 && r < list->rowCount() ? r : -1;
}

// The list's query: every goods under the last find's conditions, none before a find.
ListQuery kuchun_ziliao::currentList() const {
  // 1=0 stands for no find yet, while an empty where after a find means the whole table. The code
  // as second sort key settles the order among equal names.
  return {columns, QStringLiteral("kuchun"), haveQuery ? where : QStringLiteral("1=0"), haveQuery ? binds : QVariantList{},
          {QStringLiteral("品名规格"), QStringLiteral("货品编码")}};
}

QString kuchun_ziliao::whereClause() const { return where.isEmpty() ? QString() : QStringLiteral(" where ") + where; }

void kuchun_ziliao::reopen() {
  try {
    list->setList(app::mainConnection(), currentList());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  for (int i = 0; i < processSlots.size(); ++i)
    list->setHeader(GoodsFixedColumns + i, processNames[i].isEmpty() ? QStringLiteral("A%1").arg(processSlots[i]) : processNames[i]);
}

void kuchun_ziliao::FindKC(const GoodsFindCriteria& criteria) {
  const QString& warehouse = criteria.warehouse;
  const QString& category = criteria.category;
  const QString& attribute = criteria.attribute;
  const QString& code = criteria.code;
  const QString& name = criteria.name;
  // The conditions are built in local variables and reach where and binds at the end, so a
  // category that cannot be read leaves the last find in force.
  QString newWhere;
  QVariantList newBinds;
  if (warehouse != QStringLiteral("<全部仓库>") || category != QStringLiteral("<全部货品类别>") || !code.trimmed().isEmpty() ||
      !name.trimmed().isEmpty() || !attribute.trimmed().isEmpty()) {
    // The warehouse is no filter of this list; any choice only makes the query carry a where.
    newWhere = QStringLiteral("1=1");
    if (category != QStringLiteral("<全部货品类别>")) {
      try {
        // The values in newBinds have to follow the order of the conditions in the text, so the
        // category comes before the three texts.
        const QString subtree = goods::categorySubtreeCondition(app::mainConnection(), category, newBinds);
        if (!subtree.isEmpty()) newWhere += QStringLiteral(" and ") + subtree;
      } catch (const db::DbError& e) {
        // The list stays as it was.
        ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
        return;
      }
    }
    const QPair<QString, QString> texts[] = {
        {QStringLiteral("货品编码"), code}, {QStringLiteral("品名规格"), name}, {QStringLiteral("货品属性"), attribute}};
    // A blank text is skipped; another is bound as typed. Code B12 alone gives 1=1 and the
    // comparison on 货品编码, with B12 as the one bind.
    for (const auto& [column, value] : texts)
      if (!value.trimmed().isEmpty()) {
        newWhere += QStringLiteral(" and ") + rtrimEquals(column);
        newBinds << value;
      }
  }
  where = newWhere;
  binds = newBinds;
  // Has to be set before the calls below, which treat the list as empty while it is false.
  haveQuery = true;
  reopen();
  setCaption();
  ShowListGrid(list->rowCount());
  ShowProcessColumns();
}

void kuchun_ziliao::Ahp3() {
  // The row number is taken before reopen replaces the rows. If it lies beyond the first page, the
  // loop fetches on until the row is there or the result ends; -1 selects nothing.
  const int row = goods::currentRow(MSHFlexGrid1);
  reopen();
  ShowListGrid(list->rowCount());
  while (row >= list->rowCount() && list->canFetchMore()) list->fetchMore();
  if (row >= 0 && row < list->rowCount()) MSHFlexGrid1->setCurrentIndex(list->index(row, 0));
}

void kuchun_ziliao::AhG() {
  // An added goods can change the row count and the processes with stock, so unlike Ahp3 this also
  // renews the caption and the process columns.
  reopen();
  MSHFlexGrid2->hide();
  setCaption();
  ShowListGrid(list->rowCount());
  ShowProcessColumns();
}

void kuchun_ziliao::Command1_Click() {
  if (AddHP* dialog = Forms::show<AddHP>()) dialog->openFor(this, goods::EditMode::AddForList);
}

void kuchun_ziliao::Command2_Click() {
  const int r = currentRecord();
  if (r < 0) return;
  auto text = [&](const char* column) { return list->value(r, QString::fromUtf8(column)).toString(); };
  // Values are read by column name, so the lower limit can come before the upper one although the
  // select list has them the other way round.
  const goods::GoodsFields current{text("货品编码"), text("品名规格"), text("单价"),     text("货品类别"),
                                   text("单位"),     text("货品属性"), text("库存下限"), text("库存上限")};
  if (AddHP* dialog = Forms::show<AddHP>()) dialog->openFor(this, goods::EditMode::Edit, current);
}

void kuchun_ziliao::Command3_Click() {
  const int r = currentRecord();
  if (r < 0) return;
  const QString code = list->value(r, QStringLiteral("货品编码")).toString();
  const QString refused = QStringLiteral("有库存,不能删除！");
  try {
    // Asked first, so that nobody confirms a deletion that would be refused.
    if (goods::hasStock(app::mainConnection(), code)) {
      ui::msgBox(refused, QStringLiteral("提示"));
      return;
    }
    if (ui::msgBox(QStringLiteral("确实要删除[") + code + QStringLiteral("]吗？"), QStringLiteral("删除"), ui::Buttons::OkCancel, ui::Answer::Cancel) !=
        ui::Answer::Ok)
      return;
    // Stock can arrive while the question is open, so the deletion's own result is tested too.
    if (goods::deleteGoods(app::mainConnection(), code) == goods::DeleteResult::HasStock) {
      ui::msgBox(refused, QStringLiteral("提示"));
      return;
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("删除失败：") + e.text, QStringLiteral("删除"));
    return;
  }
  reopen();
  setCaption();
  ShowListGrid(list->rowCount());
}

void kuchun_ziliao::Command4_Click() { Forms::unload<kuchun_ziliao>(); }

void kuchun_ziliao::Command5_Click() {
  // The dialog answers through FindGoods, which calls FindKC. The text passed here must match the
  // one FindKC compares the warehouse with.
  if (Find_KC* find = Find_KC::openFor(this, QStringLiteral("查找货品信息"), {QStringLiteral("<全部仓库>")})) KeepOnTop(find);
}

// Prints exactly the rows the list shows, in its order and under its filter.
void kuchun_ziliao::Command6_Click() {
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  // Before a find this is the 1=0 query, so the print has no rows.
  const ListQuery shown = currentList();
  dataenv::showQuery(QStringLiteral("KCr"), c, shown.sql(), shown.binds);
}

void kuchun_ziliao::Command7_Click() {
  ExportGrid(QStringLiteral("仓库库存表"), MSHFlexGrid1);
}
