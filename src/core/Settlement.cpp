/*
 * Checks, stores, reverses and reloads settlements, with one code path for both sides because the
 * SettlementKind supplies the tables, columns and texts. A save runs the checks, then hands the
 * write to docs::saveHeader; writing inserts the rows, adjusts the paid and open texts of each
 * settled document in SearchDG, and finishes with the index row, ledger posting and log. Deleting
 * undoes those balances from the stored rows before removing them. Both must run inside the
 * caller's transaction, since a partial run would leave balances, rows and ledger disagreeing.
 */
#include "core/Settlement.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/DocumentSteps.h"
#include "core/Ledger.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"
#include "platform/Dialect.h"

// Table and column names below come from the settlement kind, fixed in code; values are bound.

namespace settle {

namespace {
const QString kTip = QStringLiteral("提示");

// Amount texts become whole cents before they are compared or added, so the equality test in check
// and the balance arithmetic are exact.
qint64 cents(const QString& text) { return fmt::toCents(fmt::moneyValue(text)); }

// The kind's prefix must be one that docs::typeByPrefix knows, because the result is dereferenced.
const docs::DocumentType& typeOf(const SettlementKind& k) {
  const docs::DocumentType* t = docs::typeByPrefix(k.prefix);
  Q_ASSERT(t);
  return *t;
}

// The settled document's paid and open texts, read and locked (on PostgreSQL) inside the caller's
// transaction; nullopt when the index holds no such document.
std::optional<std::pair<QString, QString>> lockSettled(db::Connection& c, const QString& number) {
  QSqlQuery q = c.select(QStringLiteral("select 已付金额, 未付款 from SearchDG where 单号 = ?") + db::dialect::forUpdate(c),
                         {number});
  if (!q.next()) return std::nullopt;
  return std::make_pair(q.value(0).toString(), q.value(1).toString());
}

void rewriteSettled(db::Connection& c, const QString& number, const QString& paid, const QString& open) {
  db::updateRow(c, QStringLiteral("SearchDG"), {{QStringLiteral("单号"), number}}, {{QStringLiteral("已付金额"), paid}, {QStringLiteral("未付款"), open}});
}

// A column absent from the result and a column holding null both read as empty text, so load needs
// no special case for rows that were written without some columns.
QString text(const QSqlQuery& q, const QSqlRecord& rec, const QString& column) {
  const int i = rec.indexOf(column);
  return i < 0 || q.isNull(i) ? QString() : q.value(i).toString();
}
}  // namespace

bool Line::pays() const { return cents(now) != 0; }

Totals totals(const QList<Line>& lines) {
  Totals t;
  for (const Line& l : lines) {
    // Rows with a blank date are no lines and stay out of the sums; a total row counted here would
    // double them.
    if (!l.isLine()) continue;
    t.total += cents(l.total);
    t.paid += cents(l.paid);
    t.returned += cents(l.returned);
    t.open += cents(l.open);
    t.now += cents(l.now);
  }
  return t;
}

QString amountNotNumber() { return QStringLiteral("付款金额应为数字！"); }

// The order of the tests decides which message the operator sees when several things are wrong.
std::optional<docs::Refusal> check(const SettlementKind& k, const Header& h, const QList<Line>& lines) {
  if (!fmt::isAmount(h.amount)) return docs::Refusal{amountNotNumber(), QStringLiteral("保存")};
  // Only the two types are saved; anything else (an empty box after an advance) is refused.
  if (h.type != k.settleType && h.type != k.advanceType) return docs::Refusal{k.typeEmpty, kTip};
  const qint64 amount = cents(h.amount);
  // Lines paying 60.00 and 40.00 need an amount of 100.00: 6000 + 4000 = 10000 cents. An advance
  // skips this test, as its amount belongs to no lines.
  if (h.type == k.settleType && totals(lines).now != amount) return docs::Refusal{k.totalDiffers, kTip};
  if (h.partner.trimmed().isEmpty()) return docs::Refusal{k.partnerEmpty, kTip};
  // Still needed after the sum test: a settlement with no paying lines and an amount of 0 passes
  // that one, as 0 equals 0.
  if (amount == 0) return docs::Refusal{QStringLiteral("付款金额不能为0！"), kTip};
  return std::nullopt;
}

void write(db::Connection& c, const SettlementKind& k, const Header& h, const QList<Line>& lines) {
  const QString date = Clock::dateText(h.date);
  const bool settles = h.type == k.settleType;
  const QString amount = k.trimAmounts ? h.amount.trimmed() : h.amount;
  const QString discount = k.trimAmounts ? h.discount.trimmed() : h.discount;
  if (settles) {
    // Table and column names come from the settlement kind, fixed in code.
    for (const Line& l : lines) {
      if (!l.isLine() || !l.pays()) continue;
      // Each row repeats the header values next to its own line, which lets load take the header
      // from the first row alone.
      db::insertRow(c, k.lineTable,
                    {{QStringLiteral("单号"), h.number},
                     {QStringLiteral("日期"), date},
                     {k.partnerColumn, h.partner},
                     {k.amountColumn, amount},
                     {QStringLiteral("折扣金额"), discount},
                     {k.typeColumn, h.type},
                     {k.sourceColumn, l.source.trimmed()},
                     {k.dateColumn, l.date.trimmed()},
                     {k.totalColumn, l.total.trimmed()},
                     {k.paidColumn, l.paid.trimmed()},
                     {k.returnedColumn, l.returned.trimmed()},
                     {k.openColumn, l.open.trimmed()},
                     {k.nowColumn, l.now.trimmed()},
                     {QStringLiteral("备注"), h.remark}});
    }
    for (const Line& l : lines) {
      if (!l.isLine() || !l.pays()) continue;
      const QString source = l.source.trimmed();
      // The stored amounts, read under lock: a payment of the same document saved elsewhere since
      // it was chosen counts too. A document no longer in the index is passed over.
      const auto stored = lockSettled(c, source);
      if (!stored) continue;
      const qint64 now = cents(l.now);
      // With 20.00 paid and 80.00 open stored, paying 30.00 now gives 50.00 and 50.00. The texts
      // are read again for each line, so two lines naming the same document add up instead of the
      // second overwriting the first.
      rewriteSettled(c, source, fmt::moneyShown(fmt::fromCents(cents(stored->first) + now)),
                     fmt::moneyShown(fmt::fromCents(cents(stored->second) - now)));
    }
  } else {
    // An advance is a single row without line columns or discount. Its type differs from
    // settleType, so erase finds no document to give money back to.
    db::insertRow(c, k.lineTable,
                  {{QStringLiteral("单号"), h.number},
                   {QStringLiteral("日期"), date},
                   {k.partnerColumn, h.partner},
                   {k.amountColumn, amount},
                   {k.typeColumn, h.type},
                   {QStringLiteral("备注"), h.remark}});
  }

  const docs::DocumentType& type = typeOf(k);
  docs::IndexRow own;
  own.date = date;
  own.kind = type.kind;
  own.number = h.number.trimmed();
  own.name = h.partner.trimmed();
  own.amount = fmt::moneyValue(h.amount);
  // Qt binds a null QString as SQL NULL, so a null remark is replaced by an empty text.
  own.remark = h.remark.isNull() ? QStringLiteral("") : h.remark;
  own.table = settles ? k.settledIndexTable : k.advanceIndexTable;
  docs::writeIndexRow(c, own);

  // The amount goes into either the settled or the advance field, chosen by type; the kind's
  // ledger pointer must be set, as it is dereferenced below.
  ledger::Posting p{h.partner, date, h.number, type.kind};
  if (settles)
    p.settled = fmt::moneyValue(h.amount);
  else
    p.advance = fmt::plainValue(h.amount);
  ledger::post(c, *k.ledger, p);
  WriteLog(c, h.operatorName, type.kind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome save(db::Connection& c, const SettlementKind& k, const Header& h, const QList<Line>& lines,
                       const std::function<bool(const QString&)>& confirmRenumber) {
  // A refusal returns here, before anything is written.
  if (const auto refusal = check(k, h, lines))
    return {docs::SaveOutcome::Refused, h.number, refusal->message, refusal->title, true};
  // The callback writes the header it is handed, not `h`, since the number may have changed on the
  // way; rows, index, posting and log then all carry the same one.
  return docs::saveHeader(c, typeOf(k), h, h.number, confirmRenumber,
                          [&](const Header& numbered) { write(c, k, numbered, lines); });
}

void erase(db::Connection& c, const SettlementKind& k, const QString& number, const QString& operatorName) {
  const QString n = number.trimmed();
  struct Given {
    QString source;
    qint64 now;
  };
  // Collected before anything changes: the amounts to give back exist only in the rows deleted
  // further down, and the block ends the query before the updates start.
  QList<Given> given;
  {
    QSqlQuery q = c.select(QStringLiteral("select %1, %2, %3, %4 from %5 where 单号 = ? order by ID")
                               .arg(k.typeColumn, k.sourceColumn, k.dateColumn, k.nowColumn, k.lineTable),
                           {n});
    while (q.next()) {
      // What was stored decides: a settlement row that paid something, for a dated document.
      if (q.value(0).toString().trimmed() != k.settleType || q.value(2).toString().trimmed().isEmpty()) continue;
      const qint64 now = cents(q.value(3).toString());
      if (now != 0) given << Given{q.value(1).toString().trimmed(), now};
    }
  }
  for (const Given& g : given) {
    const auto stored = lockSettled(c, g.source);
    // A document no longer in the index has no balance to correct; the rest of the deletion goes
    // on.
    if (!stored) continue;
    // The reverse of write: 50.00 paid and 50.00 open, with 30.00 given back, become 20.00 and
    // 80.00. Working from the current texts, not from those saved in the line, keeps payments that
    // other settlements made since.
    rewriteSettled(c, g.source, fmt::plainText(fmt::fromCents(cents(stored->first) - g.now)),
                   fmt::moneyShown(fmt::fromCents(cents(stored->second) + g.now)));
  }
  const docs::DocumentType& type = typeOf(k);
  c.execute(QStringLiteral("delete from %1 where 单号 = ?").arg(k.lineTable), {n});
  docs::eraseIndexRow(c, n, type.kind);
  ledger::erasePostings(c, *k.ledger, n);
  WriteLog(c, operatorName, type.kind, QStringLiteral("删除"), number);
}

// A number without rows gives an empty Stored: no lines and an invalid date.
Stored load(db::Connection& c, const SettlementKind& k, const QString& number) {
  Stored s;
  QSqlQuery q = c.select(QStringLiteral("select * from %1 where 单号 = ? order by ID").arg(k.lineTable), {number});
  const QSqlRecord rec = q.record();
  bool first = true;
  while (q.next()) {
    auto get = [&](const QString& column) { return text(q, rec, column); };
    if (first) {
      // A column stored without a value shows as empty text.
      s.header.date = QDate::fromString(get(QStringLiteral("日期")).trimmed(), QStringLiteral("yyyy/MM/dd"));
      s.header.number = get(QStringLiteral("单号")).trimmed();
      s.header.partner = get(k.partnerColumn);
      s.header.amount = get(k.amountColumn);
      s.header.discount = get(QStringLiteral("折扣金额"));
      s.header.remark = get(QStringLiteral("备注")).trimmed();
      s.header.type = get(k.typeColumn).trimmed();
      first = false;
    }
    // The row of an advance also adds a Line, but its date is blank, so isLine() is false and
    // totals passes over it.
    s.lines << Line{get(k.sourceColumn).trimmed(),   get(k.dateColumn).trimmed(), get(k.totalColumn).trimmed(),
                    get(k.paidColumn).trimmed(),     get(k.returnedColumn).trimmed(), get(k.openColumn).trimmed(),
                    get(k.nowColumn).trimmed()};
  }
  return s;
}

}  // namespace settle
