#include "sales/Receivables.h"

namespace sales {

const LedgerKind& receivablesKind() {
  static const LedgerKind k = [] {
    LedgerKind k;
    k.partnerTable = QStringLiteral("kehu");
    k.partner = QStringLiteral("客户");
    k.ledgerTable = QStringLiteral("YSKminxi");
    k.increase = QStringLiteral("应收金额");
    k.advance = QStringLiteral("预收金额");
    k.settled = QStringLiteral("已收金额");
    return k;
  }();
  return k;
}

ledger::Posting receivablesPosting(PostingKind kind, const QString& customer, const QString& date, const QString& number,
                                   double amount) {
  ledger::Posting p{customer, date, number, {}};
  switch (kind) {
    case PostingKind::Invoice:
      p.kind = QStringLiteral("销售开单");
      p.due = amount;
      break;
    case PostingKind::CashSale:
      p.kind = QStringLiteral("现款销售");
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
      p.kind = QStringLiteral("销售收款");
      p.advance = amount;
      break;
  }
  return p;
}

}  // namespace sales
