/*
 * Writes a partner ledger's postings and works out from them what a partner owes. Balances and
 * period figures are summed in the database at every call, so erasing a document's postings
 * corrects them with no running total to adjust. Table and column names from the LedgerKind go
 * into the SQL text, while values are bound. Dates are compared as text, which follows the
 * calendar only while they are stored as yyyy/mm/dd.
 */
#include "core/Ledger.h"

#include <QSqlQuery>
#include <QVariantList>

#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "db/RowWrite.h"
#include "platform/Connection.h"

namespace ledger {

QString totalName() { return QStringLiteral(" 合\u3000计 "); }

// Scans an optional sign, digits and one point, then converts only that prefix: "-.5kg" gives
// -0.5, and "1,234" gives 1 because the comma ends it.
double leadingNumber(const QString& text) {
  const QString s = text.trimmed();
  int i = 0;
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) ++i;
  const int digitsFrom = i;
  while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) ++i;
  int digits = i - digitsFrom;
  if (i < s.size() && s[i] == QLatin1Char('.')) {
    const int fraction = ++i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) ++i;
    digits += i - fraction;
  }
  // A lone sign or point holds no digit and counts as 0.
  if (digits == 0) return 0;
  return s.left(i).toDouble();
}

QString plainNumber(double value) {
  const double v = fmt::roundMoney(value);
  if (v == 0) return QStringLiteral("0");
  // Two places are written, so stripping zeros stops at the point at the latest: 100 goes
  // "100.00", "100.", "100".
  QString s = QString::number(v, 'f', 2);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s;
}

namespace {

QString dateText(const QDate& d) { return Clock::dateText(d); }

}  // namespace

void post(db::Connection& c, const LedgerKind& k, const Posting& p) {
  // Table and column names come from the ledger kind, fixed in code.
  db::insertRow(c, k.ledgerTable,
                {{k.partner, p.partner},
                 {QStringLiteral("记账日期"), p.date},
                 {QStringLiteral("单号"), p.number},
                 {QStringLiteral("业务类别"), p.kind},
                 {k.increase, fmt::roundMoney(p.due)},
                 {k.advance, fmt::roundMoney(p.advance)},
                 {k.settled, fmt::roundMoney(p.settled)},
                 {QStringLiteral("期末结存金额"), 0}});
}

void erasePostings(db::Connection& c, const LedgerKind& k, const QString& number) {
  c.execute(QStringLiteral("delete from %1 where 单号 = ?").arg(k.ledgerTable), {number});
}

double balance(db::Connection& c, const LedgerKind& k, const QString& partner, const QDate& upTo) {
  double opening = 0;
  {
    QSqlQuery q = c.select(QStringLiteral("select 期初结存 from %1 where rtrim(%2) = rtrim(?) order by ID limit 1")
                               .arg(k.partnerTable, k.partner),
                           {partner});
    if (q.next()) opening = leadingNumber(q.value(0).toString());
  }
  // Without postings the sum is null and reads as 0, leaving the opening balance. Opening 100, due
  // 50 and settled 30 give 120.
  const QVariant moved = c.scalar(QStringLiteral("select sum(%1 - %2 - %3) from %4 where rtrim(%5) = rtrim(?) and 记账日期 <= ?")
                                      .arg(k.increase, k.advance, k.settled, k.ledgerTable, k.partner),
                                  {partner, dateText(upTo)});
  return fmt::roundMoney(opening + moved.toDouble());
}

QMap<QString, Movement> periodFigures(db::Connection& c, const LedgerKind& k, const QDate& from, const QDate& to) {
  QMap<QString, Movement> out;
  // Advances and settlements are added into one figure. A partner without postings in the period
  // gets no entry.
  QSqlQuery q = c.select(QStringLiteral("select rtrim(%1), sum(%2), sum(%3 + %4) from %5 "
                                        "where 记账日期 >= ? and 记账日期 <= ? group by rtrim(%1)")
                             .arg(k.partner, k.increase, k.advance, k.settled, k.ledgerTable),
                         {dateText(from), dateText(to)});
  while (q.next()) {
    Movement& m = out[q.value(0).toString()];
    m.increase = fmt::roundMoney(q.value(1).toDouble());
    m.settled = fmt::roundMoney(q.value(2).toDouble());
  }
  return out;
}

}  // namespace ledger
