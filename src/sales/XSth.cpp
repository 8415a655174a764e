#include "sales/XSth.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/AppState.h"
#include "platform/Dialogs.h"
#include "sales/SalesReturnService.h"
#include "widgets/DataEnvironment.h"
#include "widgets/Forms.h"

LORVAN_FORM(XSth, Forms::Kind::Child)

using docs::FieldKind;

docs::DocumentSettings XSth::returnSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("XT"));
  s.buffer.roles[docs::LineRole::Source] = QStringLiteral("销售单号");
  s.buffer.renumberOnRemove = true;
  s.caption = QStringLiteral("-- 销售退货单 --");
  s.newTitle = QStringLiteral("销售退货单");
  s.browseTitle = QStringLiteral("已往销售退货单");
  s.restartTitle = QStringLiteral("销售退货");
  s.exportTitle = QStringLiteral("销 售 退 货 单 据");
  s.memoryColumn = QStringLiteral("XT");
  s.pickerCaller = 7;
  s.priceNotNumber = QStringLiteral("价格不是数字！");
  s.hideWarehouseWhileBrowsing = true;
  s.emptyBufferOnLeaving = true;
  s.header[0] = docs::customerField(false);
  s.header.insert(1, docs::warehouseField(QStringLiteral("退入仓:"), QStringLiteral("退入仓")));
  s.grid << docs::GridColumn{docs::LineRole::Source, QStringLiteral("销售单号"), 110, Qt::AlignLeft};
  return s;
}

XSth::XSth() : DocumentForm(returnSettings()) {}

void XSth::buildHeader(QGridLayout* header) {
  auto* note = new QLabel(QStringLiteral("＊ 退款冲减应收款"), this);
  note->setObjectName(QStringLiteral("Label4"));
  header->addWidget(note, 2, 0, 1, 2);
  QPushButton* sold = addLink(QStringLiteral("Label12"), QStringLiteral("引用收货单"));
  connect(sold, &QPushButton::clicked, this, &XSth::Label12_Click);
}

QString XSth::chooserPartner() const { return fieldText(FieldKind::Partner); }

void XSth::Label12_Click() {
  if (browsing()) return;
  if (chooserPartner().trimmed().isEmpty()) {
    ui::msgBox(QStringLiteral("客户不能为空！"), QStringLiteral("提示"));
    return;
  }
  // A dialog of the main window, modal to it: only the chooser takes input while it is open.
  if (auto* chooser = dynamic_cast<SourceChooserDialog*>(Forms::load(QStringLiteral("XS_sel_dan")))) {
    chooser->chooseFor(this);
    Forms::show(QStringLiteral("XS_sel_dan"));
  }
}

void XSth::AddG_O(const SourceLine& line) {
  SourceLine copy = line;
  copy.salesman = fieldText(FieldKind::Salesman);   // the return keeps its own salesman
  if (!line.line.warehouse.isEmpty()) setFieldText(FieldKind::Warehouse, line.line.warehouse);
  fillFromSource(copy);
}

void XSth::writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                         const QList<docs::DocumentLine>& lines) {
  sales::writeSalesReturn(business, header, lines);
}

void XSth::eraseDocument(db::Connection& business, const QString& number) {
  sales::eraseSalesReturn(business, number, app::state().CurrentUser[1]);
}

QString XSth::deleteIncomplete() const {
  if (!fieldText(FieldKind::Partner).isEmpty() && !fieldText(FieldKind::Warehouse).isEmpty()) return {};
  return QStringLiteral("请添写客户或退入仓!");
}

namespace {
// The printed return: customer, warehouse and number over the lines with prices and amounts; the
// approver signs by hand.
report::Layout returnLayout() {
  report::Layout l;
  l.name = QStringLiteral("XSthR");
  l.caption = QStringLiteral("销售退货报表");
  l.title = QStringLiteral("销售退货");
  l.titleField = QStringLiteral("Gs");
  l.headerFields = {{QStringLiteral("客户:"), QStringLiteral("客户"), 0},
                    {QStringLiteral("退入仓:"), QStringLiteral("发票类型"), 0},
                    {QStringLiteral("单号:"), QStringLiteral("单号"), 0}};
  l.columns = {report::column(QStringLiteral("品名规格"), QStringLiteral("品名规格"), 2325),
               report::column(QStringLiteral("单位"), QStringLiteral("单位"), 780, report::Align::Center),
               report::column(docs::printedUnit(), QStringLiteral("件数"), 915, report::Align::Right),
               report::column(QStringLiteral("数量"), QStringLiteral("数量"), 960, report::Align::Right),
               report::column(QStringLiteral("单价"), QStringLiteral("单价"), 1080, report::Align::Right),
               report::column(QStringLiteral("金额"), QStringLiteral("金额"), 1290, report::Align::Right),
               report::column(QStringLiteral("备注"), QStringLiteral("备注"), 1650)};
  l.footerFields = {{QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                    {QStringLiteral("批准:"), QString(), 0},
                    {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                    {QStringLiteral("合计:"), QStringLiteral("合计"), 0}};
  l.pageFooter = false;
  return l;
}
}  // namespace

LORVAN_REPORTS(XSth) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("XSthP"), QStringLiteral("XStuihuoA")));
  dataenv::addLayout(QStringLiteral("XSthR"), QStringLiteral("XSthP"), returnLayout);
}

void XSth::printDocument() {
  auto header = printHeader();
  // The return's warehouse prints from the print row's 发票类型.
  header << qMakePair(QStringLiteral("发票类型"), QVariant(fieldText(FieldKind::Warehouse)))
         << qMakePair(QStringLiteral("客户"), QVariant(fieldText(FieldKind::Partner)));
  printThrough(header, QStringLiteral("XSthR"));
}

void XSth::exportHeaderLines(QString* lines) {
  lines[4] = fieldSettings(FieldKind::Warehouse)->label + fieldText(FieldKind::Warehouse);
  lines[6] = fieldSettings(FieldKind::Partner)->label + fieldText(FieldKind::Partner);
}
