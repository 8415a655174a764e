/*
 * Names what the payables ledger and its reports work with: the supplier table, the ledger table
 * and its amount columns, and the texts of the book, the detail and the running account. Receipts,
 * returns, payments and the three report forms all take this one record, so a renamed column has
 * to be changed only here for them.
 */
#include "purchasing/Payables.h"

namespace purchasing {

const LedgerKind& payablesKind() {
  // The bookForm, detailForm and runningForm texts spell the form classes' names, which the
  // compiler does not check. In the format strings | separates columns and each title starts with
  // its <, > or ^ mark; the detail has the running account's eight positions, then ID, tim1 and
  // tim2.
  static const LedgerKind k{
      .partnerTable = QStringLiteral("gonyin"),
      .partner = QStringLiteral("供应商"),
      .ledgerTable = QStringLiteral("YFKminxi"),
      .increase = QStringLiteral("应付金额"),
      .advance = QStringLiteral("预付金额"),
      .settled = QStringLiteral("已付金额"),
      .bookTable = QStringLiteral("YfzbT"),
      .bookIncrease = QStringLiteral("本期增加应付款"),
      .bookSettled = QStringLiteral("本期承付应付款"),
      .bookClosing = QStringLiteral("期末应付款"),
      .bookForm = QStringLiteral("YFzanbo"),
      .bookCaption = QStringLiteral("应付款账薄"),
      .bookTitle = QStringLiteral("应付款帐薄"),
      .bookFormat = QStringLiteral("<　供应商|>　　期初结存|>　　 本期增加应付款|>　　本期承付应付款|>　　　　 期末应付款"),
      .bookLayout = QStringLiteral("YSYFZBPP"),
      .bookCommand = QStringLiteral("YfzbrP"),
      .bookFooter = {},
      .bookDetailOfCurrentRow = false,
      .detailTable = QStringLiteral("yfkmx_temp"),
      .detailForm = QStringLiteral("YFliusui"),
      .detailCaption = QStringLiteral("应付款明细帐"),
      .detailFooter = QStringLiteral("应付款明细账"),
      .detailFormat = QStringLiteral("<供应商|<收账日期|<业务类别|<单号|>预付金额|>应付金额|>已付金额|>期末结存金额|<ID|<tim1|<tim2"),
      .detailLayout = QStringLiteral("YFmxR"),
      .detailCommand = QStringLiteral("YFmxP_分组"),
      .detailReportCaption = QStringLiteral("应付款明细帐报表"),
      .detailProgress = QStringLiteral("正在汇总:应付款明细,请稍后..."),
      .runningForm = QStringLiteral("YFliusui1"),
      .runningCaption = QStringLiteral("供应商流水帐"),
      .runningFooter = QStringLiteral("供应商流水账"),
      .runningFormat = QStringLiteral("^供应商|<记账日期|<业务类别 |<单号|>预付金额|> 应付金额 |> 已付金额 |>期末结存金额"),
      .runningLayout = QStringLiteral("GysLsR"),
      .runningCommand = QStringLiteral("GysLsp_分组"),
      .runningReportCaption = QStringLiteral("供应商流水帐"),
      .runningTotal = QStringLiteral("合计应付"),
  };
  return k;
}

}  // namespace purchasing
