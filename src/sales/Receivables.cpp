/*
 * Describes the receivables ledger as data and turns each sales event into a posting for it.
 * Callers pass receivablesKind() together with the result of receivablesPosting() to ledger::post,
 * and the kind again to ledger::erasePostings. The kind says which tables, columns and captions
 * apply, while the posting says which amounts move.
 */
#include "sales/Receivables.h"

namespace sales {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid and every caller sees the same object.
const LedgerKind& receivablesKind() {
  static const LedgerKind k = [] {
    LedgerKind k;
    k.partnerTable = QStringLiteral("kehu");
    k.partner = QStringLiteral("客户");
    k.ledgerTable = QStringLiteral("YSKminxi");
    k.increase = QStringLiteral("应收金额");
    k.advance = QStringLiteral("预收金额");
    k.settled = QStringLiteral("已收金额");
    k.bookTable = QStringLiteral("YsYfZb");
    k.bookIncrease = QStringLiteral("本期增加应收款");
    k.bookSettled = QStringLiteral("本期收回应收款");
    k.bookClosing = QStringLiteral("期末应收款");
    k.bookForm = QStringLiteral("YSzanbo");
    k.bookCaption = k.bookTitle = QStringLiteral("应收款帐薄");
    // FlexGrid heading notation: bars part the columns, and a leading <, > or ^ aligns left, right
    // or centre. Here that gives six columns, from the customer to ID.
    k.bookFormat = QStringLiteral("<　　客户|>　　期初结存|>　本期增加应收款|>　本期收回应收款|>　期末应收款|>ID");
    k.bookLayout = QStringLiteral("YsYfzbP");
    k.bookCommand = QStringLiteral("YsyfzbRp");
    k.bookFooter = QStringLiteral("应收款汇总表");
    k.bookDetailOfCurrentRow = true;
    k.detailTable = QStringLiteral("yskmx_temp");
    k.detailForm = QStringLiteral("YSminxi");
    k.detailCaption = k.detailReportCaption = QStringLiteral("应收款明细帐");
    k.detailFooter = QStringLiteral("应收款明细");
    k.detailFormat = QStringLiteral("<客户|<收账日期|<业务类别|<单号|>预收金额|>应收金额|>已收金额|>期末结存金额|<ID|<tim1|<tim2");
    k.detailLayout = QStringLiteral("YsmxR");
    k.detailCommand = QStringLiteral("YsmxbP_分组");
    k.detailProgress = QStringLiteral("正在汇总:应收款明细,请稍后...");
    k.runningForm = QStringLiteral("YSliusui");
    k.runningCaption = QStringLiteral("客户流水帐");
    k.runningFooter = QStringLiteral("客户流水账");
    k.runningFormat = QStringLiteral("^客户|<记账日期|<业务类别 |<单号|>预收金额|> 应收金额 |> 已收金额 |>期末结存金额");
    k.runningLayout = QStringLiteral("YSlsR");
    k.runningCommand = QStringLiteral("YSlsP_分组");
    k.runningReportCaption = QStringLiteral("应收流水账");
    k.runningTotal = QStringLiteral("合计应收");
    return k;
  }();
  return k;
}

ledger::Posting receivablesPosting(PostingKind kind, const QString& customer, const QString& date, const QString& number,
                                   double amount) {
  ledger::Posting p{customer, date, number, {}};
  // `amount` comes in as a plain total and the kind picks field and sign: a return of 100 gives
  // due -100. There is no default, so a new PostingKind without a case would post no kind or
  // amount.
  switch (kind) {
    case PostingKind::Invoice:
      p.kind = QStringLiteral("销售开单");
      p.due = amount;
      break;
    case PostingKind::CashSale:
      p.kind = QStringLiteral("现款销售");
      // A cash sale of 250 gives due 250 and settled 250, leaving nothing open.
      p.due = p.settled = amount;
      break;
    case PostingKind::Return:
      p.kind = QStringLiteral("销售退货");
      p.due = -amount;
      break;
    case PostingKind::Receipt:
      p.kind = QStringLiteral("销售收款");
      p.settled = amount;
      break;
    case PostingKind::Advance:
      // Has the same kind text as a receipt; only the amount field tells the two apart.
      p.kind = QStringLiteral("销售收款");
      p.advance = amount;
      break;
  }
  return p;
}

}  // namespace sales
