/*
 * Describes the purchase payment to the shared settlement form. One constant record names the
 * tables, columns, captions, messages and print details; the constructor and the registration
 * block both pass on that same record, so the form and its reports work from identical settings.
 * No payment logic is written here: a change of behaviour is either a change of a value in the
 * record or a change in SettlementForm.
 */
#include "purchasing/FuKuan.h"

#include "purchasing/Payables.h"
#include "purchasing/Selkaidan.h"
#include "widgets/document/DocumentForm.h"
#include "widgets/form/Forms.h"

namespace purchasing {

// The record is built on the first call and lives until the program ends, so references to it and
// the ledger pointer inside it stay valid. Fetching the ledger through payablesKind() also builds
// that description first, whatever order the source files are initialised in.
const SettlementKind& paymentKind() {
  // Designated initialisers must keep the order in which SettlementKind declares its fields.
  // Payments against receipts and advances name the same index table, Fukuan, which also holds the
  // lines.
  static const SettlementKind k{
      .prefix = QStringLiteral("FK"),
      .lineTable = QStringLiteral("Fukuan"),
      .bufferTable = QStringLiteral("fukuan_temp"),
      .editorTable = QStringLiteral("fukuan_tempA"),
      .bufferOrderColumn = {},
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
      .chooserForm = Forms::nameOf<Selkaidan>(),
      .printLayout = QStringLiteral("CfkRP"),
      .printHeaderTable = QStringLiteral("prin"),
      .exportTitle = QStringLiteral("采购付款单据"),
      .printCommand = QStringLiteral("Cfukuan"),
      .printCaption = QStringLiteral("采购付款报表"),
      .printTitle = QStringLiteral("采购付款单"),
      .printPartnerCaption = QStringLiteral("供 应 商:"),
      .printCompanyColumn = QStringLiteral("Gs"),
      .printOperatorColumn = QStringLiteral("admin"),
      .printCategory = QStringLiteral("A"),
      .printAmountTrimmed = true,
      .typeEmpty = QStringLiteral("付款类型不能为空！"),
      .partnerEmpty = QStringLiteral("供应商不能为空！"),
      .totalDiffers = QStringLiteral("付款金额与合计金额不相等！"),
      .amountAbove = QStringLiteral("付款金额不能大于总付款金额！"),
  };
  return k;
}

}  // namespace purchasing

FuKuan::FuKuan() : SettlementForm(purchasing::paymentKind()) {}

LORVAN_DOCUMENT(FuKuan, purchasing::paymentKind()) { addSettlementReports(purchasing::paymentKind()); }
