#include "purchasing/Seldd.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "masterdata/ListOutput.h"
#include "purchasing/OrderService.h"
#include "core/AppState.h"
#include "widgets/Forms.h"
#include "core/NumberFormat.h"
#include "core/Protocols.h"
#include "widgets/ColumnWidths.h"

LORVAN_FORM(Seldd, Forms::Kind::Dialog)

namespace {
QTableWidget* grid(QWidget* parent, const QString& name, const QStringList& headers) {
  auto* g = new QTableWidget(parent);
  lists::setUpGrid(g, name);
  g->setColumnCount(headers.size());
  g->setHorizontalHeaderLabels(headers);
  return g;
}
void setRow(QTableWidget* g, int r, const QStringList& cells) {
  for (int c = 0; c < cells.size(); ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
}
}  // namespace

Seldd::Seldd() {
  setWindowTitle(QStringLiteral("选择采购订单"));
  auto* outer = new QVBoxLayout(this);
  auto* dates = new QHBoxLayout;
  auto* l1 = new QLabel(QStringLiteral("单据时间从："), this);
  l1->setObjectName(QStringLiteral("Label1"));
  DTPicker1 = new QDateEdit(QDate(2002, 1, 1), this);
  DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
  auto* l2 = new QLabel(QStringLiteral("至"), this);
  l2->setObjectName(QStringLiteral("Label2"));
  DTPicker2 = new QDateEdit(this);
  DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
  for (QDateEdit* d : {DTPicker1, DTPicker2}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  }
  Command1 = new QPushButton(QStringLiteral("刷新"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  dates->addWidget(l1);
  dates->addWidget(DTPicker1);
  dates->addWidget(l2);
  dates->addWidget(DTPicker2);
  dates->addWidget(Command1);
  dates->addStretch(1);
  outer->addLayout(dates);

  MSHFlexGrid1 = grid(this, QStringLiteral("MSHFlexGrid1"),
                      {QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("名称"), QStringLiteral("金额"),
                       QStringLiteral("备注"), QStringLiteral("执行完毕")});
  for (const auto& [c, w] : QList<QPair<int, int>>{{0, 70}, {1, 130}, {2, 96}, {3, 80}, {4, 120}, {5, 60}})
    MSHFlexGrid1->setColumnWidth(c, w);
  MSHFlexGrid1->setMinimumSize(560, 190);
  outer->addWidget(MSHFlexGrid1);

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const QString& name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  Command4 = button(QStringLiteral("Command4"), QStringLiteral("查看单据"));
  Command5 = button(QStringLiteral("Command5"), QStringLiteral("▼"));
  buttons->addStretch(1);
  Command2 = button(QStringLiteral("Command2"), QStringLiteral("确定"));
  Command3 = button(QStringLiteral("Command3"), QStringLiteral("取消"));
  outer->addLayout(buttons);

  MSHFlexGrid2 = grid(this, QStringLiteral("MSHFlexGrid2"),
                      {QStringLiteral("货品编码"), QStringLiteral("品名规格"), QStringLiteral("单位"), QStringLiteral("单价"),
                       QStringLiteral("件数"), QStringLiteral("数量"), QStringLiteral("完成数量"), QStringLiteral("备注")});
  MSHFlexGrid2->setMinimumSize(560, 130);
  MSHFlexGrid2->hide();   // collapsed until an order is looked at
  outer->addWidget(MSHFlexGrid2);

  connect(Command1, &QPushButton::clicked, this, &Seldd::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Seldd::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Seldd::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Seldd::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Seldd::Command5_Click);
  connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { MSHFlexGrid1_Click(row); });
  connect(MSHFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Command2_Click(); });
}

void Seldd::Form_Load() {
  DTPicker2->setDate(Clock::today());
  if (caller()) fillList();   // otherwise the list waits for its caller
}

void Seldd::chooseFor(SourceDocumentChooser* caller) {
  caller_ = caller;
  callerObject_ = dynamic_cast<QObject*>(caller);
  fillList();
}

SourceDocumentChooser* Seldd::caller() const { return callerObject_ ? caller_ : nullptr; }

QString Seldd::supplier() const { return caller() ? caller()->chooserPartner() : QString(); }

QString Seldd::currentNumber() const {
  const int r = MSHFlexGrid1->currentRow() >= 0 ? MSHFlexGrid1->currentRow() : 0;
  QTableWidgetItem* item = MSHFlexGrid1->item(r, 1);
  return item ? item->text() : QString();
}

void Seldd::fillList() {
  MSHFlexGrid1->setRowCount(0);
  if (!app::state().MainConn) return;
  try {
    const QList<purchasing::OpenOrder> orders =
        purchasing::openOrders(*app::state().MainConn, supplier(), DTPicker1->date(), DTPicker2->date());
    MSHFlexGrid1->setRowCount(orders.size());
    for (int r = 0; r < orders.size(); ++r) {
      const auto& o = orders[r];
      setRow(MSHFlexGrid1, r, {o.date, o.number, o.supplier, fmt::money(o.amount), o.remark, o.done});
    }
    if (!orders.isEmpty()) MSHFlexGrid1->setCurrentCell(0, 0);
    fitColumnsToContents(MSHFlexGrid1);
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, QStringLiteral("提示"));
  }
}

void Seldd::Command1_Click() { fillList(); }

void Seldd::MSHFlexGrid1_Click(int row) {
  if (MSHFlexGrid1->rowCount() == 0) return;
  MSHFlexGrid1->setCurrentCell(row, 0);
  Command4_Click();
}

void Seldd::Command4_Click() {
  if (MSHFlexGrid1->rowCount() == 0) return;
  MSHFlexGrid2->show();
  const QString number = currentNumber();
  shownOrder_ = number;
  try {
    const QList<purchasing::StoredOrderLine> lines = purchasing::orderLines(*app::state().MainConn, number);
    MSHFlexGrid2->setRowCount(lines.size());
    for (int r = 0; r < lines.size(); ++r) {
      const auto& l = lines[r];
      setRow(MSHFlexGrid2, r,
             {l.code, l.name, l.unit, fmt::money(l.price), l.count ? fmt::quantity(*l.count) : QString(),
              fmt::quantity(l.quantity), fmt::quantity(l.received), l.remark});
    }
    // An order with nothing left to receive is closed the moment it is looked at.
    if (purchasing::closeIfFullyReceived(*app::state().MainConn, number)) fillList();
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, QStringLiteral("提示"));
  }
}

void Seldd::Command2_Click() {
  if (MSHFlexGrid1->rowCount() > 0) {
    Command4_Click();
    try {
      const QList<purchasing::StoredOrderLine> lines = purchasing::orderLines(*app::state().MainConn, shownOrder_);
      if (!lines.isEmpty() && caller()) {
        const QString salesman = lines.first().salesman;
        for (const auto& l : lines) {
          if (l.outstanding() <= 0) continue;
          SourceLine s;
          s.salesman = salesman;
          s.line.code = l.code;
          s.line.name = l.name;
          s.line.category = l.category;
          s.line.attribute = l.attribute;
          s.line.unit = l.unit;
          s.line.price = fmt::roundMoney(l.price);
          s.line.quantity = l.outstanding();
          s.line.source = shownOrder_;
          s.line.sourceLine = l.id;
          caller()->AddG_O(s);
        }
      }
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    }
  }
  Forms::unload(QStringLiteral("Seldd"));
}

void Seldd::Command3_Click() { Forms::unload(QStringLiteral("Seldd")); }

void Seldd::Command5_Click() { MSHFlexGrid2->hide(); }
