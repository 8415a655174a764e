/*
 * Builds a dialog with a captioned grid and two buttons, fills the grid from a query the derived
 * class supplies, and hands back one column of the current row. list() and chosen() work on the
 * same model, plans, so chosen() has nothing to return until list() has read some rows. Cancelling
 * goes through close(), which unloads the form by its object name.
 */
#include "production/PlanChooser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Session.h"
#include "masterdata/GoodsCommon.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/DialogKeys.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

QString indexColumns() {
  return QStringLiteral("日期, 业务类型, 单号, 名称, 金额, 备注, 表, 业务员, 仓库, 已付金额, 已退金额, 未付款, 合同号, 收款期限, 执行完毕, ID");
}

PlanChooser::PlanChooser(const QString& caption, const QString& listCaption) {
  setWindowTitle(caption);
  Label1 = new QLabel(listCaption, this);
  Label1->setObjectName(QStringLiteral("Label1"));
  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  plans = new QueryModel(this);
  MSHFlexGrid1->setModel(plans);
  Command3 = new QPushButton(QStringLiteral("确 定"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command1 = new QPushButton(QStringLiteral("取 消"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  buttonRow->addWidget(Command3);
  buttonRow->addWidget(Command1);
  auto* page = new QVBoxLayout(this);
  page->addWidget(Label1);
  page->addWidget(MSHFlexGrid1, 1);
  page->addLayout(buttonRow);
  resize(620, 300);
  connect(Command1, &QPushButton::clicked, this, &PlanChooser::Command1_Click);
  dialogkeys::confirmOnDoubleClick(MSHFlexGrid1);
}

void PlanChooser::list(const QString& sql, const QVariantList& binds, const QStringList& headings, const QList<int>& widths) {
  try {
    plans->setQuery(app::mainConnection(), sql, binds);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    return;
  }
  QStringList captions;
  // The first character of a heading is cut off as the alignment mark: ">金额" gives a right-aligned
  // column captioned "金额", and a mark other than ">" aligns left.
  for (int c = 0; c < headings.size(); ++c) {
    const QString& h = headings[c];
    const bool right = h.startsWith(QLatin1Char('>'));
    captions << h.mid(1);
    plans->setAlignment(c, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  plans->setHeaders(captions);
  for (int c = 0; c < plans->columnCount(); ++c) {
    // Columns past the end of widths count as 0 and are hidden. They stay in the model, so
    // chosen() can still read them by name.
    const int w = c < widths.size() ? widths[c] : 0;
    MSHFlexGrid1->setColumnHidden(c, w == 0);
    if (w > 0) MSHFlexGrid1->setColumnWidth(c, px(w));
  }
  if (plans->hasRows()) MSHFlexGrid1->setCurrentIndex(plans->index(0, 0));   // the first plan unless another is clicked
}

QVariant PlanChooser::chosen(const QString& column) const {
  if (!plans->hasRows()) return {};
  // A negative row becomes 0, which makes the first plan the answer when the grid has no current
  // row.
  const int row = std::max(0, goods::currentRow(MSHFlexGrid1));
  return plans->value(row, column);
}

void PlanChooser::close() { Forms::unload(objectName()); }

void PlanChooser::Command1_Click() { close(); }
