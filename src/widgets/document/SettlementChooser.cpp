#include "widgets/document/SettlementChooser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/NumberFormat.h"
#include "core/Session.h"
#include "core/Settlement.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

namespace {
const QStringList kIndexColumns{QStringLiteral("日期"),     QStringLiteral("业务类型"), QStringLiteral("单号"),
                                QStringLiteral("名称"),     QStringLiteral("金额"),     QStringLiteral("备注"),
                                QStringLiteral("表"),       QStringLiteral("业务员"),   QStringLiteral("仓库"),
                                QStringLiteral("已付金额"), QStringLiteral("已退金额"), QStringLiteral("未付款"),
                                QStringLiteral("合同号"),   QStringLiteral("收款期限"), QStringLiteral("执行完毕"),
                                QStringLiteral("ID")};
const QStringList kAmounts{QStringLiteral("金额"), QStringLiteral("已付金额"), QStringLiteral("已退金额"), QStringLiteral("未付款")};
}  // namespace

SettlementChooser::SettlementChooser(ChooserSettings settings) : settings_(std::move(settings)) {
  setWindowTitle(settings_.caption);
  auto* outer = new QVBoxLayout(this);
  MSHFlexGrid1 = new QTableWidget(this);
  MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSHFlexGrid1->setColumnCount(kIndexColumns.size());
  const bool captioned = settings_.captions.size() == kIndexColumns.size();
  for (int c = 0; c < kIndexColumns.size(); ++c) {
    const GridHeading h = gridHeading(captioned ? settings_.captions[c] : kIndexColumns[c]);
    MSHFlexGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(h.text));
    // An amount stands right, whatever its heading says.
    aligns_ << ((kAmounts.contains(kIndexColumns[c]) ? Qt::AlignRight : h.align) | Qt::AlignVCenter);
  }
  for (int c = 0; c < kIndexColumns.size(); ++c) {
    const int w = c < settings_.widths.size() ? settings_.widths[c] : 0;
    MSHFlexGrid1->setColumnHidden(c, w == 0);
    if (w) MSHFlexGrid1->setColumnWidth(c, px(w));
  }
  MSHFlexGrid1->verticalHeader()->setDefaultSectionSize(20);
  MSHFlexGrid1->setMinimumSize(560, 240);
  outer->addWidget(MSHFlexGrid1, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  Command2 = new QPushButton(QStringLiteral("确定"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3 = new QPushButton(QStringLiteral("取消"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  bottom->addWidget(Command2);
  bottom->addWidget(Command3);
  outer->addLayout(bottom);

  connect(Command2, &QPushButton::clicked, this, &SettlementChooser::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &SettlementChooser::Command3_Click);
  connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { MSHFlexGrid1_Click(row); });
  connect(MSHFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    MSHFlexGrid1_Click(row);
    Command2_Click();
  });
}

void SettlementChooser::Form_Load() {
  if (caller()) fillList();   // otherwise the list waits for its caller
}

void SettlementChooser::chooseFor(PaymentSourceChooser* caller) {
  caller_ = caller;
  callerObject_ = dynamic_cast<QObject*>(caller);
  fillList();
}

PaymentSourceChooser* SettlementChooser::caller() const { return callerObject_ ? caller_ : nullptr; }

void SettlementChooser::fillList() {
  MSHFlexGrid1->setRowCount(0);
  documents_.clear();
  chosen_ = -1;
  if (!caller() || !app::session().hasBusiness()) return;
  const SettlementKind& k = caller()->settlementKind();
  // What the OK button hands over of each listed document, trimmed.
  const auto text = [&](const QSqlQuery& q, const QString& column) {
    return q.value(int(kIndexColumns.indexOf(column))).toString().trimmed();
  };
  try {
    // The partner as the form shows it, bound; "0.00" is the text of a document paid in full.
    QSqlQuery q = app::mainConnection().select(
        QStringLiteral("select %1 from SearchDG where 名称 = ? and 业务类型 = ? and 未付款 <> '0.00' order by 单号")
            .arg(kIndexColumns.join(QStringLiteral(", "))),
        {caller()->chooserPartner(), k.sourceKind});
    int r = 0;
    while (q.next()) {
      MSHFlexGrid1->insertRow(r);
      for (int c = 0; c < kIndexColumns.size(); ++c) {
        // Amounts show as amounts do; what is handed over is the text as stored.
        const std::optional<double> amount = kAmounts.contains(kIndexColumns[c]) ? fmt::parse(q.value(c).toString()) : std::nullopt;
        auto* item = new QTableWidgetItem(amount ? fmt::moneyShown(*amount) : q.isNull(c) ? QString() : q.value(c).toString());
        item->setTextAlignment(aligns_[c]);
        MSHFlexGrid1->setItem(r, c, item);
      }
      documents_ << SettledDocument{text(q, QStringLiteral("单号")),     text(q, QStringLiteral("金额")),
                                    text(q, QStringLiteral("已付金额")), text(q, QStringLiteral("已退金额")),
                                    text(q, QStringLiteral("未付款")),   text(q, k.sourceDateColumn)};
      ++r;
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  if (MSHFlexGrid1->rowCount() > 0) MSHFlexGrid1_Click(0);
}

void SettlementChooser::MSHFlexGrid1_Click(int row) {
  if (row < 0 || row >= MSHFlexGrid1->rowCount() || !caller()) return;
  MSHFlexGrid1->selectRow(row);
  chosen_ = row;
}

void SettlementChooser::Command2_Click() {
  // Nothing chosen (an empty list) hands over an empty document, which makes no line.
  if (PaymentSourceChooser* c = caller()) c->Addg(documents_.value(chosen_));
  Forms::unload(settings_.form);
}

void SettlementChooser::Command3_Click() { Forms::unload(settings_.form); }
