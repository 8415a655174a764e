// Settlements, purchase payments and sales receipts: their stored lines (business), the line buffer
// and the one-row line editor (working database).
#include "db/Schema.h"

namespace db {

namespace {

struct SettlementTables {
  QString lines, buffer, editor;
  QString partner, amount, type;   // header columns
  QString lineColumns;             // the settled document's columns: number, date, total, paid, returned, open, now
  QString bufferOrder;             // a buffer column keeping the order rows were added; empty: none
};

void addSettlementTables(QList<TableDef>& out, const SettlementTables& s) {
  {
    // Every column is text: the amounts are kept as they were typed or shown. ID keeps the rows of
    // one settlement in the order they were written.
    TableDef t{s.lines, Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    t.columns << texts(QStringLiteral("单号 日期 %1 %2 折扣金额 %3 %4 备注").arg(s.partner, s.amount, s.type, s.lineColumns))
              << serial();
    out << t;
  }
  {
    // Column positions are fixed: 13 is the ID the form gives each row.
    TableDef t{s.buffer, Store::Work, {}, {}, {}};
    t.columns << texts(QStringLiteral("%1 日期 单号 %2 折扣金额 %3 %4").arg(s.partner, s.amount, s.type, s.lineColumns))
              << integer(QStringLiteral("ID")) << text(QStringLiteral("备注"));
    if (!s.bufferOrder.isEmpty()) t.columns << integer(s.bufferOrder);
    out << t;
  }
  {
    TableDef t{s.editor, Store::Work, {}, {}, {}, true};
    t.columns << texts(s.lineColumns) << integer(QStringLiteral("ID"));
    out << t;
  }
}

}  // namespace

void addPaymentsTables(QList<TableDef>& out) {
  addSettlementTables(out, {QStringLiteral("Fukuan"), QStringLiteral("fukuan_temp"), QStringLiteral("fukuan_tempA"),
                            QStringLiteral("供应商"), QStringLiteral("付款金额"), QStringLiteral("付款类型"),
                            QStringLiteral("收货单号 收货日期 总金额 已付金额 已退金额 未付金额 本次付款"), {}});
  addSettlementTables(out, {QStringLiteral("xsfukuan"), QStringLiteral("XSFuKuanA"), QStringLiteral("XSfukuanB"),
                            QStringLiteral("客户"), QStringLiteral("收款金额"), QStringLiteral("收款类型"),
                            QStringLiteral("销售单号 收款期限 总金额 已收金额 已退金额 未收金额 本次收款"),
                            QStringLiteral("行序")});
}

}  // namespace db
