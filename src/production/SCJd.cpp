/*
 * Shows how far the production plans of a period have come, as a three-level tree fed from work
 * tables. Opening the form sets the period and calls Command4_Click, which runs Ckh under a
 * progress message. Ckh has the work tables rebuilt, refills the plan list and then calls
 * fillTree, which reads the plans back through the temp connection. Tree and printout show what a
 * rebuild left behind, so a changed date or plan counts from the next refresh on.
 */
#include "production/SCJd.h"

#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "core/StatusPanel.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "production/ProgressView.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/DateBox.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/report/PeriodShortcutPanel.h"
#include "widgets/form/ShadowTitle.h"

LORVAN_FORM(SCJd, Forms::Kind::Child)

namespace {

const QString kProgress = QStringLiteral("正在汇总:生产进度数据,请稍后...");

// The three levels side by side: the plan, its line, the line's completions; widths in twips.
struct TreeColumn {
  const char* heading;
  int twips;
  bool number;
};
const TreeColumn kColumns[] = {{"生产批次", 1300, false}, {"单号", 500, false},     {"开工日期", 1000, false},
                               {"完工日期", 1000, false}, {"产品编码", 1000, false}, {"产品名称", 1100, false},
                               {"单位", 600, false},      {"计划数量", 820, true},   {"未完工数量", 1000, true},
                               {"完工数量", 820, true},   {"数量", 600, true},       {"日期", 1000, false},
                               {"入库仓", 600, false}};
constexpr int kLineColumn = 4, kCompletionColumn = 10;

using controls::named;

QTreeWidget* tree(QWidget* parent, const char* name) {
  auto* t = named(new QTreeWidget(parent), name);
  QStringList headings;
  for (const TreeColumn& c : kColumns) headings << QString::fromUtf8(c.heading);
  t->setHeaderLabels(headings);
  for (int i = 0; i < int(std::size(kColumns)); ++i) t->setColumnWidth(i, px(kColumns[i].twips));
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setUniformRowHeights(true);
  return t;
}

// A null or missing value gives an empty cell, which keeps it distinct from a real 0.
QString quantity(const QVariant& v) { return v.isNull() || !v.isValid() ? QString() : fmt::plainText(v.toDouble()); }

// Writes the texts into consecutive columns from first on. With first 4 and six texts it fills
// columns 4 to 9 and right-aligns 7, 8 and 9. The index into kColumns isn't checked, so first plus
// the number of texts must not exceed its length.
void setRow(QTreeWidgetItem* item, int first, const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i) {
    item->setText(first + i, texts.at(i));
    if (kColumns[first + i].number) item->setTextAlignment(first + i, Qt::AlignRight | Qt::AlignVCenter);
  }
}

}  // namespace

SCJd::SCJd() {
  setWindowTitle(QStringLiteral("生产进度"));
  QFont f = font();
  f.setPointSize(16);
  f.setBold(true);
  QWidget* heading = shadowTitle(this, QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("产品生产进度"), f);
  DTPicker1 = new DateBox(this, QStringLiteral("DTPicker1"));
  DTPicker2 = new DateBox(this, QStringLiteral("DTPicker2"));
  Combo1 = named(new QComboBox(this), "Combo1");
  Combo1->setMinimumContentsLength(14);
  auto* refresh = named(new QPushButton(QStringLiteral("刷 新"), this), "Command4");
  // The panel takes both date boxes, so they must exist by now. Its callback uses the same path as
  // the refresh button.
  panel_ = new PeriodShortcutPanel(this, DTPicker1, DTPicker2, [this] { Command4_Click(); });

  auto* top = new QHBoxLayout;
  top->addWidget(panel_->trigger());
  top->addWidget(named(new QLabel(QStringLiteral("生产计划日期从"), this), "Label4"));
  top->addWidget(DTPicker1);
  top->addWidget(named(new QLabel(QStringLiteral("到"), this), "Label5"));
  top->addWidget(DTPicker2);
  top->addWidget(named(new QLabel(QStringLiteral("生产计划单"), this), "Label3"));
  top->addWidget(Combo1);
  top->addStretch();
  top->addWidget(refresh);

  MSHFlexGrid1 = tree(this, "MSHFlexGrid1");
  MSHFlexGrid3 = tree(this, "MSHFlexGrid3");
  MSHFlexGrid3->hide();
  panel_->closeOn(MSHFlexGrid1->viewport());
  panel_->closeOn(MSHFlexGrid3->viewport());
  auto* grids = new QGridLayout;
  // Both trees share one cell, so Ckh can swap them by showing or hiding MSHFlexGrid3 without
  // disturbing the layout.
  grids->addWidget(MSHFlexGrid1, 0, 0);
  grids->addWidget(MSHFlexGrid3, 0, 0);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption, void (SCJd::*handler)()) {
    auto* b = named(new QPushButton(caption, this), name);
    connect(b, &QPushButton::clicked, this, handler);
    buttons->addWidget(b);
    return b;
  };
  print_ = button("Command1", QStringLiteral("打印"), &SCJd::Command1_Click);
  print_->setEnabled(false);
  button("Command2", QStringLiteral("展开"), &SCJd::Command2_Click);
  button("Command5", QStringLiteral("收缩"), &SCJd::Command5_Click);
  buttons->addWidget(named(new QLabel(QStringLiteral("产品生产进度"), this), "Label15"));
  buttons->addStretch();
  auto* close = named(new QPushButton(QStringLiteral("关闭"), this), "Command3");
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(close);

  auto* titles = new QHBoxLayout;
  titles->addStretch();
  titles->addWidget(heading);
  titles->addStretch();
  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  page->addLayout(titles);
  page->addLayout(grids, 1);
  page->addLayout(buttons);
  connect(refresh, &QPushButton::clicked, this, &SCJd::Command4_Click);
  resize(px(11800), px(6500));
}

void SCJd::Form_Load() {
  // Read once, so both ends come from the same day: on 15 May the period is 1 May to 15 May.
  const QDate today = Clock::today();
  DTPicker2->setDate(today);
  DTPicker1->setDate(QDate(today.year(), today.month(), 1));
  Command4_Click();
}

bool SCJd::Ckh() {
  // Must be read before the list is cleared below. An empty string means no particular plan; it
  // results from the allPlans entry and also from the still empty list at first load.
  const QString picked = Combo1->currentText() == allPlans() ? QString() : Combo1->currentText();
  const production::ProgressRebuild r =
      production::rebuildProgress(app::mainConnection(), app::tempConnection(), DTPicker1->date(), DTPicker2->date(), picked);
  // Checked before any control changes, so a failed rebuild leaves the plan list and the tree as
  // they were.
  if (!r.error.isEmpty()) {
    ui::msgBox(QStringLiteral("数据汇总失败：") + r.error, QStringLiteral("提示"));
    return false;
  }
  Combo1->clear();
  Combo1->addItem(allPlans());
  Combo1->addItems(r.plans);
  // The choice falls back to all plans, so a picked plan narrows one refresh and has to be picked
  // again for the next.
  Combo1->setCurrentIndex(0);
  // A period without plans still counts as success, so Command4_Click enables printing here too.
  if (r.plans.isEmpty()) {
    // The empty view stands in front; the tree keeps what it showed, behind it.
    MSHFlexGrid3->show();
    MSHFlexGrid3->raise();
    return true;
  }
  MSHFlexGrid3->hide();
  return fillTree();
}

bool SCJd::fillTree() {
  QList<production::ProgressPlan> plans;
  try {
    // Read in full before the tree is cleared, so a failed read keeps the old rows on screen,
    // although Combo1 already lists the new plans.
    plans = production::progressTree(app::tempConnection());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
    return false;
  }
  MSHFlexGrid1->clear();
  for (const production::ProgressPlan& p : plans) {
    // Passing the parent to the constructor attaches the item and hands over its ownership, so
    // clear() frees the whole branch at the next refill.
    auto* planItem = new QTreeWidgetItem(MSHFlexGrid1);
    setRow(planItem, 0, {p.batch, p.number, p.start, p.finish});
    for (const production::ProgressLine& l : p.lines) {
      auto* lineItem = new QTreeWidgetItem(planItem);
      setRow(lineItem, kLineColumn, {l.code, l.name, l.unit, quantity(l.planned), quantity(l.open), quantity(l.done)});
      for (const production::ProgressCompletion& c : l.completions)
        setRow(new QTreeWidgetItem(lineItem), kCompletionColumn, {quantity(c.quantity), c.date, c.warehouse});
    }
  }
  return true;
}

void SCJd::Command4_Click() {
  // The printout reads the work tables: on once a rebuild has filled them, and a later failure
  // keeps them as that rebuild left them.
  if (status::run(kProgress, [this] { return Ckh(); })) print_->setEnabled(true);
}

void SCJd::Command1_Click() { dataenv::show(QStringLiteral("ScjdR")); }
// Refilled items start collapsed, so a refresh that fills the tree folds it again.
void SCJd::Command2_Click() { MSHFlexGrid1->expandAll(); }
void SCJd::Command5_Click() { MSHFlexGrid1->collapseAll(); }
