#include "purchasing/CgDinDan.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "purchasing/OrderService.h"
#include "core/AppState.h"
#include "widgets/DataEnvironment.h"
#include "widgets/Forms.h"
#include "core/NumberFormat.h"

LORVAN_FORM(CgDinDan, Forms::Kind::Child)

using docs::LineRole;

docs::DocumentSettings CgDinDan::orderSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("CD"));
  s.caption = s.newTitle = QStringLiteral("采购订单");
  s.browseTitle = QStringLiteral("已往采购订单");
  s.memoryColumn = QStringLiteral("CD");
  s.header[2] = docs::unitField(QStringLiteral("Combo2"));
  s.exportLabelName = QStringLiteral("Label12");
  s.pickerCaller = 15;
  s.renumberOkCancel = true;
  return s;
}

CgDinDan::CgDinDan() : DocumentForm(orderSettings()) {}

void CgDinDan::buildHeader(QGridLayout* header) {
  auto* l1 = new QLabel(QStringLiteral("　    交货日期"), this);
  l1->setObjectName(QStringLiteral("Label3"));
  DTPicker2 = new QDateEdit(this);
  DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
  DTPicker2->setCalendarPopup(true);
  DTPicker2->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  auto* l2 = new QLabel(QStringLiteral("　　    合 同 号"), this);
  l2->setObjectName(QStringLiteral("Label4"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  header->addWidget(l2, 1, 0);
  header->addWidget(Text2, 1, 1);
  header->addWidget(l1, 2, 2);
  header->addWidget(DTPicker2, 2, 3);
}

void CgDinDan::Form_Load() {
  DocumentForm::Form_Load();
  DTPicker2->setDate(Clock::today());
}

void CgDinDan::writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                             const QList<docs::DocumentLine>& lines) {
  purchasing::OrderHeader h;
  static_cast<docs::DocumentHeader&>(h) = header;
  h.delivery = DTPicker2->date();
  h.contract = Text2->text();
  purchasing::writeOrder(business, h, lines);
}

void CgDinDan::eraseDocument(db::Connection& business, const QString& number) {
  purchasing::eraseOrder(business, number, app::state().CurrentUser[1]);
}

void CgDinDan::showStoredHeader(const QHash<QString, QString>& first) {
  DTPicker2->setDate(QDate::fromString(first.value(QStringLiteral("交货日期")).trimmed(), QStringLiteral("yyyy/MM/dd")));
  Text2->setText(first.value(QStringLiteral("合同号")));
}

void CgDinDan::clearHeaderForNew() {
  DTPicker2->setDate(Clock::today());
  Text2->clear();
}

void CgDinDan::leaving() {
  // The order's buffer is emptied when the form is left.
  if (app::state().TempConn) app::state().TempConn->tryExecute(QStringLiteral("delete from CgddBA"));
}

namespace {
// The printed order: supplier, contract, delivery date and number over the lines with prices.
report::Layout orderLayout() {
  report::Layout l;
  l.name = QStringLiteral("DdR");
  l.caption = QStringLiteral("采购订单表");
  l.title = QStringLiteral("采购订单表");
  l.titleField = QStringLiteral("Gs");
  l.headerFields = {{QStringLiteral("供应商:"), QStringLiteral("供应商"), 0},
                    {QStringLiteral("合同号:"), QStringLiteral("合同号"), 0},
                    {QStringLiteral("交货日期:"), QStringLiteral("交货日期"), 0},
                    {QStringLiteral("单号:"), QStringLiteral("单号"), 0}};
  l.columns = {report::column(QStringLiteral("品名规格"), QStringLiteral("品名规格"), 2205),
               report::column(QStringLiteral("单位"), QStringLiteral("单位"), 900, report::Align::Center),
               report::column(docs::printedUnit(), QStringLiteral("件数"), 855, report::Align::Right),
               report::column(QStringLiteral("数量"), QStringLiteral("数量"), 900, report::Align::Right),
               report::column(QStringLiteral("单价"), QStringLiteral("单价"), 840, report::Align::Right),
               report::column(QStringLiteral("金额"), QStringLiteral("金额"), 1110, report::Align::Right),
               report::column(QStringLiteral("备注"), QStringLiteral("备注"), 1440)};
  l.footerFields = {{QStringLiteral("计划:"), QString(), 0},
                    {QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                    {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                    {QStringLiteral("合计:"), QString(), 0}};
  l.pageFooter = false;
  return l;
}
}  // namespace

LORVAN_REPORTS(CgDinDan) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("CgddP"), QStringLiteral("cgddba")));
  dataenv::addLayout(QStringLiteral("DdR"), QStringLiteral("CgddP"), orderLayout);
}

void CgDinDan::printDocument() {
  auto header = printHeader();
  header << qMakePair(QStringLiteral("交货日期"), QVariant(Clock::dateText(DTPicker2->date())))
         << qMakePair(QStringLiteral("合同号"), QVariant(Text2->text()))
         << qMakePair(QStringLiteral("供应商"), QVariant(fieldText(docs::FieldKind::Partner)));
  printThrough(header, QStringLiteral("DdR"));
}

void CgDinDan::exportHeaderLines(QString* lines) {
  lines[4] = fieldSettings(docs::FieldKind::Partner)->label + fieldText(docs::FieldKind::Partner);
  lines[5] = QStringLiteral("交货日期:") + Clock::dateText(DTPicker2->date());
  lines[6] = QStringLiteral("合同号:") + Text2->text();
}
