#include "core/ReturnDocument.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"
#include "core/Ledger.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "core/StockPass.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"
#include "platform/Dialect.h"

namespace docs {

namespace {
QList<ReturnedLine> marks(const QList<DocumentLine>& lines) {
  QList<ReturnedLine> out;
  for (const DocumentLine& l : lines) out << ReturnedLine{l.source, l.code.trimmed(), l.quantity, l.amount};
  return out;
}

const DocumentType& typeOf(const ReturnDocument& d) { return *typeByPrefix(d.prefix); }

// A line copied from an earlier document returns at most what is left of its goods on that document
// (the quantity less what was returned before, less what earlier lines of this return take).
// The sources' index rows are locked already, so no other return can take the same rest meanwhile.
void refuseReturnsBeyondSource(db::Connection& c, const ReturnDocument& d, const QList<DocumentLine>& lines) {
  using db::dialect::JsonColumn;
  using db::dialect::JsonType;
  struct Held {
    double quantity = 0, returned = 0;
  };
  // What each source document holds of each goods, by one read per source table.
  QMap<QString, QList<QVariantList>> keysByTable;
  QSet<QPair<QString, QString>> asked;
  for (const DocumentLine& l : lines) {
    const QString number = l.source.trimmed(), code = l.code.trimmed();
    if (!l.counts() || number.isEmpty() || fmt::roundQuantity(l.quantity) == 0) continue;
    const ReturnSource s = d.sourceOf(number);
    if (s.table.isEmpty() || asked.contains({number, code})) continue;
    asked.insert({number, code});
    keysByTable[s.table] << QVariantList{number, code};
  }
  const QList<JsonColumn> columns{{QStringLiteral("n"), JsonType::Text}, {QStringLiteral("c"), JsonType::Text}};
  QHash<QPair<QString, QString>, Held> held;
  for (const auto& [table, keys] : keysByTable.asKeyValueRange()) {
    // The table comes from the return type's fixed settings, never from input.
    QSqlQuery q = c.select(QStringLiteral("select d.n, d.c, sum(coalesce(s.数量, 0)), sum(coalesce(s.退货数量, 0)) from %1 join %2 s "
                                          "on rtrim(s.单号) = d.n and rtrim(s.货品编码) = d.c group by d.n, d.c")
                               .arg(db::dialect::jsonRows(c, columns), table),
                           {db::dialect::jsonArray(c, columns, keys)});
    while (q.next()) held.insert({q.value(0).toString(), q.value(1).toString()}, {q.value(2).toDouble(), q.value(3).toDouble()});
  }
  QMap<QPair<QString, QString>, double> taken;   // per source number and goods code
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const DocumentLine& l = lines[i];
    const QString number = l.source.trimmed(), code = l.code.trimmed();
    if (!l.counts() || number.isEmpty() || fmt::roundQuantity(l.quantity) == 0) continue;
    // Returns are marked on the first line of the goods, but the chooser offers every line of it:
    // what is left is the document's whole quantity of the goods less all that was returned.
    const auto h = held.constFind({number, code});
    if (h == held.cend()) continue;
    double& sum = taken[{number, code}];
    sum += l.quantity;
    const double left = fmt::roundQuantity(h->quantity - h->returned);
    if (fmt::roundQuantity(sum) > left + 1e-9)
      throw Refusal{QStringLiteral("第%1行 %2 %3：退货数量 %4 大于单据 %5 上可退的数量 %6，不能保存！")
                        .arg(i + 1)
                        .arg(code, l.name.trimmed(), fmt::plainText(fmt::roundQuantity(l.quantity)), number,
                             fmt::plainText(fmt::roundQuantity(std::max(0.0, left - (sum - l.quantity))))),
                    QStringLiteral("保存"), true};
  }
}
}  // namespace

void writeReturn(db::Connection& c, const ReturnDocument& d, const DocumentHeader& h, const QList<DocumentLine>& lines) {
  const DocumentType& type = typeOf(d);
  const QList<DocumentLine> counted = countedLines(lines);
  for (const DocumentLine& l : counted)
    if (!l.quantityIsNumber) throw Refusal{QStringLiteral("数量不是数字！"), QStringLiteral("提示"), true};
  // The sources' index rows first, so a return and a delete of its source never wait in a circle.
  lockReturnSources(c, marks(counted));
  refuseReturnsBeyondSource(c, d, lines);
  QList<stock::Move> moves;
  for (const DocumentLine& l : counted) moves << stock::Move{l.code.trimmed(), l.quantity, h.warehouse.trimmed(), {}};
  stock::postLines(c, moves, d.stockSign);

  const QString date = Clock::dateText(h.date);
  // Table and column names come from the return type's fixed settings, never from input.
  db::RowSet rows;
  qint64 cents = 0;
  for (const DocumentLine& l : counted) {
    cents += fmt::toCents(l.amount);
    rows.add(db::Row{{QStringLiteral("单号"), h.number},
                     {QStringLiteral("日期"), date},
                     {d.partnerColumn, h.partner},
                     {d.warehouseColumn, h.warehouse},
                     {QStringLiteral("业务员"), h.salesman}} + goodsFields(l, WithProcess::No, d.attribute) +
             db::Row{{QStringLiteral("danwei"), h.unit},
                     {d.priceColumn, fmt::roundMoney(l.price)},
                     {QStringLiteral("件数"), storedCount(l.count)},
                     {QStringLiteral("数量"), fmt::roundQuantity(l.quantity)},
                     {QStringLiteral("金额"), fmt::roundMoney(l.amount)},
                     {QStringLiteral("备注"), l.remark.trimmed()},
                     {d.sourceColumn, l.source.trimmed()}});
  }
  db::insertRows(c, type.lineTable, rows);
  markReturnedSources(c, marks(counted), +1, d.sourceOf);

  const double total = fmt::fromCents(cents);
  IndexRow idx = indexRow(h, type.kind, type.lineTable, total);
  idx.warehouse = h.warehouse.trimmed();
  writeIndexRow(c, idx);
  ledger::Posting p{h.partner, date, h.number, type.kind};
  p.due = -total;
  ledger::post(c, *d.ledger, p);
  WriteLog(c, h.operatorName, type.kind, QStringLiteral("保存"), h.number);
}

SaveOutcome saveReturn(db::Connection& c, const ReturnDocument& d, const DocumentHeader& h, const QString& number,
                       const QList<DocumentLine>& lines, const std::function<bool(const QString&)>& confirm) {
  return saveHeader(c, typeOf(d), h, number, confirm,
                    [&](const DocumentHeader& numbered) { writeReturn(c, d, numbered, lines); });
}

void eraseReturn(db::Connection& c, const ReturnDocument& d, const QString& number, const QString& operatorName) {
  const DocumentType& type = typeOf(d);
  lockIndexRowToErase(c, number, type.kind);
  const QList<StoredLine> lines = storedLines(c, {type.lineTable, d.warehouseColumn, d.sourceColumn}, number);
  QList<ReturnedLine> returned;
  for (const StoredLine& l : lines) returned << ReturnedLine{l.source, l.code, l.quantity, l.amount};
  lockReturnSources(c, returned);
  // The goods go back the other way, through the warehouse they were stored with.
  undoStoredLines(c, lines, -d.stockSign, nullptr);
  // A return of nothing still standing against the source keeps it from being deleted.
  markReturnedSources(c, returned, -1, d.sourceOf, [&](const QStringList& sources) {
    using db::dialect::JsonColumn;
    const QList<JsonColumn> columns{{QStringLiteral("n"), db::dialect::JsonType::Text}};
    QList<QVariantList> rows;
    for (const QString& s : sources) rows << QVariantList{s};
    QSqlQuery q = c.select(QStringLiteral("select d.n from %1 where exists (select 1 from %2 r where r.%3 = d.n and r.单号 <> ?)")
                               .arg(db::dialect::jsonRows(c, columns), type.lineTable, d.sourceColumn),
                           {db::dialect::jsonArray(c, columns, rows), number});
    QSet<QString> standing;
    while (q.next()) standing.insert(q.value(0).toString());
    return standing;
  });
  WriteLog(c, operatorName, type.kind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from %1 where 单号 = ?").arg(type.lineTable), {number});
  eraseIndexRow(c, number, type.kind);
  ledger::erasePostings(c, *d.ledger, number);
}

}  // namespace docs
