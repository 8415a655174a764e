#include "purchasing/FuKuan.h"

#include <QLabel>
#include <QLineEdit>

#include "core/AppState.h"
#include "purchasing/Payables.h"
#include "widgets/DataEnvironment.h"
#include "widgets/Forms.h"

LORVAN_FORM(FuKuan, Forms::Kind::Child)

namespace purchasing {

const SettlementKind& paymentKind() {
  static const SettlementKind k{
      .prefix = QStringLiteral("FK"),
      .lineTable = QStringLiteral("Fukuan"),
      .bufferTable = QStringLiteral("fukuan_temp"),
      .editorTable = QStringLiteral("fukuan_tempA"),
      .partnerColumn = QStringLiteral("供应商"),
      .amountColumn = QStringLiteral("付款金额"),
      .typeColumn = QStringLiteral("付款类型"),
      .sourceColumn = QStringLiteral("收货单号"),
      .dateColumn = QStringLiteral("收货日期"),
      .totalColumn = QStringLiteral("总金额"),
      .paidColumn = QStringLiteral("已付金额"),
      .returnedColumn = QStringLiteral("已退金额"),
      .openColumn = QStringLiteral("未付金额"),
      .nowColumn = QStringLiteral("本次付款"),
      .settleType = QStringLiteral("应付款"),
      .advanceType = QStringLiteral("预付款"),
      .sourceKind = QStringLiteral("采购收货"),
      .sourceDateColumn = QStringLiteral("日期"),
      .ledger = &payablesKind(),
      .settledIndexTable = QStringLiteral("Fukuan"),
      .advanceIndexTable = QStringLiteral("Fukuan"),
      .caption = QStringLiteral(" -- 采购付款 --"),
      .newTitle = QStringLiteral("采购付款"),
      .browseTitle = QStringLiteral("已往采购付款单"),
      .partnerLabel = QStringLiteral("供应商:"),
      .amountLabel = QStringLiteral("付款金额:"),
      .typeLabel = QStringLiteral("付款类型:"),
      .partnerQuery = QStringLiteral("select 供应商 from gonyin order by ID"),
      .chooserForm = QStringLiteral("Selkaidan"),
      .printLayout = QStringLiteral("CfkRP"),
      .printHeaderTable = QStringLiteral("prin"),
      .exportTitle = QStringLiteral("采购付款单据"),
      .typeEmpty = QStringLiteral("付款类型不能为空！"),
      .partnerEmpty = QStringLiteral("供应商不能为空！"),
      .totalDiffers = QStringLiteral("付款金额与合计金额不相等！"),
      .amountAbove = QStringLiteral("付款金额不能大于总付款金额！"),
  };
  return k;
}

}  // namespace purchasing

FuKuan::FuKuan() : SettlementForm(purchasing::paymentKind()) {}

QList<QPair<QString, QVariant>> FuKuan::printColumns() const {
  return {{QStringLiteral("供应商"), Text3->text()},
          {QStringLiteral("付款金额"), Text4->text().trimmed()},
          {QStringLiteral("付款类型"), Text8->text()},
          {QStringLiteral("发票类型"), Text2->text().trimmed()},   // the discount prints under "折扣金额:"
          {QStringLiteral("合计"), C_jine->text()},
          {QStringLiteral("单号"), Text1->text()},
          {QStringLiteral("货品类别"), QStringLiteral("A")},
          {QStringLiteral("admin"), app::state().CurrentUser[1]},
          {QStringLiteral("Gs"), app::state().CurrentUser[0]}};
}

namespace {
// The printed payment: company and title, supplier and number, discount, amount and type, then one
// line per buffer row (lines, the total row and the blank rows) and the signatures.
report::Layout paymentLayout() {
  report::Layout l;
  l.name = QStringLiteral("CfkRP");
  l.caption = QStringLiteral("采购付款报表");
  l.title = QStringLiteral("采购付款单");
  l.titleField = QStringLiteral("Gs");
  l.headerFields = {{QStringLiteral("供 应 商:"), QStringLiteral("供应商"), 0},
                    {QStringLiteral("单号:"), QStringLiteral("单号"), 0},
                    {QStringLiteral("折扣金额:"), QStringLiteral("发票类型"), 1},
                    {QStringLiteral("付款金额:"), QStringLiteral("付款金额"), 1},
                    {QStringLiteral("付款类型:"), QStringLiteral("付款类型"), 1}};
  l.columns = {report::column(QStringLiteral("收货单号"), QStringLiteral("收货单号"), 2200),
               report::column(QStringLiteral("收货日期"), QStringLiteral("收货日期"), 1200),
               report::column(QStringLiteral("总金额"), QStringLiteral("总金额"), 1050, report::Align::Right),
               report::column(QStringLiteral("已付金额"), QStringLiteral("已付金额"), 1050, report::Align::Right),
               report::column(QStringLiteral("已退金额"), QStringLiteral("已退金额"), 1050, report::Align::Right),
               report::column(QStringLiteral("未付金额"), QStringLiteral("未付金额"), 1050, report::Align::Right),
               report::column(QStringLiteral("本次付款"), QStringLiteral("本次付款"), 1200, report::Align::Right)};
  l.footerFields = {{QStringLiteral("记账:"), QString(), 0},
                    {QStringLiteral("审核:"), QString(), 0},
                    {QStringLiteral("开单:"), QStringLiteral("admin"), 0}};
  l.pageFooter = false;
  return l;
}
}  // namespace

LORVAN_REPORTS(FuKuan) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("Cfukuan"), QStringLiteral("fukuan_temp")));
  dataenv::addLayout(QStringLiteral("CfkRP"), QStringLiteral("Cfukuan"), paymentLayout);
}
