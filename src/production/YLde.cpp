/*
 * Keeps the material quota of finished products: choosing a product on the left shows its
 * materials on the right, where quantity and note can be edited. showProducts() fills the product
 * list and selects its first row, which leads through MSHFlexGrid1_Click() to showQuota(). Each
 * edit, addition or deletion is stored at once through the production functions and followed by
 * showQuota(), so the grid is read afresh from the database. quota_ holds the rows behind
 * DataGrid1 in the same order and supplies the ID for a change, and filling_ keeps the program's
 * own filling from being stored as edits.
 */
#include "production/YLde.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "masterdata/Find_KC.h"
#include "masterdata/GoodsCommon.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "production/QuotaService.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Pickers.h"
#include "widgets/form/QueryModel.h"

LORVAN_FORM(YLde, Forms::Kind::Child)

namespace {
// The order is shared with kQuotaHeadings, the widths in quotaGrid() and the texts in showQuota();
// a new column has to go into each of them at the same place.
enum QuotaColumn { Material, Name, Unit, Quantity, Note };
const QStringList kQuotaHeadings{QStringLiteral("原料编码"), QStringLiteral("原料名称"), QStringLiteral("单位"),
                                 QStringLiteral("定额数量"), QStringLiteral("说明")};
const QString kTip = QStringLiteral("提示");

// The quota quantity takes digits and the point only.
class QuotaDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* e = QStyledItemDelegate::createEditor(parent, option, index);
    // The cast gives null for an editor that is no line edit, and the note column keeps its
    // ordinary editor.
    if (auto* line = qobject_cast<QLineEdit*>(e); line && index.column() == Quantity)
      installNumericFilter(line, QStringLiteral("0123456789."));
    return e;
  }
};

QTableWidget* quotaGrid(QWidget* parent, const QString& name) {
  auto* g = new QTableWidget(0, kQuotaHeadings.size(), parent);
  g->setObjectName(name);
  g->setHorizontalHeaderLabels(kQuotaHeadings);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setItemDelegate(new QuotaDelegate(g));
  const int widths[] = {px(1215), px(2070), px(870), px(1110), px(2100)};
  for (int c = 0; c < 5; ++c) g->setColumnWidth(c, widths[c]);
  return g;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}
}  // namespace

YLde::YLde() {
  setWindowTitle(QStringLiteral("库存商品用料定额－基础资料"));
  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid2 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid2"));
  products = new QueryModel(this);
  noProducts = new QueryModel(this);
  MSHFlexGrid1->setModel(products);
  MSHFlexGrid2->setModel(noProducts);
  MSHFlexGrid2->hide();
  DataGrid1 = quotaGrid(this, QStringLiteral("DataGrid1"));
  DataGrid2 = quotaGrid(this, QStringLiteral("DataGrid2"));
  DataGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Until a product with quota rows is shown, DataGrid2 stands in its place with the headings
  // alone.
  DataGrid1->hide();
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);

  auto* left = new QVBoxLayout;
  left->addWidget(MSHFlexGrid1, 1);
  left->addWidget(MSHFlexGrid2, 1);
  left->addWidget(Text1);
  auto* right = new QVBoxLayout;
  right->addWidget(DataGrid1, 1);
  right->addWidget(DataGrid2, 1);
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* frameRow = new QHBoxLayout(frame);
  QPushButton* find = button(frame, QStringLiteral("Command4"), QStringLiteral("查找"));
  QPushButton* refresh = button(frame, QStringLiteral("Command5"), QStringLiteral("刷新"));
  frameRow->addWidget(find);
  frameRow->addWidget(refresh);
  auto* buttons = new QHBoxLayout;
  QPushButton* add = button(this, QStringLiteral("Command1"), QStringLiteral("添 加"));
  QPushButton* remove = button(this, QStringLiteral("Command3"), QStringLiteral("删 除"));
  QPushButton* close = button(this, QStringLiteral("Command2"), QStringLiteral("关 闭"));
  buttons->addWidget(frame);
  buttons->addStretch(1);
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addWidget(close);
  auto* grids = new QHBoxLayout;
  grids->addLayout(left, 0);
  grids->addLayout(right, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grids, 1);
  outer->addLayout(buttons);
  // 2800 is the sum of the two column widths set in showProducts(), 800 and 2000.
  MSHFlexGrid1->setMinimumWidth(px(2800) + 24);
  // 7365 is the sum of the five column widths in quotaGrid(): 1215 + 2070 + 870 + 1110 + 2100.
  DataGrid1->setMinimumWidth(px(7365) + 24);
  DataGrid2->setMinimumWidth(px(7365) + 24);

  connect(MSHFlexGrid1, &QTableView::clicked, this, &YLde::MSHFlexGrid1_Click);
  // itemChanged also fires when code sets a cell, so cellChanged() has to check filling_.
  connect(DataGrid1, &QTableWidget::itemChanged, this, &YLde::cellChanged);
  connect(add, &QPushButton::clicked, this, &YLde::Command1_Click);
  connect(close, &QPushButton::clicked, this, &YLde::Command2_Click);
  connect(remove, &QPushButton::clicked, this, &YLde::Command3_Click);
  connect(find, &QPushButton::clicked, this, &YLde::Command4_Click);
  connect(refresh, &QPushButton::clicked, this, &YLde::Command5_Click);
}

void YLde::Form_Load() { showProducts(production::finishedProducts()); }

// Reads the full product list again, which also ends a search.
void YLde::Command5_Click() {
  MSHFlexGrid2->hide();
  MSHFlexGrid1->show();
  showProducts(production::finishedProducts());
}

void YLde::showProducts(const ListQuery& query) {
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  try {
    products->setList(c, query);
  } catch (const db::DbError& e) {
    // After a failed read the method stops here, leaving the chosen code and the quota grid
    // untouched.
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
    return;
  }
  MSHFlexGrid1->setColumnWidth(0, px(800));
  MSHFlexGrid1->setColumnWidth(1, px(2000));
  if (!products->hasRows()) {
    // Nothing found: the empty list covers the products; the quota shown stays.
    noProducts->clear();
    MSHFlexGrid1->hide();
    MSHFlexGrid2->show();
    return;
  }
  MSHFlexGrid2->hide();
  MSHFlexGrid1->show();
  // Setting the current index emits no clicked signal, so the handler is called directly; it reads
  // the current row, which therefore has to be set first.
  MSHFlexGrid1->setCurrentIndex(products->index(0, 0));
  MSHFlexGrid1_Click();
}

void YLde::MSHFlexGrid1_Click() {
  const int row = goods::currentRow(MSHFlexGrid1);
  if (row < 0 || !products->hasRows()) return;
  // A click anywhere on the row chooses the product's code.
  Text1->setText(products->value(row, QStringLiteral("货品编码")).toString());
  showQuota();
}

void YLde::showQuota() {
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  // Cleared before the read, so that a failure leaves no rows of the previous product behind: the
  // empty grid appears and no old ID can be edited.
  quota_.clear();
  try {
    quota_ = production::quotaOf(c, Text1->text());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
  }
  const QList<production::QuotaRow>& rows = quota_;
  // Must stay set until the last cell is in place, or each setItem() below could be taken for a
  // user's edit.
  filling_ = true;
  DataGrid1->setRowCount(rows.size());
  for (int r = 0; r < rows.size(); ++r) {
    const production::QuotaRow& q = rows[r];
    const QString texts[] = {q.material, q.name, q.unit, fmt::quantity(q.quantity), q.note};
    for (int col = 0; col < kQuotaHeadings.size(); ++col) {
      auto* item = new QTableWidgetItem(texts[col]);
      // Material, name and unit are read-only here; quantity and note are the two columns that
      // cellChanged() stores.
      if (col != Quantity && col != Note) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (col == Quantity) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership of the item and deletes the one it replaces.
      DataGrid1->setItem(r, col, item);
    }
  }
  filling_ = false;
  DataGrid1->setVisible(!rows.isEmpty());
  DataGrid2->setVisible(rows.isEmpty());
}

void YLde::cellChanged(QTableWidgetItem* item) {
  if (filling_ || !app::session().hasBusiness()) return;
  // Showing the stored quota below replaces every cell, this one too: keep where it was.
  const int row = item->row(), column = item->column();
  if (row < 0 || row >= quota_.size()) return;
  // Copied now, because showQuota() replaces quota_ before this method ends.
  const qint64 id = quota_[row].id;
  QString verdict;
  if (column == Quantity) {
    std::optional<double> q = fmt::parse(item->text());
    // Text that cannot be read as a number, an empty cell included, is stored as 0.
    if (!q) q = 0;
    // A quantity exactly at the limit is accepted; one above it brings the message and is stored
    // as 0 rather than cut to the limit.
    if (*q > production::kMaxQuota) {
      ui::msgBox(QStringLiteral("数字太大！"), QStringLiteral("溢出"));
      q = 0;
    }
    // An empty verdict means success; otherwise it is the text shown to the user below.
    verdict = production::setQuotaQuantity(app::mainConnection(), id, *q);
  } else if (column == Note) {
    if (item->text().size() > production::kMaxNote)
      ui::msgBox(QStringLiteral("输入的字符超过100！系统将自动截取前100个字符！"), QStringLiteral("溢出"));
    verdict = production::setQuotaNote(app::mainConnection(), id, item->text());
  } else {
    return;
  }
  if (!verdict.isEmpty()) ui::msgBox(verdict, kTip);
  showQuota();   // the grid shows what is stored
  // The reload may return fewer rows, or none if it failed, so the old position is restored only
  // while its row exists.
  if (row < DataGrid1->rowCount()) DataGrid1->setCurrentCell(row, column);
}

// The picker answers through Addg(), which adds the material to the product whose code is in
// Text1.
void YLde::Command1_Click() { openGoodsPicker(this, PickerGoods::MaterialsAndSemiFinished); }

void YLde::Addg(const PickedGoods& goods) {
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  try {
    production::addQuota(c, Text1->text(), goods);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, kTip);
  }
  showQuota();
}

void YLde::Command3_Click() {
  const int row = DataGrid1->currentRow();
  // A hidden DataGrid1 means the product has no quota rows, so there is nothing to delete.
  if (!DataGrid1->isVisible() || row < 0 || row >= quota_.size() || !app::session().hasBusiness()) return;
  const QString code = quota_[row].material.trimmed();
  // No is the preset answer, so a hasty confirmation deletes nothing.
  if (ui::msgBox(QStringLiteral("您真的要删除［") + code + QStringLiteral("］吗？"), QStringLiteral("删除"), ui::Buttons::YesNo, ui::Answer::No) !=
      ui::Answer::Yes)
    return;
  const QString verdict = production::deleteQuota(app::mainConnection(), quota_[row].id);
  if (!verdict.isEmpty()) ui::msgBox(verdict, QStringLiteral("删除"));
  showQuota();
}

void YLde::Command4_Click() {
  // The dialog answers through FindGoods(), which leads to FindKC1() and puts the matches in the
  // product list.
  Find_KC::openFor(this, QStringLiteral("查找货品"), {QStringLiteral("<全部仓库>")});
}

void YLde::FindKC1(const GoodsFindCriteria& criteria) { showProducts(production::productSearch(criteria)); }

void YLde::Command2_Click() { Forms::unload<YLde>(); }
