#include "purchasing/ReceiptService.h"

#include <QSqlQuery>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "core/StockPass.h"

namespace purchasing {

namespace {
const QString kKind = QStringLiteral("采购收货");


QVariant countValue(const std::optional<double>& count) {
  return count ? QVariant(fmt::roundQuantity(*count)) : QVariant();
}

// The order lines a receipt line received into.
const docs::SourceColumn kOrderReceived{QStringLiteral("CgddB"), QStringLiteral("完成数量")};
}  // namespace

QString receiptSettledMessage() { return QStringLiteral("单据已有付款或退货，除非先删除付款或退货单！"); }

void writeReceipt(db::Connection& c, const ReceiptHeader& h, const QList<ReceiptLine>& lines) {
  QList<ReceiptLine> counted;
  for (const ReceiptLine& l : lines)
    if (l.counts()) counted << l;
  if (counted.isEmpty()) throw docs::Refusal{QStringLiteral("没有满足条件的记录要保存！"), QString()};
  const QString warehouse = h.warehouse.trimmed();

  // The posting makes the same checks as the stock check (goods and warehouse row exist, with its
  // messages), and a refused posting undoes the whole save, so nothing needs checking ahead. A short
  // stock does not matter to a receipt.
  QList<stock::Move> moves;
  for (const ReceiptLine& l : counted) moves << stock::Move{l.code.trimmed(), l.quantity, warehouse, {}};
  stock::postLines(c, moves, +1);

  const QString date = Clock::dateText(h.date);
  double total = 0;
  for (const ReceiptLine& l : counted) {
    const double amount = fmt::roundMoney(l.amount);
    total += amount;
    c.execute(QStringLiteral("insert into Csouhuo (进货仓, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 成本价格, 件数, 数量, 金额, "
                             "供应商, 日期, 单号, 备注, danwei, 业务员, 退货数量, 采购订单号) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {h.warehouse, l.code.trimmed(), l.name.trimmed(), l.category.trimmed(), l.attribute.trimmed(),
               l.unit.trimmed(), fmt::roundMoney(l.price), countValue(l.count), fmt::roundQuantity(l.quantity), amount,
               h.partner, date, h.number, l.remark.trimmed(), h.unit.trimmed(), h.salesman, 0.0, l.source});
    if (!l.source.trimmed().isEmpty()) docs::addToFirstSourceLine(c, kOrderReceived, l.source, l.code.trimmed(), l.quantity);
  }
  total = fmt::roundMoney(total);

  docs::IndexRow idx = docs::indexRow(h, kKind, QStringLiteral("Csouhuo"), total);
  idx.warehouse = warehouse;
  idx.paid = idx.returned = QStringLiteral("0");
  idx.unpaid = fmt::moneyShown(total);
  docs::writeIndexRow(c, idx);
  docs::postLedger(c, docs::Ledger::Payables, {h.partner, date, h.number, kKind, total});
  WriteLog(c, h.operatorName, kKind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome saveReceipt(db::Connection& c, const ReceiptHeader& h, const QString& number,
                              const QList<ReceiptLine>& lines, const std::function<bool(const QString&)>& confirm) {
  ReceiptHeader proposed = h;
  proposed.number = number;
  return docs::saveDocument(c, *docs::typeByPrefix(QStringLiteral("SH")), proposed, confirm,
                            [&](const ReceiptHeader& numbered) { writeReceipt(c, numbered, lines); });
}

void eraseReceipt(db::Connection& c, const QString& number, const QString& operatorName) {
  // Read inside the transaction (and locked on PostgreSQL), so a payment or return saved meanwhile
  // elsewhere cannot slip in between the test and the delete.
  QSqlQuery idx = c.select(QStringLiteral("select 已付金额, 已退金额 from SearchDG where 单号 = ? and 业务类型 = ?") +
                               db::dialect::forUpdate(c),
                           {number, kKind});
  int rows = 0;
  bool settled = false;
  while (idx.next()) {
    ++rows;
    settled = settled || idx.value(0).toString() != QLatin1String("0") || idx.value(1).toString() != QLatin1String("0");
  }
  // A receipt without its index row is not paid: it says what is wrong instead.
  if (rows == 0)
    throw docs::Refusal{QStringLiteral("单据索引中没有") + number + QStringLiteral("，不能删除！"), QStringLiteral("不能删除")};
  if (rows != 1 || settled) throw docs::Refusal{receiptSettledMessage(), QStringLiteral("不能删除")};

  struct Stored {
    QString warehouse, code, name, order;
    double quantity;
  };
  QList<Stored> stored;
  QSqlQuery q = c.select(QStringLiteral("select 进货仓, 货品编码, 品名规格, 采购订单号, 数量 from Csouhuo where 单号 = ? order by ID"),
                         {number});
  while (q.next())
    stored << Stored{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString(), q.value(4).toDouble()};
  if (stored.isEmpty())
    throw docs::Refusal{QStringLiteral("单据") + number + QStringLiteral("没有货品明细，不能删除！"), QStringLiteral("不能删除")};

  // Each line comes out of the warehouse it was stored with; a short stock may go negative. The
  // posting refuses a missing goods or warehouse row, and the caller's transaction then undoes
  // the lines already posted, so nothing needs checking ahead.
  WriteLog(c, operatorName, kKind, QStringLiteral("删除"), number);
  QList<stock::Move> moves;
  for (const Stored& s : stored)
    if (!s.code.isEmpty()) moves << stock::Move{s.code, s.quantity, s.warehouse, {}};
  stock::postLines(c, moves, -1);
  for (const Stored& s : stored)
    if (!s.name.isEmpty() && !s.order.trimmed().isEmpty())
      docs::addToFirstSourceLine(c, kOrderReceived, s.order, s.code, -s.quantity);
  c.execute(QStringLiteral("delete from Csouhuo where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kKind);
  docs::erasePostings(c, docs::Ledger::Payables, number);
}

}  // namespace purchasing
