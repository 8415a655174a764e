/*
 * Lists the goods in kuchun whose stock is below the lower limit or above the upper one, and lets
 * the user mark them. Form_Load fills the model once; a click on the mark column or the two
 * all/none buttons then go through storeMarks, which writes 选择 to the database first and updates
 * the grid only after the commit. The report is opened by name and gets nothing from the grid, so
 * the stored marks are what count.
 */
#include "masterdata/KcBaoJin.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/GoodsCommon.h"
#include "widgets/form/FormUtils.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "core/NumberFormat.h"
#include "core/Session.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"
#include "widgets/form/ColumnWidths.h"

LORVAN_FORM(KcBaoJin, Forms::Kind::Child)

namespace {
// These positions follow the column order of the select in Form_Load; the headers, widths and
// alignments rely on the same order.
constexpr int CodeColumn = 0, UpperColumn = 7, MarkColumn = 8;
const QString Mark = QStringLiteral("√");
// Relative column widths of the grid (twips of a 9800-twip wide form).
const int AlarmWidths[] = {800, 2400, 800, 800, 1000, 1000, 1000, 1000, 500};

// Gives the row numbers 0 to count - 1; for an empty grid the list is empty and storeMarks commits
// without an update.
QList<int> allRows(int count) {
  QList<int> rows;
  for (int r = 0; r < count; ++r) rows << r;
  return rows;
}

QPushButton* alarmButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}
}  // namespace

KcBaoJin::KcBaoJin() {
  setWindowTitle(QStringLiteral("库存报警报表"));
  model_ = new QueryModel(this);
  // No upper limit (0) shows as a blank.
  model_->setDisplay(UpperColumn, [](const QVariant& v) {
    return v.toDouble() == 0 ? QStringLiteral(" ") : fmt::quantity(v.toDouble());
  });
  model_->setHeaders({QStringLiteral("货品编码"), QStringLiteral("品名规格"), QStringLiteral(" 单位"), QStringLiteral(" 货品属性"),
                       QStringLiteral(" 价格"), QStringLiteral(" 库存数量"), QStringLiteral(" 库存下限"), QStringLiteral("库存上限"),
                       QStringLiteral("选择")});
  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->setModel(model_);
  Command1 = alarmButton(this, QStringLiteral("Command1"), QStringLiteral("生成报表"));
  Command2 = alarmButton(this, QStringLiteral("Command2"), QStringLiteral(" 全选 "));
  Command3 = alarmButton(this, QStringLiteral("Command3"), QStringLiteral(" 全清 "));
  Command4 = alarmButton(this, QStringLiteral("Command4"), QStringLiteral("导出Excel"));

  auto* page = new QVBoxLayout(this);
  page->addWidget(MSHFlexGrid1, 1);
  auto* row = new QHBoxLayout;
  for (QPushButton* b : {Command1, Command2, Command3, Command4}) row->addWidget(b);
  row->addStretch(1);
  page->addLayout(row);
  resize(px(9720), 420);

  connect(MSHFlexGrid1, &QTableView::clicked, this, &KcBaoJin::MSHFlexGrid1_Click);
  connect(Command1, &QPushButton::clicked, this, &KcBaoJin::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &KcBaoJin::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &KcBaoJin::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &KcBaoJin::Command4_Click);
}

void KcBaoJin::Form_Load() {
  move(px(2200), 0);
  try {
    // With limits 10 and 50, a stock of 5 is listed (5 - 10 < 0) and so is 60 (50 - 60 < 0), while
    // 10 and 50 themselves are not. An upper limit of 0 means none, so a stock of 60 is then
    // listed only if it is below the lower limit.
    model_->setList(app::mainConnection(),
                    {QStringLiteral("货品编码,品名规格,单位,货品属性,单价,库存数量,库存下限,库存上限,选择"), QStringLiteral("kuchun"),
                     QStringLiteral("库存数量 - 库存下限 < 0 or (库存上限 - 库存数量 < 0 and 库存上限 <> 0)"), {},
                     {QStringLiteral("货品编码")}});
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  for (int c = 0; c < model_->columnCount(); ++c) {
    // Columns 4 to 7 hold price, stock and limits and are right-aligned; the mark is centred and
    // the text columns before them go left.
    const Qt::Alignment a = c == MarkColumn ? Qt::AlignCenter : c >= 4 ? Qt::AlignRight : Qt::AlignLeft;
    model_->setAlignment(c, a | Qt::AlignVCenter);
  }
}

void KcBaoJin::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  // At a width of 980 the scale is 0.1, so the code column gets 80 pixels, the name 240 and the
  // mark 50.
  const double scale = width() / 9800.0;
  // The bound has to equal the number of entries in AlarmWidths; a new column needs both changed.
  for (int i = 0; i < 9; ++i) MSHFlexGrid1->setColumnWidth(i, int(AlarmWidths[i] * scale));
  fitColumnsToContents(MSHFlexGrid1);
}

void KcBaoJin::MSHFlexGrid1_Click() {
  const QModelIndex at = MSHFlexGrid1->currentIndex();
  // Clicks on other columns only select the row, so a mark is not changed by browsing the list.
  if (!at.isValid() || at.column() != MarkColumn || model_->rowCount() == 0) return;
  const bool marked = model_->cell(at.row(), MarkColumn).toString() == Mark;
  // Any content other than the exact mark counts as unmarked, so the click sets it.
  storeMarks({at.row()}, marked ? QString() : Mark);
}

void KcBaoJin::storeMarks(const QList<int>& rows, const QString& mark) {
  db::Connection& c = app::mainConnection();
  try {
    db::Transaction tx(c);
    // Rows are matched by goods code with trailing blanks ignored, so the code in the grid need
    // not be padded like the stored one.
    for (int r : rows)
      c.execute(QStringLiteral("update kuchun set 选择 = ? where ") + db::dialect::rtrimEquals(QStringLiteral("货品编码")),
                {mark, model_->cell(r, CodeColumn)});
    tx.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, QStringLiteral("保存"));
    // Returning here leaves the grid's marks as they were, in step with the database, where
    // nothing was committed.
    return;
  }
  // The cells are changed in place without a reload: the list's condition does not involve 选择, so
  // marking neither adds nor removes a row.
  for (int r : rows) model_->setCell(r, MarkColumn, mark);
}

// All and none mean every goods the list holds, read to its end first.
void KcBaoJin::Command2_Click() {
  // Without this rowCount could cover only the rows read so far, and the rest would keep their old
  // marks.
  model_->fetchAll();
  storeMarks(allRows(model_->rowCount()), Mark);
}

void KcBaoJin::Command3_Click() {
  model_->fetchAll();
  storeMarks(allRows(model_->rowCount()), QString());
}

// The report reads the marks as they stand in the goods master now.
void KcBaoJin::Command1_Click() { dataenv::show(QStringLiteral("KcbjR")); }

void KcBaoJin::Command4_Click() {
  ExportGrid(QStringLiteral("库存报警报表"), MSHFlexGrid1);
}
