#include "purchasing/shouhuo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>

#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "purchasing/ReceiptService.h"
#include "core/AppState.h"
#include "widgets/DataEnvironment.h"
#include "widgets/FormUtils.h"
#include "widgets/Forms.h"
#include "core/NumberFormat.h"

LORVAN_FORM(shouhuo, Forms::Kind::Child)

using docs::LineRole;

docs::DocumentSettings shouhuo::receiptSettings() {
  docs::DocumentSettings s;
  s.prefix = QStringLiteral("SH");
  s.caption = QStringLiteral(" ** 采购收货 ＊＊");
  s.newTitle = QStringLiteral("采购收货");
  s.browseTitle = QStringLiteral("已往收货货单");
  s.buffer.table = QStringLiteral("CsouhuoA");
  s.buffer.columns = QStringLiteral("进货仓 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 成本价格 金额 供应商 日期 单号 退货数量 "
                                    "业务员 备注 采购订单号 备用")
                         .split(' ');
  s.buffer.roles = {{LineRole::Code, QStringLiteral("货品编码")},   {LineRole::Name, QStringLiteral("品名规格")},
                    {LineRole::Category, QStringLiteral("货品类别")}, {LineRole::Attribute, QStringLiteral("货品属性")},
                    {LineRole::Unit, QStringLiteral("单位")},       {LineRole::Count, QStringLiteral("件数")},
                    {LineRole::Quantity, QStringLiteral("数量")},   {LineRole::Price, QStringLiteral("成本价格")},
                    {LineRole::Amount, QStringLiteral("金额")},     {LineRole::Remark, QStringLiteral("备注")},
                    {LineRole::Source, QStringLiteral("采购订单号")}};
  s.editorTable = QStringLiteral("CsouhuoB");
  s.memoryColumn = QStringLiteral("CS");
  s.unitComboName = QStringLiteral("Combo4");
  s.exportLabelName = QStringLiteral("Label13");
  s.exportTitle = QStringLiteral("采购收货单据");
  s.pickerCaller = 1;
  s.grid = {{QStringLiteral("货品编码"), QStringLiteral("货品编码"), 70, Qt::AlignLeft},
            {QStringLiteral("品名规格"), QStringLiteral("品名规格"), 140, Qt::AlignLeft},
            {QStringLiteral("单位"), QStringLiteral("单位"), 48, Qt::AlignHCenter},
            {QStringLiteral("件数"), QString(), 54, Qt::AlignRight},
            {QStringLiteral("数量"), QStringLiteral("数量"), 60, Qt::AlignRight},
            {QStringLiteral("成本价格"), QStringLiteral("单价"), 60, Qt::AlignRight},
            {QStringLiteral("金额"), QStringLiteral("金额"), 74, Qt::AlignRight},
            {QStringLiteral("备注"), QStringLiteral("备注"), 86, Qt::AlignLeft},
            {QStringLiteral("采购订单号"), QStringLiteral("采购订单号"), 108, Qt::AlignLeft}};
  s.partnerQuickAdd = true;
  s.quickAddForm = QStringLiteral("gysaddnew");
  s.partnerQuery = QStringLiteral("select 供应商 from gonyin");
  return s;
}

shouhuo::shouhuo() : DocumentForm(receiptSettings()) {}

void shouhuo::buildHeader(QGridLayout* header) {
  QPushButton* order = addLink(QStringLiteral("Label12"), QStringLiteral("选择订单"));
  connect(order, &QPushButton::clicked, this, &shouhuo::Label12_Click);
  auto* label = new QLabel(QStringLiteral("进货仓:"), this);
  label->setObjectName(QStringLiteral("Label3"));
  auto* box = new QWidget(this);
  auto* bl = new QGridLayout(box);
  bl->setContentsMargins(0, 0, 0, 0);
  Combo2 = new QComboBox(box);
  Combo2->setObjectName(QStringLiteral("Combo2"));
  Text4 = new QLineEdit(box);
  Text4->setObjectName(QStringLiteral("Text4"));
  Text4->setReadOnly(true);
  Text4->setContentsMargins(0, 0, 22, 0);
  bl->addWidget(Combo2, 0, 0);
  bl->addWidget(Text4, 0, 0);
  Text4->raise();
  header->addWidget(label, 1, 0);
  header->addWidget(box, 1, 1);
  connect(Combo2, &QComboBox::activated, this, &shouhuo::Combo2_Click);
}

void shouhuo::loadHeaderLists() {
  FillWarehouseCombo(Combo2);
  Combo2->setCurrentIndex(-1);
}

void shouhuo::Combo2_Click() { Text4->setText(Combo2->currentText()); }

QString shouhuo::headerIncomplete(bool fromSaveButton) const {
  if (!Text3->text().isEmpty() && !Text4->text().isEmpty()) return {};
  return fromSaveButton ? QStringLiteral("请填写完整！") : QStringLiteral("请添写完整!");
}

QString shouhuo::deleteIncomplete() const {
  if (!Text3->text().isEmpty() && !Text4->text().isEmpty()) return {};
  return QStringLiteral("供应商或进货仓不能为空！");
}

void shouhuo::writeDocument(db::Connection& business, const QString& number, const QList<docs::Line>& lines) {
  purchasing::ReceiptHeader h{documentDate(), Text3->text(), Text4->text(), Combo3->currentText(), unitText(),
                              app::state().CurrentUser[1]};
  QList<purchasing::ReceiptLine> out;
  for (const docs::Line& l : lines) {
    purchasing::ReceiptLine r;
    static_cast<purchasing::GoodsLine&>(r) = purchasing::goodsLine(l, QStringLiteral("成本价格"));
    r.order = l.get(QStringLiteral("采购订单号"));
    out << r;
  }
  purchasing::writeReceipt(business, number, h, out);
}

void shouhuo::eraseDocument(db::Connection& business, const QString& number) {
  purchasing::eraseReceipt(business, number, app::state().CurrentUser[1]);
}

void shouhuo::showStoredHeader(const QHash<QString, QString>& first) {
  Text4->setText(first.value(QStringLiteral("进货仓")));
}

void shouhuo::clearHeaderForNew() { Text4->clear(); }

void shouhuo::setBrowsingControls(bool browsing) { Combo2->setVisible(!browsing); }

void shouhuo::Label12_Click() {
  if (Text3->text().trimmed().isEmpty()) {
    ui::msgBox(QStringLiteral("请选择供应商!"), QStringLiteral("提示"));
    return;
  }
  if (Forms::isRegistered(QStringLiteral("Seldd"))) Forms::show(QStringLiteral("Seldd"));
}

void shouhuo::AddG_O() {
  QWidget* chooser = Forms::find(QStringLiteral("Seldd"));
  if (!chooser || !buffer_) return;
  const docs::line::Figures f = docs::line::fromQuantity(fmt::toNumber(docs::fieldText(chooser, QStringLiteral("Text6"))),
                                                         fmt::toNumber(docs::fieldText(chooser, QStringLiteral("Text4"))));
  // The order's salesman comes along with its line.
  Combo3->setEditText(docs::fieldText(chooser, QStringLiteral("Text7")));
  fillFirstFreeLine({{QStringLiteral("货品编码"), docs::fieldText(chooser, QStringLiteral("Text1"))},
                     {QStringLiteral("品名规格"), docs::fieldText(chooser, QStringLiteral("Text2"))},
                     {QStringLiteral("货品类别"), docs::fieldText(chooser, QStringLiteral("Text3"))},
                     {QStringLiteral("货品属性"), docs::fieldText(chooser, QStringLiteral("Text11"))},
                     {QStringLiteral("单位"), docs::fieldText(chooser, QStringLiteral("Text5"))},
                     {QStringLiteral("成本价格"), f.price},
                     {QStringLiteral("数量"), f.quantity},
                     {QStringLiteral("金额"), f.amount},
                     {QStringLiteral("采购订单号"), docs::fieldText(chooser, QStringLiteral("Text10"))}});
}

namespace {
// The printed receipt: header fields over the buffer's lines; quantities but no prices or amounts.
report::Layout receiptLayout() {
  report::Layout l;
  l.name = QStringLiteral("DataReport1");
  l.caption = QStringLiteral("采购收货报表");
  l.title = QStringLiteral("采购收货单");
  l.titleField = QStringLiteral("Gs");
  l.headerFields = {{QStringLiteral("进货仓:"), QStringLiteral("进货仓"), 0},
                    {QStringLiteral("供应商:"), QStringLiteral("供应商"), 0},
                    {QStringLiteral("单号:"), QStringLiteral("单号"), 0}};
  l.columns = {report::column(QStringLiteral("品名规格"), QStringLiteral("品名规格"), 2385),
               report::column(QStringLiteral("单位"), QStringLiteral("单位"), 735, report::Align::Center),
               report::column(docs::printedUnit(), QStringLiteral("件数"), 945, report::Align::Right),
               report::column(QStringLiteral("数量"), QStringLiteral("数量"), 990, report::Align::Right),
               report::column(QStringLiteral("成本价格"), QString(), 1065, report::Align::Center),
               report::column(QStringLiteral("金额"), QString(), 1065, report::Align::Center),
               report::column(QStringLiteral("备注"), QStringLiteral("备注"), 1440)};
  l.footerFields = {{QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                    {QStringLiteral("审核:"), QString(), 0},
                    {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                    {QStringLiteral("合计:"), QString(), 0}};
  l.pageFooter = false;
  return l;
}
}  // namespace

LORVAN_REPORTS(shouhuo) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("Cshp"), QStringLiteral("CsouhuoA")));
  dataenv::addLayout(QStringLiteral("DataReport1"), QStringLiteral("Cshp"), receiptLayout);
}

void shouhuo::printDocument() {
  auto header = printHeader();
  header << qMakePair(QStringLiteral("进货仓"), QVariant(Text4->text()))
         << qMakePair(QStringLiteral("供应商"), QVariant(Text3->text()));
  printThrough(header, QStringLiteral("DataReport1"));
}

void shouhuo::exportHeaderLines(QString* lines) {
  lines[4] = QStringLiteral("进货仓:") + Text4->text();
  lines[5] = settings_.partnerLabel + Text3->text();
}
