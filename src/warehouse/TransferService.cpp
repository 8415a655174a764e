#include "warehouse/TransferService.h"

#include <QSqlQuery>

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "core/Stock.h"
#include "core/StockPass.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"

namespace warehouse {

namespace {
const QString kTransferKind = QStringLiteral("仓库调拔");
const QString kTable = QStringLiteral("Cdiaobo");

struct Leg {
  QString from, to;
  docs::DocumentLine line;
};

// Each line's two warehouse rows: the source's, then the destination's.
QList<stock::Move> rowsOf(const QList<Leg>& legs) {
  QList<stock::Move> moves;
  for (const Leg& g : legs) {
    const QString code = g.line.code.trimmed(), process = g.line.process.trimmed();
    moves << stock::Move{code, g.line.quantity, g.from, process} << stock::Move{code, g.line.quantity, g.to, process};
  }
  return moves;
}

// Moves every line's quantity out of its source row into its destination row, the goods totals
// unchanged. First both rows of every line must exist (a missing process or row refuses) and the
// source must hold the line's quantity when `needSource`: every line is checked against the stock
// as it stands, by the one read of the rows that the posting uses, which locks them in the order
// every posting takes them (goods code, then warehouse), so transfers and other documents never
// wait on each other in a circle. The first refused line as entered is named; its source before
// its destination. `back` moves the quantity the other way, from destination to source.
void moveLines(db::Connection& c, const QList<Leg>& legs, bool needSource, bool back = false) {
  QList<int> signs;
  for (qsizetype i = 0; i < legs.size(); ++i) signs << (back ? 1 : -1) << (back ? -1 : 1);
  stock::require(stock::checkThenPost(c, rowsOf(legs), signs, stock::Totals::Keep, [&](const QList<stock::Verdict>& verdicts) {
    for (int i = 0; i < legs.size(); ++i) {
      const stock::Verdict& source = verdicts[2 * i];
      if (source.status == stock::Error) throw stock::refusalOf(source);
      if (source.status == stock::Short && needSource) throw docs::Refusal{transferShortMessage(), kTransferKind, true};
      const stock::Verdict& dest = verdicts[2 * i + 1];
      if (dest.status == stock::Error) throw stock::refusalOf(dest);
    }
  }));
}
}  // namespace

QString transferShortMessage() { return QStringLiteral("调出数量大于调出仓的数量！所以保存失败！"); }

void writeTransfer(db::Connection& c, const docs::DocumentHeader& h, const QString& toShown,
                   const QList<docs::DocumentLine>& lines) {
  const QString from = h.warehouse.trimmed(), to = toShown.trimmed();
  if (from.isEmpty() || to.isEmpty()) throw docs::Refusal{QStringLiteral("请添写完整!"), QStringLiteral("提示")};
  // Moving goods from a warehouse into itself would post nothing but still store a document.
  if (from == to) throw docs::Refusal{QStringLiteral("调出仓与调入仓不能相同！"), QStringLiteral("提示"), true};
  QList<Leg> counted;
  for (const docs::DocumentLine& l : lines)
    if (l.counts()) counted << Leg{from, to, l};
  if (counted.isEmpty()) throw docs::Refusal{QStringLiteral("没有满足条件的记录要保存！"), QString()};
  moveLines(c, counted, true);

  const QString date = Clock::dateText(h.date);
  double total = 0;
  db::RowSet rows;
  for (const Leg& g : counted) {
    const docs::DocumentLine& l = g.line;
    const double quantity = fmt::roundQuantity(l.quantity), price = fmt::roundMoney(l.price);
    const double amount = fmt::roundMoney(quantity * price);
    total += amount;
    rows.add(db::Row{{QStringLiteral("调出仓"), from}, {QStringLiteral("调入仓"), to}} + docs::stockLineFields(l, h, date, amount));
  }
  db::insertRows(c, kTable, rows);
  docs::IndexRow idx = docs::indexRow(h, kTransferKind, kTable, fmt::roundMoney(total));
  idx.name = from;
  idx.salesman = QStringLiteral("");
  docs::writeIndexRow(c, idx);
  WriteLog(c, h.operatorName, kTransferKind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome saveTransfer(db::Connection& c, const docs::DocumentHeader& h, const QString& to,
                               const QList<docs::DocumentLine>& lines, const std::function<bool(const QString&)>& confirm) {
  return docs::saveDocument(c, *docs::typeByPrefix(QStringLiteral("DB")), h, confirm,
                            [&](const docs::DocumentHeader& numbered) { writeTransfer(c, numbered, to, lines); });
}

void eraseTransfer(db::Connection& c, const QString& number, const QString& operatorName) {
  // Locked first, so two workstations deleting one transfer take turns; the second finds nothing to undo.
  if (docs::lockIndexRow(c, number, kTransferKind).rows == 0) throw docs::Refusal{};
  QList<Leg> stored;
  QSqlQuery q = c.select(QStringLiteral("select 调出仓, 调入仓, 货品编码, 品名规格, 加工工序, 数量 from Cdiaobo where 单号 = ? "
                                        "order by ID"),
                         {number});
  while (q.next()) {
    Leg s{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), {}};
    s.line.code = q.value(2).toString().trimmed();
    s.line.name = q.value(3).toString().trimmed();
    s.line.process = q.value(4).toString().trimmed();
    s.line.quantity = q.value(5).toDouble();
    if (s.line.counts()) stored << s;
  }
  if (stored.isEmpty()) throw docs::Refusal{};   // nothing stored under the number: nothing to undo

  // The stock goes back between the warehouses the lines were stored with; a destination that no
  // longer holds the quantity may go below zero.
  moveLines(c, stored, false, true);
  WriteLog(c, operatorName, kTransferKind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from Cdiaobo where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kTransferKind);
}

}  // namespace warehouse
