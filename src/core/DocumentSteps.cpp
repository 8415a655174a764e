#include "core/DocumentSteps.h"

#include <QStringList>
#include <QVariantList>

#include "core/DocumentLine.h"
#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "platform/Connection.h"

namespace docs {

namespace {
QString ledgerTable(Ledger l) { return l == Ledger::Payables ? QStringLiteral("YFKminxi") : QStringLiteral("YSKminxi"); }
QStringList ledgerColumns(Ledger l) {
  if (l == Ledger::Payables)
    return {QStringLiteral("供应商"), QStringLiteral("应付金额"), QStringLiteral("预付金额"), QStringLiteral("已付金额")};
  return {QStringLiteral("客户"), QStringLiteral("应收金额"), QStringLiteral("预收金额"), QStringLiteral("已收金额")};
}
}  // namespace

IndexRow indexRow(const DocumentHeader& h, const QString& kind, const QString& lineTable, double amount) {
  IndexRow r;
  r.date = Clock::dateText(h.date);
  r.kind = kind;
  r.number = h.number;
  r.name = h.partner.trimmed();
  r.amount = amount;
  r.table = lineTable;
  r.salesman = h.salesman.trimmed();
  return r;
}

void writeIndexRow(db::Connection& c, const IndexRow& r) {
  QStringList columns{QStringLiteral("日期"), QStringLiteral("业务类型"), QStringLiteral("单号"), QStringLiteral("名称"),
                      QStringLiteral("金额"), QStringLiteral("备注"),     QStringLiteral("表"),   QStringLiteral("业务员"),
                      QStringLiteral("执行完毕")};
  QVariantList binds{r.date, r.kind, r.number, r.name, fmt::roundMoney(r.amount), r.remark, r.table, r.salesman, r.done};
  const QList<QPair<QString, const std::optional<QString>*>> optional{
      {QStringLiteral("仓库"), &r.warehouse}, {QStringLiteral("已付金额"), &r.paid},   {QStringLiteral("已退金额"), &r.returned},
      {QStringLiteral("未付款"), &r.unpaid},  {QStringLiteral("合同号"), &r.contract}, {QStringLiteral("收款期限"), &r.deadline}};
  for (const auto& [column, value] : optional)
    if (value->has_value()) {
      columns << column;
      binds << (value->value().isNull() ? QStringLiteral("") : value->value());
    }
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  c.execute(QStringLiteral("insert into SearchDG (%1) values (%2)").arg(columns.join(QStringLiteral(", ")), marks.join(',')),
            binds);
}

void eraseIndexRow(db::Connection& c, const QString& number, const QString& kind) {
  c.execute(QStringLiteral("delete from SearchDG where 单号 = ? and 业务类型 = ?"), {number, kind});
}

void postLedger(db::Connection& c, Ledger l, const Posting& p) {
  const QStringList col = ledgerColumns(l);
  c.execute(QStringLiteral("insert into %1 (%2, 记账日期, 单号, 业务类别, %3, %4, %5, 期末结存金额) values (?, ?, ?, ?, ?, ?, ?, 0)")
                .arg(ledgerTable(l), col[0], col[1], col[2], col[3]),
            {p.partner, p.date, p.number, p.kind, fmt::roundMoney(p.due), fmt::roundMoney(p.advance),
             fmt::roundMoney(p.settled)});
}

void erasePostings(db::Connection& c, Ledger l, const QString& number) {
  c.execute(QStringLiteral("delete from %1 where 单号 = ?").arg(ledgerTable(l)), {number});
}

void addToFirstSourceLine(db::Connection& c, const SourceColumn& s, const QString& number, const QString& code,
                          double quantity) {
  // Table and column come from the calling document's fixed settings, never from input.
  c.execute(QStringLiteral("update %1 set %2 = coalesce(%2, 0) + ? where ID = "
                           "(select min(ID) from %1 where rtrim(单号) = rtrim(?) and rtrim(货品编码) = rtrim(?))")
                .arg(s.table, s.column),
            {fmt::roundQuantity(quantity), number, code});
}

}  // namespace docs
