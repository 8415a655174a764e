#include "production/SCQHdan.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Session.h"
#include "masterdata/GoodsCommon.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

LORVAN_FORM(SCQHdan, Forms::Kind::Child)

namespace {
enum Column { Code, Name, Unit, Price, Needed, Stock, Short, Mark, Id };
const QString kMark = QStringLiteral("√");

// The materials needed beyond their total stock; the print takes the marked ones of these.
QString shortage(const QString& condition) {
  return QStringLiteral("select q.原料编码, q.原料名称, q.单位, q.参考单价, q.计划用料数量, k.库存数量, "
                        "q.计划用料数量 - k.库存数量 as 缺货数量, q.选择, q.ID from scquehuo q "
                        "join kuchun k on rtrim(k.货品编码) = rtrim(q.原料编码) where q.计划用料数量 > k.库存数量") +
         condition + QStringLiteral(" order by q.ID");
}

class ShortDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->palette.setColor(QPalette::Text, Qt::red);
  }
};

QPushButton* button(QWidget* parent, QHBoxLayout* row, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  row->addWidget(b);
  return b;
}
}  // namespace

SCQHdan::SCQHdan() {
  setWindowTitle(QStringLiteral("缺货单"));
  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  rows = new QueryModel(this);
  rows->setNumbers(QueryModel::Numbers::Shortest);
  MSHFlexGrid1->setModel(rows);
  MSHFlexGrid1->setItemDelegateForColumn(Short, new ShortDelegate(MSHFlexGrid1));
  auto* buttons = new QHBoxLayout;
  QPushButton* print = button(this, buttons, QStringLiteral("Command1"), QStringLiteral("生成缺货单"));
  QPushButton* all = button(this, buttons, QStringLiteral("Command2"), QStringLiteral(" 全选 "));
  QPushButton* none = button(this, buttons, QStringLiteral("Command3"), QStringLiteral(" 全清 "));
  QPushButton* out = button(this, buttons, QStringLiteral("Command4"), QStringLiteral("导出Excel"));
  buttons->addStretch(1);
  auto* page = new QVBoxLayout(this);
  page->addWidget(MSHFlexGrid1, 1);
  page->addLayout(buttons);
  resize(px(8895), 360);
  connect(MSHFlexGrid1, &QTableView::clicked, this, &SCQHdan::MSHFlexGrid1_Click);
  connect(print, &QPushButton::clicked, this, &SCQHdan::Command1_Click);
  connect(all, &QPushButton::clicked, this, &SCQHdan::Command2_Click);
  connect(none, &QPushButton::clicked, this, &SCQHdan::Command3_Click);
  connect(out, &QPushButton::clicked, this, &SCQHdan::Command4_Click);
}

void SCQHdan::Form_Load() {
  try {
    rows->setQuery(app::mainConnection(), shortage(QString()));
    rows->fetchAll();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  rows->setHeaders({QStringLiteral("原料编码"), QStringLiteral("原料名称"), QStringLiteral("单位"), QStringLiteral("参考单价"),
                    QStringLiteral("计划用料数量"), QStringLiteral("库存数量"), QStringLiteral("缺货数量"), QStringLiteral("选择")});
  for (int c : {Unit, Mark}) rows->setAlignment(c, Qt::AlignCenter);
  for (int c : {Price, Needed, Stock, Short}) rows->setAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  MSHFlexGrid1->setColumnHidden(Id, true);
  resizeEvent(nullptr);
}

void SCQHdan::resizeEvent(QResizeEvent* event) {
  if (event) Form::resizeEvent(event);
  // The columns share the window's width in these proportions.
  static const int w[] = {800, 2400, 800, 1000, 1200, 800, 800, 500};
  const double share = twips::fromPixels(width()) / 8800.0;
  for (int c = 0; c < 8; ++c) MSHFlexGrid1->setColumnWidth(c, twips::toPixels(share * w[c]));
}

void SCQHdan::MSHFlexGrid1_Click(const QModelIndex& index) {
  if (!rows->hasRows() || index.column() != Mark) return;
  storeMarks({index.row()}, rows->cell(index.row(), Mark).toString() == kMark ? QString("") : kMark);
}

void SCQHdan::Command2_Click() {
  QList<int> all;
  for (int r = 0; r < rows->rowCount(); ++r) all << r;
  storeMarks(all, kMark);
}

void SCQHdan::Command3_Click() {
  QList<int> all;
  for (int r = 0; r < rows->rowCount(); ++r) all << r;
  storeMarks(all, QString(""));
}

void SCQHdan::storeMarks(const QList<int>& listRows, const QString& mark) {
  if (listRows.isEmpty() || !app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  try {
    db::Transaction tx(c);
    for (int r : listRows) c.execute(QStringLiteral("update scquehuo set 选择 = ? where ID = ?"), {mark, rows->cell(r, Id)});
    tx.commit();
    for (int r : listRows) rows->setCell(r, Mark, mark);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, QStringLiteral("提示"));
    // The cells show the marks as stored.
    for (int r : listRows) {
      try {
        rows->setCell(r, Mark, c.scalar(QStringLiteral("select 选择 from scquehuo where ID = ?"), {rows->cell(r, Id)}));
      } catch (const db::DbError&) {
        break;   // the database is gone: the grid keeps what it showed before the click
      }
    }
  }
}

void SCQHdan::Command1_Click() { dataenv::show(QStringLiteral("QuehuoR")); }

void SCQHdan::Command4_Click() {
  ExportGrid(QStringLiteral("缺 货 单"), MSHFlexGrid1);
}

LORVAN_REPORTS(SCQHdan) {
  dataenv::Command c = dataenv::plainCommand(QStringLiteral("QuehuoP"), dataenv::Source::Business,
                                             shortage(QStringLiteral(" and q.选择 = ?")));
  c.binds = [] { return QVariantList{kMark}; };
  dataenv::addCommand(c);
  using report::Align;
  dataenv::addList(QStringLiteral("QuehuoR"), QStringLiteral("QuehuoP"), QStringLiteral("缺货单"), QStringLiteral("缺 货 单"),
                   {report::column(QStringLiteral("原料编码"), QStringLiteral("原料编码"), 1200),
                    report::column(QStringLiteral("原料名称"), QStringLiteral("原料名称"), 2400),
                    report::column(QStringLiteral("单位"), QStringLiteral("单位"), 700, Align::Center),
                    report::column(QStringLiteral("参考单价"), QStringLiteral("参考单价"), 1000, Align::Right, QStringLiteral("##0.00")),
                    report::column(QStringLiteral("计划用料数量"), QStringLiteral("计划用料数量"), 1200, Align::Right, QStringLiteral("##0.####")),
                    report::column(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 1000, Align::Right, QStringLiteral("##0.####")),
                    report::column(QStringLiteral("缺货数量"), QStringLiteral("缺货数量"), 1000, Align::Right, QStringLiteral("##0.####"))});
}
