#include "production/Scyljhhz.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "masterdata/GoodsCommon.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/DataEnvironment.h"
#include "widgets/ExportGrid.h"
#include "widgets/FormUtils.h"
#include "widgets/Forms.h"
#include "widgets/QueryModel.h"

LORVAN_FORM(Scyljhhz, Forms::Kind::Child)

namespace {
const QString kTitle = QStringLiteral("生产用料计划汇总");
const QString kList = QStringLiteral("select ID, 原料编码, 原料名称, 单位, 参考单价, 计划用料数量, 选择 from scquehuo "
                                     "where 计划用料数量 > 0 order by ID");

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}
}  // namespace

Scyljhhz::Scyljhhz() {
  setWindowTitle(QStringLiteral("生产用料计划汇总报表"));
  QLabel* Label1 = label(this, QStringLiteral("Label1"), kTitle);
  QFont big = Label1->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  Label1->setFont(big);
  Label1->setAlignment(Qt::AlignCenter);
  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  rows = new QueryModel(this);
  rows->setNumbers(QueryModel::Numbers::Shortest);
  MSHFlexGrid1->setModel(rows);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(label(this, QStringLiteral("Label3"), QStringLiteral("用料计划汇总")));
  buttons->addStretch(1);
  const QPair<QString, QString> names[] = {{QStringLiteral("Command1"), QStringLiteral("明细帐")},
                                           {QStringLiteral("Command2"), QStringLiteral("打印")},
                                           {QStringLiteral("Command4"), QStringLiteral("导出Excel")},
                                           {QStringLiteral("Command3"), QStringLiteral("关闭")}};
  QHash<QString, QPushButton*> b;
  for (const auto& [name, text] : names) {
    b[name] = new QPushButton(text, this);
    b[name]->setObjectName(name);
    buttons->addWidget(b[name]);
  }
  auto* page = new QVBoxLayout(this);
  page->addWidget(Label1);
  page->addWidget(MSHFlexGrid1, 1);
  page->addLayout(buttons);
  resize(px(7000), 400);
  // "明细帐" has nothing to show.
  connect(b[QStringLiteral("Command2")], &QPushButton::clicked, this, &Scyljhhz::Command2_Click);
  connect(b[QStringLiteral("Command4")], &QPushButton::clicked, this, &Scyljhhz::Command4_Click);
  connect(b[QStringLiteral("Command3")], &QPushButton::clicked, this, &Scyljhhz::Command3_Click);
}

void Scyljhhz::Form_Load() {
  try {
    rows->setQuery(app::mainConnection(), kList);
    rows->fetchAll();   // read once: the print and the export use exactly these rows
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  rows->setAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
  rows->setAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
  MSHFlexGrid1->setColumnHidden(0, true);
  MSHFlexGrid1->setColumnHidden(6, true);
  resizeEvent(nullptr);
}

void Scyljhhz::resizeEvent(QResizeEvent* event) {
  if (event) Form::resizeEvent(event);
  // The five columns share the window's width as 1200, 2200, 800, 1200 and 1000 of 7000.
  static const int w[] = {0, 1200, 2200, 800, 1200, 1000};
  const double twips = width() * 15.0;
  for (int c = 1; c <= 5; ++c) MSHFlexGrid1->setColumnWidth(c, px(int(std::lround(twips * w[c] / 7000))));
}

void Scyljhhz::Command2_Click() {
  report::Table shown;
  shown.fields = rows->columns();
  for (int r = 0; r < rows->rowCount(); ++r) {
    QVariantList row;
    for (int c = 0; c < rows->columnCount(); ++c) row << rows->cell(r, c);
    shown.rows << row;
  }
  dataenv::showData(QStringLiteral("YljhhzR"), {report::Section{{}, shown}});
}

void Scyljhhz::Command4_Click() {
  exportgrid::clearLines();
  ExportGrid(kTitle, MSHFlexGrid1);
}

void Scyljhhz::Command3_Click() { Forms::unload(QStringLiteral("Scyljhhz")); }

LORVAN_REPORTS(Scyljhhz) {
  dataenv::addCommand(dataenv::plainCommand(QStringLiteral("ScjhylP"), dataenv::Source::Business, kList));
  using report::Align;
  dataenv::addList(QStringLiteral("YljhhzR"), QStringLiteral("ScjhylP"), QStringLiteral("生产用料计划汇总报表"), kTitle,
                   {report::column(QStringLiteral("原料编码"), QStringLiteral("原料编码"), 1200),
                    report::column(QStringLiteral("原料名称"), QStringLiteral("原料名称"), 2200),
                    report::column(QStringLiteral("单位"), QStringLiteral("单位"), 800, Align::Center),
                    report::column(QStringLiteral("参考单价"), QStringLiteral("参考单价"), 1200, Align::Right, QStringLiteral("##0.00")),
                    report::column(QStringLiteral("计划用料数量"), QStringLiteral("计划用料数量"), 1000, Align::Right,
                                   QStringLiteral("##0.####"))});
}
