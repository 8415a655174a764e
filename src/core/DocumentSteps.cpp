/*
 * Builds, locks, writes and undoes the database rows that saving, deleting and returning documents
 * have in common. On a save, counted lines become row fields and the header becomes an index row
 * for writeIndexRow. On a delete, lockIndexRowToErase guards the index row, and storedLines
 * supplies what undoStoredLines reverses in stock and on the source lines. Returns go through
 * markReturnedSources, which uses addToSourceLines for quantities and changeReturnedAmounts for
 * money. Nothing is kept between calls: the state lives in the database under the caller's
 * transaction, and batches travel as one JSON parameter in a fixed sort order.
 */
#include "core/DocumentSteps.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <utility>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"
#include "core/NumberFormat.h"
#include "core/StockPass.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "db/RowWrite.h"

namespace docs {

QList<DocumentLine> countedLines(const QList<DocumentLine>& lines) {
  // Mostly every line counts: then the list is the caller's own, shared rather than copied.
  QList<DocumentLine> counted;
  if (std::all_of(lines.cbegin(), lines.cend(), [](const DocumentLine& l) { return l.counts(); })) {
    counted = lines;
  } else {
    for (const DocumentLine& l : lines)
      if (l.counts()) counted << l;
  }
  // An empty input list also ends here, since all_of is true for it and hands back the empty list.
  // Callers can therefore rely on at least one line.
  if (counted.isEmpty()) throw Refusal{QStringLiteral("没有满足条件的记录要保存！"), QString()};
  return counted;
}

// A count that was not entered becomes a null QVariant, which keeps it distinct from an entered 0.
QVariant storedCount(const std::optional<double>& count) {
  return count ? QVariant(fmt::roundQuantity(*count)) : QVariant();
}

// The fields are appended in a fixed order, with the process between name and category. A given
// `attribute` is stored untrimmed and replaces the line's own; an empty one falls back to the
// line's.
db::Row goodsFields(const DocumentLine& l, WithProcess process, const QString& attribute) {
  db::Row row{{QStringLiteral("货品编码"), l.code.trimmed()}, {QStringLiteral("品名规格"), l.name.trimmed()}};
  if (process == WithProcess::Yes) row << db::Field{QStringLiteral("加工工序"), l.process.trimmed()};
  row << db::Field{QStringLiteral("货品类别"), l.category.trimmed()}
      << db::Field{QStringLiteral("货品属性"), attribute.isEmpty() ? l.attribute.trimmed() : attribute}
      << db::Field{QStringLiteral("单位"), l.unit.trimmed()};
  return row;
}

// The price and quantity are rounded here but `amount` is stored exactly as passed, so the caller
// must round it. The header's number must already be settled, because it is copied into the row.
db::Row stockLineFields(const DocumentLine& l, const DocumentHeader& h, const QString& date, double amount) {
  return goodsFields(l, WithProcess::Yes) + db::Row{{QStringLiteral("成本价格"), fmt::roundMoney(l.price)},
                                                    {QStringLiteral("件数"), storedCount(l.count)},
                                                    {QStringLiteral("数量"), fmt::roundQuantity(l.quantity)},
                                                    {QStringLiteral("金额"), amount},
                                                    {QStringLiteral("日期"), date},
                                                    {QStringLiteral("单号"), h.number},
                                                    {QStringLiteral("备注"), l.remark.trimmed()},
                                                    {QStringLiteral("danwei"), h.unit.trimmed()}};
}

// The amount stays unrounded in the struct, since writeIndexRow rounds it. The optional columns
// stay unset and are thus left out of the insert.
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

IndexRow settledLaterIndexRow(const DocumentHeader& h, const QString& kind, const QString& lineTable, double amount) {
  IndexRow r = indexRow(h, kind, lineTable, amount);
  r.warehouse = h.warehouse.trimmed();
  // The text has to be exactly "0": lockIndexRow compares text, so "0.00" here would make a fresh
  // document look settled.
  r.paid = r.returned = QStringLiteral("0");
  // Rounded before formatting, so the unpaid text starts from the same cents that writeIndexRow
  // stores as the amount.
  r.unpaid = fmt::moneyShown(fmt::roundMoney(amount));
  return r;
}

// The number's own lock is taken before the row is read, so it is requested even when no index row
// exists.
IndexState lockIndexRow(db::Connection& c, const QString& number, const QString& kind) {
  lockNumber(c, number);
  QSqlQuery q = c.select(QStringLiteral("select 已付金额, 已退金额 from SearchDG where 单号 = ? and 业务类型 = ?") +
                             db::dialect::forUpdate(c),
                         {number, kind});
  IndexState s;
  while (q.next()) {
    ++s.rows;
    // Compared as text, not as a number: "0.00" counts as returned, and so does a null, which
    // reads as an empty string. changeReturnedAmounts relies on this to keep a source marked while
    // another return stands.
    const bool returned = q.value(1).toString() != QLatin1String("0");
    s.returned = s.returned || returned;
    // Returned implies settled, so a caller that only asks whether the document may be touched can
    // look at `settled` alone.
    s.settled = s.settled || returned || q.value(0).toString() != QLatin1String("0");
  }
  return s;
}

IndexState lockIndexRowToErase(db::Connection& c, const QString& number, const QString& kind) {
  const IndexState s = lockIndexRow(c, number, kind);
  if (s.rows > 0) return s;
  // With no index row, the line table decides which message is given. A kind missing from the type
  // list has no table to ask, so it is reported as a document that no longer exists.
  const DocumentType* type = typeByKind(kind);
  // The line table comes from the fixed list of document types, never from input.
  const bool hasLines =
      type && c.scalar(QStringLiteral("select count(*) from %1 where 单号 = ?").arg(type->lineTable), {number}).toInt() > 0;
  throw Refusal{hasLines ? QStringLiteral("单据索引中没有") + number + QStringLiteral("，不能删除！")
                         : QStringLiteral("单据") + number + QStringLiteral("已不存在，可能已被其他用户删除！"),
                QStringLiteral("不能删除")};
}

void writeIndexRow(db::Connection& c, const IndexRow& r) {
  db::Row row{{QStringLiteral("日期"), r.date},     {QStringLiteral("业务类型"), r.kind},
              {QStringLiteral("单号"), r.number},   {QStringLiteral("名称"), r.name},
              {QStringLiteral("金额"), fmt::roundMoney(r.amount)},
              {QStringLiteral("备注"), r.remark},   {QStringLiteral("表"), r.table},
              {QStringLiteral("业务员"), r.salesman}, {QStringLiteral("执行完毕"), r.done}};
  // The list holds pointers into `r`, which outlives it. An unset optional leaves its column out
  // of the insert, while one set to a null QString is written as empty text.
  const QList<QPair<QString, const std::optional<QString>*>> optional{
      {QStringLiteral("仓库"), &r.warehouse}, {QStringLiteral("已付金额"), &r.paid},   {QStringLiteral("已退金额"), &r.returned},
      {QStringLiteral("未付款"), &r.unpaid},  {QStringLiteral("合同号"), &r.contract}, {QStringLiteral("收款期限"), &r.deadline}};
  for (const auto& [column, value] : optional)
    if (value->has_value()) row << db::Field{column, value->value().isNull() ? QStringLiteral("") : value->value()};
  try {
    db::insertRow(c, QStringLiteral("SearchDG"), row);
  } catch (const db::DbError& e) {
    // The unique index on 单号 is the only one of the table: another workstation took the number.
    if (e.isUniqueViolation()) throw NumberTaken{r.number};
    throw;
  }
}

// Both number and kind must match, so a row with the same number under another kind stays.
void eraseIndexRow(db::Connection& c, const QString& number, const QString& kind) {
  c.execute(QStringLiteral("delete from SearchDG where 单号 = ? and 业务类型 = ?"), {number, kind});
}

void addToSourceLines(db::Connection& c, const SourceColumn& s, QList<SourceAdd> adds) {
  using db::dialect::JsonColumn;
  using db::dialect::JsonType;
  // Per source line (number and goods code, trailing blanks ignored) the sum of what the lines add,
  // each add rounded as stored; in byte order of the texts, as every workstation sorts them.
  const auto rtrimmed = [](QString t) {
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t;
  };
  QMap<std::pair<QByteArray, QByteArray>, std::pair<std::pair<QString, QString>, double>> sums;
  for (const SourceAdd& a : adds) {
    // Only trailing blanks are dropped, to agree with rtrim in the SQL below; leading blanks
    // remain part of the key.
    const QString number = rtrimmed(a.number), code = rtrimmed(a.code);
    // Entries for the same line must merge into one row, because an update joined to two rows for
    // one target applies only one of them. A new entry starts at 0.
    auto& sum = sums[{number.toUtf8(), code.toUtf8()}];
    sum.first = {number, code};
    // Rounding comes before summing: two adds of 1.00004 give 1.0000 + 1.0000 = 2.0000, while
    // rounding their sum 2.00008 would give 2.0001.
    sum.second += fmt::roundQuantity(a.quantity);
  }
  if (sums.isEmpty()) return;
  QList<QVariantList> rows;
  // The running number `k` carries the map's byte order into SQL, where the locking read sorts by
  // it. The sum is rounded again to drop what floating-point addition leaves behind.
  for (const auto& [key, sum] : sums.asKeyValueRange())
    rows << QVariantList{int(rows.size()), sum.first.first, sum.first.second, fmt::roundQuantity(sum.second)};
  const QList<JsonColumn> columns{{QStringLiteral("k"), JsonType::Integer},
                                  {QStringLiteral("n"), JsonType::Text},
                                  {QStringLiteral("c"), JsonType::Text},
                                  {QStringLiteral("q"), JsonType::Number}};
  // Table and column come from the calling document's fixed settings, never from input.
  const QString firstLines = QStringLiteral("(select d.k, d.q, (select min(s.ID) from %1 s where rtrim(s.单号) = d.n and "
                                            "rtrim(s.%3) = d.c) as id from %2) as x")
                                 .arg(s.table, db::dialect::jsonRows(c, columns), s.code);
  const QVariant json = db::dialect::jsonArray(c, columns, rows);
  // The lines are locked in the order of their keys first: an update locks them in whatever order
  // its plan reads them.
  if (c.isPostgres())
    c.select(QStringLiteral("select t.ID from %1 t join %2 on t.ID = x.id order by x.k for update of t").arg(s.table, firstLines),
             {json});
  // Where no source line matches, x.id is null and the comparison drops that row without an error.
  // A null quantity counts as 0, so adding 3.5 to it stores 3.5.
  c.execute(QStringLiteral("update %1 set %2 = coalesce(%2, 0) + x.q from %3 where %1.ID = x.id").arg(s.table, s.column, firstLines),
            {json});
}

// A table without a source or process column selects '' in its place, so the result positions stay
// the same: 3 is the source and 6 the process. The source number is not trimmed here; users of it
// trim as they need.
QList<StoredLine> storedLines(db::Connection& c, const StoredColumns& s, const QString& number) {
  QList<StoredLine> out;
  // Table and columns come from the calling document's fixed settings, never from input.
  QSqlQuery q = c.select(QStringLiteral("select %2, 货品编码, 品名规格, %3, 数量, 金额, %4 from %1 where 单号 = ? order by ID")
                             .arg(s.table, s.warehouse, s.source.isEmpty() ? QStringLiteral("''") : s.source,
                                  s.process.isEmpty() ? QStringLiteral("''") : s.process),
                         {number});
  while (q.next())
    out << StoredLine{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                      q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toString().trimmed()};
  if (out.isEmpty())
    throw Refusal{QStringLiteral("单据") + number + QStringLiteral("没有货品明细，不能删除！"), QStringLiteral("不能删除")};
  return out;
}

void undoStoredLines(db::Connection& c, const QList<StoredLine>& lines, int stockSign, const SourceColumn* source) {
  // A short stock may go negative. The posting refuses a missing goods or warehouse row, and the
  // caller's transaction then undoes the lines already posted, so nothing needs checking ahead.
  QList<stock::Move> moves;
  // Stock moves need a goods code, while the source lines further down need a name and a source
  // number, so a line can take part in one and not the other.
  for (const StoredLine& l : lines)
    if (!l.code.isEmpty()) moves << stock::Move{l.code, l.quantity, l.warehouse, l.process};
  stock::postLines(c, moves, stockSign);
  if (!source) return;
  // The quantity is negated whatever `stockSign` is: a line that added 5 to its source on saving
  // now adds -5, whether its goods go into stock or out of it.
  QList<SourceAdd> given;
  for (const StoredLine& l : lines)
    if (!l.name.isEmpty() && !l.source.trimmed().isEmpty()) given << SourceAdd{l.source, l.code, -l.quantity};
  addToSourceLines(c, *source, given);
}

namespace {
// UTF-8 bytes give the same order on each workstation, independent of locale. Both ends are
// trimmed, so numbers differing only in outer blanks share a key.
QByteArray sortKey(const QString& text) { return text.trimmed().toUtf8(); }

using db::dialect::JsonColumn;
using db::dialect::JsonType;
const QList<JsonColumn>& numberColumns() {
  static const QList<JsonColumn> columns{{QStringLiteral("n"), JsonType::Text}};
  return columns;
}
QList<QVariantList> numberRows(const QStringList& numbers) {
  QList<QVariantList> rows;
  for (const QString& n : numbers) rows << QVariantList{n};
  return rows;
}

// The source index rows of these numbers (trimmed, in byte order) with their returned and unpaid
// amounts, locked (on PostgreSQL) in that order, by one read.
QSqlQuery lockedIndexRows(db::Connection& c, const QStringList& numbers) {
  return c.select(QStringLiteral("select 单号, 已退金额, 未付款 from SearchDG where 单号 in (select d.n from %1) order by 单号")
                          .arg(db::dialect::jsonRows(c, numberColumns())) +
                      db::dialect::forUpdate(c),
                  {db::dialect::jsonArray(c, numberColumns(), numberRows(numbers))});
}

// The distinct source numbers of the lines, trimmed, in byte order as every workstation sorts them.
QStringList sourceNumbers(const QList<ReturnedLine>& lines) {
  // Keying the map by bytes both sorts the numbers and removes duplicates, so several lines from
  // one source ask for its row once.
  QMap<QByteArray, QString> numbers;
  for (const ReturnedLine& l : lines)
    if (!l.source.trimmed().isEmpty()) numbers.insert(sortKey(l.source), l.source.trimmed());
  return numbers.values();
}
}  // namespace

void lockReturnSources(db::Connection& c, const QList<ReturnedLine>& lines) {
  const QStringList numbers = sourceNumbers(lines);
  if (numbers.isEmpty()) return;
  lockedIndexRows(c, numbers);   // the rows are locked as the read is run
}

namespace {
// The (number, code) pairs, both trimmed, that have a line in the source line table, by one read.
QSet<std::pair<QString, QString>> presentSourceLines(db::Connection& c, const QString& table,
                                                    const QList<std::pair<QString, QString>>& keys) {
  // The query returns the texts that were sent in, not the stored ones, so the caller can look up
  // its own trimmed pairs even where the table keeps trailing blanks.
  QSet<std::pair<QString, QString>> present;
  if (keys.isEmpty()) return present;
  const QList<JsonColumn> columns{{QStringLiteral("n"), JsonType::Text}, {QStringLiteral("c"), JsonType::Text}};
  QList<QVariantList> rows;
  for (const auto& [number, code] : keys) rows << QVariantList{number, code};
  // The table comes from the return type's fixed settings, never from input.
  QSqlQuery q = c.select(QStringLiteral("select d.n, d.c from %1 where exists (select 1 from %2 s where rtrim(s.单号) = d.n and "
                                        "rtrim(s.货品编码) = d.c)")
                             .arg(db::dialect::jsonRows(c, columns), table),
                         {db::dialect::jsonArray(c, columns, rows)});
  while (q.next()) present.insert({q.value(0).toString(), q.value(1).toString()});
  return present;
}
}  // namespace

// Works in three stages: choose the lines that mark something and group them by source table, add
// their quantities to the source lines, then change the index amounts of the sources that had a
// matching line. `sourceOf` is asked again in the last stage, so it must answer the same for a
// number throughout the call.
void markReturnedSources(db::Connection& c, QList<ReturnedLine> lines, int sign, const ReturnSourceOf& sourceOf,
                         const std::function<QSet<QString>(const QStringList& numbers)>& othersStand) {
  const auto key = [](const ReturnedLine& l) { return std::make_pair(sortKey(l.source), sortKey(l.code)); };
  std::stable_sort(lines.begin(), lines.end(), [&](const ReturnedLine& a, const ReturnedLine& b) { return key(a) < key(b); });
  // The lines that mark, per source table; a source has one table.
  QMap<QString, QList<ReturnedLine>> byTable;
  for (ReturnedLine l : lines) {
    l.source = l.source.trimmed();
    l.code = l.code.trimmed();
    // The test uses the rounded quantity: 0.00004 rounds to 0, so such a line leaves its source's
    // amount alone too.
    if (l.source.isEmpty() || fmt::roundQuantity(l.quantity) == 0) continue;
    const ReturnSource s = sourceOf(l.source);
    if (!s.table.isEmpty()) byTable[s.table] << l;
  }
  // Summing whole cents keeps many small amounts exact, and the byte key gives one entry per
  // source.
  QMap<QByteArray, QPair<QString, qint64>> amounts;   // per source: its number and the cents it marks
  // The map visits the tables in name order, so returns that touch several tables also lock their
  // lines table by table in one order.
  for (const auto& [table, marking] : byTable.asKeyValueRange()) {
    // A line whose source line is gone marks nothing, not even its source's amounts.
    QList<std::pair<QString, QString>> keys;
    for (const ReturnedLine& l : marking) keys << std::pair{l.source, l.code};
    const auto present = presentSourceLines(c, table, keys);
    QList<SourceAdd> adds;
    for (const ReturnedLine& l : marking) {
      if (!present.contains({l.source, l.code})) continue;
      // The sign is applied to the quantity here but not to the amount below, because
      // changeReturnedAmounts applies it there; doing both would cancel a taking back.
      adds << SourceAdd{l.source, l.code, sign * l.quantity};
      auto& a = amounts[sortKey(l.source)];
      a.first = l.source;
      a.second += fmt::toCents(l.amount);
    }
    addToSourceLines(c, {table, QStringLiteral("退货数量")}, adds);
  }
  if (amounts.isEmpty()) return;
  QList<ReturnedAmount> changes;
  QStringList numbers;
  for (const auto& [number, cents] : amounts) numbers << number;
  // Asked only when taking back and when a callback was given; otherwise no source counts as
  // having another return.
  const QSet<QString> standing = sign < 0 && othersStand ? othersStand(numbers) : QSet<QString>();
  for (const auto& [number, cents] : amounts)
    changes << ReturnedAmount{number, fmt::fromCents(cents), sourceOf(number).lowersUnpaid, standing.contains(number)};
  changeReturnedAmounts(c, sign, changes);
}

void changeReturnedAmounts(db::Connection& c, int sign, const QList<ReturnedAmount>& changes) {
  // Holds pointers into `changes`, which must stay unaltered during the call. Each number may
  // appear only once: a second entry would replace the first and its amount would be lost.
  QHash<QString, const ReturnedAmount*> byNumber;
  QStringList numbers;
  for (const ReturnedAmount& a : changes) {
    byNumber.insert(a.number, &a);
    numbers << a.number;
  }
  if (numbers.isEmpty()) return;
  const QList<JsonColumn> columns{{QStringLiteral("n"), JsonType::Text},
                                  {QStringLiteral("r"), JsonType::Text},
                                  {QStringLiteral("u"), JsonType::Text}};
  QList<QVariantList> rows;
  QSqlQuery q = lockedIndexRows(c, numbers);
  while (q.next()) {
    const ReturnedAmount* a = byNumber.value(q.value(0).toString());
    if (!a) continue;
    // A signed change in cents. Taking back 100.00 gives -10000: a returned 300.00 becomes 200.00,
    // and an unpaid 700.00 becomes 700.00 + 100.00 = 800.00.
    const qint64 change = sign * fmt::toCents(a->amount);
    const double returned = fmt::fromCents(fmt::toCents(fmt::moneyValue(q.value(1).toString())) + change);
    const qint64 left = fmt::toCents(returned);
    // The format carries meaning: lockIndexRow takes only the text "0" as nothing returned. A save
    // therefore uses the money format, and a delete that reaches zero uses it too while another
    // return stands.
    const QString returnedText =
        sign > 0 || (left == 0 && a->othersStand) ? fmt::moneyShown(returned) : fmt::plainText(returned);
    // A null travels through the JSON to coalesce in the update, which then keeps the stored
    // unpaid amount.
    const QVariant unpaid = a->lowersUnpaid
                                ? QVariant(fmt::moneyShown(fmt::fromCents(fmt::toCents(fmt::moneyValue(q.value(2).toString())) - change)))
                                : QVariant();
    rows << QVariantList{a->number, returnedText, unpaid};
  }
  // None of the numbers has an index row, so there is nothing to update.
  if (rows.isEmpty()) return;
  c.execute(QStringLiteral("update SearchDG set 已退金额 = x.r, 未付款 = coalesce(x.u, SearchDG.未付款) from %1 where SearchDG.单号 = x.n")
                .arg(db::dialect::jsonRows(c, columns, QStringLiteral("x"))),
            {db::dialect::jsonArray(c, columns, rows)});
}

}  // namespace docs
