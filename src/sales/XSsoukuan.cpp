/*
 * Describes the sales receipt to the shared settlement form: its tables and columns, its ledger,
 * its texts and its printout. XSsoukuan adds no behaviour of its own. The constructor, the
 * registration and the reports all take the same receiptKind(), so a change there reaches all
 * three. Money is either settled against open invoices, chosen in XSselkaidan, or taken in
 * advance, and the two cases have separate type texts and index table names.
 */
#include "sales/XSsoukuan.h"

#include "sales/Receivables.h"
#include "sales/XSselkaidan.h"
#include "widgets/document/DocumentForm.h"
#include "widgets/form/Forms.h"

namespace sales {

// The one description of the receipt, built on first use and constant afterwards. It keeps the
// address of the receivables ledger's description, which therefore has to live as long as this
// one.
const SettlementKind& receiptKind() {
  // Designated initializers must follow the order in which SettlementKind declares its members, so
  // a new entry goes in its declared place. The settled and advance index table names differ only
  // in letter case, and a plain QString comparison treats them as two names.
  static const SettlementKind k{
      .prefix = QStringLiteral("SK"),
      .lineTable = QStringLiteral("xsfukuan"),
      .bufferTable = QStringLiteral("XSFuKuanA"),
      .editorTable = QStringLiteral("XSfukuanB"),
      .bufferOrderColumn = QStringLiteral("行序"),
      .partnerColumn = QStringLiteral("客户"),
      .amountColumn = QStringLiteral("收款金额"),
      .typeColumn = QStringLiteral("收款类型"),
      .sourceColumn = QStringLiteral("销售单号"),
      .dateColumn = QStringLiteral("收款期限"),
      .totalColumn = QStringLiteral("总金额"),
      .paidColumn = QStringLiteral("已收金额"),
      .returnedColumn = QStringLiteral("已退金额"),
      .openColumn = QStringLiteral("未收金额"),
      .nowColumn = QStringLiteral("本次收款"),
      .settleType = QStringLiteral("应收款"),
      .advanceType = QStringLiteral("预收款"),
      .sourceKind = QStringLiteral("销售开单"),
      .sourceDateColumn = QStringLiteral("收款期限"),
      .ledger = &receivablesKind(),
      .settledIndexTable = QStringLiteral("XSFukuan"),
      .advanceIndexTable = QStringLiteral("xsfukuan"),
      .caption = QStringLiteral("-- 销售收款 --"),
      .newTitle = QStringLiteral("销售收款"),
      .browseTitle = QStringLiteral("已往销售付款单"),
      .partnerLabel = QStringLiteral("客  户:"),
      .amountLabel = QStringLiteral("收款金额:"),
      .typeLabel = QStringLiteral("收款类型:"),
      .partnerQuery = QStringLiteral("select 客户 from kehu order by ID"),
      .chooserForm = Forms::nameOf<XSselkaidan>(),
      .printLayout = QStringLiteral("XSSKr"),
      .printHeaderTable = QStringLiteral("XSPrint"),
      .exportTitle = QStringLiteral("销 售 收 款 单 据"),
      .printCommand = QStringLiteral("XSskP"),
      .printCaption = QStringLiteral("销售收款报表"),
      .printTitle = QStringLiteral("销售收款单"),
      .printPartnerCaption = QStringLiteral("客    户:"),
      .printCompanyColumn = QStringLiteral("票号"),
      .printOperatorColumn = QStringLiteral("业务员"),
      .printCategory = {},
      .printAmountTrimmed = false,
      .typeEmpty = QStringLiteral("收款类型不能为空！"),
      .partnerEmpty = QStringLiteral("客户不能为空！"),
      .totalDiffers = QStringLiteral("收款金额与合计金额不相等！"),
      .amountAbove = QStringLiteral("收款金额不能大于总付款金额！"),
      .trimAmounts = true,
      .totalRowTakesNewId = true,
      .fullLineKeepsOpenText = true,
      .partnerClearedAfterAdvance = true,
      .editorShownAtStart = true,
      .browseNextBlanksEditor = true,
  };
  return k;
}

}  // namespace sales

XSsoukuan::XSsoukuan() : SettlementForm(sales::receiptKind()) {}

// The reports are registered along with the form, from the same description.
LORVAN_DOCUMENT(XSsoukuan, sales::receiptKind()) { addSettlementReports(sales::receiptKind()); }
