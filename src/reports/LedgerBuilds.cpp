#include "reports/LedgerBuilds.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <limits>
#include <map>
#include <optional>

#include "core/Ledger.h"
#include "core/NumberFormat.h"
#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/DirectRows.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"
#include "reports/WorkTable.h"

namespace ledger {

namespace {

QString dateText(const QDate& d) { return Clock::dateText(d); }

// One row of the book while it is summed.
struct BookRow {
  QString name;
  double recorded = 0;   // the master's opening balance
  bool ofMaster = true;
  double closing = 0, increase = 0, settled = 0;
};

QString detailColumns(const LedgerKind& k, QStringList* out) {
  *out = QStringList{k.partner,    QStringLiteral("记帐日期"), QStringLiteral("业务类别"), QStringLiteral("单号"),
                     k.advance,    k.increase,                 k.settled,                  QStringLiteral("期末结存金额"),
                     QStringLiteral("ID"), QStringLiteral("tim1"), QStringLiteral("tim2")};
  return k.detailTable;
}

// A posting's balance from the first posting on (of each `partition`, if any), in ID order: the
// database sums it in the same read as the postings, one query whatever their number.
QString runningSum(const LedgerKind& k, const QString& partition) {
  return QStringLiteral("sum(%1 - %2 - %3) over (%4order by ID rows between unbounded preceding and current row)")
      .arg(k.increase, k.advance, k.settled, partition.isEmpty() ? QString() : QStringLiteral("partition by ") + partition + QLatin1Char(' '));
}

}  // namespace

void buildBook(db::Connection& business, db::Connection& work, const LedgerKind& k, const QDate& from,
               const QDate& to) {
  QList<BookRow> rows;
  {
    QSqlQuery q = business.select(
        QStringLiteral("select %1, 期初结存 from %2 order by ID").arg(k.partner, k.partnerTable));
    while (q.next()) {
      BookRow r;
      r.name = q.value(0).toString();
      r.recorded = leadingNumber(q.value(1).toString());
      r.closing = r.recorded;
      rows << r;
    }
  }
  QHash<QString, int> byName;   // trimmed name -> the first row of that name
  for (int i = rows.size() - 1; i >= 0; --i) byName.insert(rows.at(i).name.trimmed(), i);

  // One pass over the ledger up to the end of the period gives the closing balance and, out of
  // the same rows, the movement of the period.
  const QString sql = QStringLiteral(
                          "select %1, sum(%2 - %3 - %4), sum(case when 记账日期 >= ? then %2 else 0 end), "
                          "sum(case when 记账日期 >= ? then %3 + %4 else 0 end) from %5 where 记账日期 <= ? group by %1")
                          .arg(k.partner, k.increase, k.advance, k.settled, k.ledgerTable);
  const QString f = dateText(from), t = dateText(to);
  std::map<QString, BookRow> strays;   // ledger names no master row matches, in name order
  {
    QSqlQuery q = business.select(sql, {f, f, t});
    while (q.next()) {
      const QString name = q.value(0).toString().trimmed();
      const int i = byName.value(name, -1);
      BookRow* r = i >= 0 ? &rows[i] : &strays[name];
      if (i < 0) {
        r->name = name;
        r->ofMaster = false;
      }
      r->closing += q.value(1).toDouble();
      r->increase += q.value(2).toDouble();
      r->settled += q.value(3).toDouble();
    }
  }
  for (const auto& [name, r] : strays) rows << r;

  worktable::refill(work, k.bookTable,
                    {k.partner, QStringLiteral("期初结存"), k.bookIncrease, k.bookSettled, k.bookClosing,
                     QStringLiteral("ID"), QStringLiteral("原期初结存")},
                    [&](worktable::Writer& out) {
                      if (rows.isEmpty()) return;
                      double sumOpening = 0, sumIncrease = 0, sumSettled = 0, sumClosing = 0;
                      int id = 0;
                      for (const BookRow& r : rows) {
                        const double closing = fmt::roundMoney(r.closing), increase = fmt::roundMoney(r.increase),
                                     settled = fmt::roundMoney(r.settled);
                        const double opening = fmt::roundMoney(closing - increase + settled);
                        sumOpening += opening;
                        sumIncrease += increase;
                        sumSettled += settled;
                        sumClosing += closing;
                        out.add({r.name, opening, increase, settled, closing, ++id,
                                 r.ofMaster ? QVariant(r.recorded) : QVariant(0.0)});
                      }
                      out.add({totalName(), fmt::roundMoney(sumOpening), fmt::roundMoney(sumIncrease),
                               fmt::roundMoney(sumSettled), fmt::roundMoney(sumClosing), ++id, QVariant()});
                    });
}

void buildDetail(db::Connection& business, db::Connection& work, const LedgerKind& k, const QString& partner,
                 double opening, const QDate& from, const QDate& to) {
  const QString name = partner.trimmed();
  const QString f = dateText(from), t = dateText(to);
  QStringList columns;
  const QString table = detailColumns(k, &columns);
  // The partner's postings with their balance before opening: the running sum in ID order.
  const QString postings = QStringLiteral("(select ID, 记账日期, 业务类别, 单号, coalesce(%1, 0) as a, coalesce(%2, 0) as i, "
                                          "coalesce(%3, 0) as s, coalesce(%4, 0) as run from %5 where trim(%6) = ?)")
                               .arg(k.advance, k.increase, k.settled, runningSum(k, QString()), k.ledgerTable, k.partner);

  // The balances are stored and the detail written together: either both stand or neither.
  db::Transaction ledgerTx(business);
  db::Transaction workTx(work);
  // Every changed balance in one statement, however many there are.
  const QString balance = enginelines::centsSql(business, QStringLiteral("p.run + ?"));
  business.execute(QStringLiteral("update %1 set 期末结存金额 = d.b from (select p.ID as i, %2 as b from %3 p) d "
                                  "where %1.ID = d.i and (%1.期末结存金额 is null or %1.期末结存金额 <> d.b)")
                       .arg(k.ledgerTable,
                            business.isPostgres() ? QStringLiteral("cast(%1 as double precision) / 100").arg(balance)
                                                  : balance + QStringLiteral(" / 100.0"),
                            postings),
                   {opening, name});

  // The postings of the period in ID order, an opening row (ID 0) before the first of them; an
  // amount of 0 shows nothing.
  db::Connection& e = enginelines::reader(business, work);
  const auto cents = [&](const QString& v) { return enginelines::centsSql(e, v); };
  const auto money = [&](const QString& c) { return enginelines::storedMoneySql(e, QStringLiteral("l.") + c); };
  const auto amount = [&](const QString& v, const QString& as) {
    return QStringLiteral("case when r.n = 0 and l.%1 <> 0 then %2 end as %3").arg(v, money(QStringLiteral("c") + v), as);
  };
  const QString lines = QStringLiteral("(select p.*, %1 as ca, %2 as ci, %3 as cs, %4 as cb, %5 as co, row_number() over (order by p.ID) as k "
                                       "from %6 p where p.记账日期 >= ? and p.记账日期 <= ?) l")
                            .arg(cents(QStringLiteral("p.a")), cents(QStringLiteral("p.i")), cents(QStringLiteral("p.s")),
                                 cents(QStringLiteral("p.run + ?")), cents(QStringLiteral("p.run - (p.i - p.a - p.s) + ?")), postings);
  // One arg() over texts that hold printf patterns: a second would read their '%' marks.
  const QString sql =
      enginelines::withBusiness(business, work, {k.ledgerTable}) +
      QStringLiteral("select cast(? as text) as %1, case r.n when 0 then l.记账日期 end as 记帐日期, "
                     "case r.n when 0 then l.业务类别 else '期初结存' end as 业务类别, case r.n when 0 then l.单号 end as 单号, %2, %3, %4, "
                     "case r.n when 0 then %5 else rtrim(rtrim(%6, '0'), '.') end as 期末结存金额, cast(case r.n when 0 then l.ID else 0 end as integer) as ID, "
                     "cast(? as text) as tim1, cast(? as text) as tim2 from %7 cross join (select 0 as n union all select 1) r "
                     "where r.n = 0 or l.k = 1")
          .arg(k.partner, amount(QStringLiteral("a"), k.advance), amount(QStringLiteral("i"), k.increase),
               amount(QStringLiteral("s"), k.settled), money(QStringLiteral("cb")), money(QStringLiteral("co")), lines);
  QList<enginelines::Column> copied;
  for (const QString& c : columns) copied << enginelines::Column{c};
  work.execute(QStringLiteral("delete from %1").arg(table));
  enginelines::copy(business, work, table, copied, {sql, {name, f, t, opening, opening, name, f, t}});
  ledgerTx.commit();
  workTx.commit();
}

namespace {

class RunningAccount : public RowFeed {
public:
  RunningAccount(db::Connection& business, db::Connection& work, const LedgerKind& k, const QString& partnerFilter,
                 const QDate& from, const QDate& to)
      : business_(business), work_(work), k_(k), filter_(partnerFilter), f_(dateText(from)), t_(dateText(to)) {
    table_ = detailColumns(k, &columns_);
    // Names that differ only in trailing blanks are one partner; the order is the one the ledger's
    // account index keeps, so a page is read from the index and never sorted.
    const QString name = db::trimmedName(k.partner);
    const QString head = QStringLiteral("select %1, 记账日期, 业务类别, 单号, %2, %3, %4, ID from %5 where 记账日期 >= ? and 记账日期 <= ?")
                             .arg(name, k.advance, k.increase, k.settled, k.ledgerTable);
    samePartner_ = head + QStringLiteral(" and %1 = rtrim(?) and ID > ? order by ID").arg(name);
    firstPartners_ = head + QStringLiteral(" order by %1 desc, ID").arg(name);
    nextPartners_ = head + QStringLiteral(" and %1 < ? order by %1 desc, ID").arg(name);
  }

  QStringList columns() const override { return columns_; }
  bool atEnd() const override { return done_; }
  QList<QVariantList> next(int count) override {
    QList<QVariantList> out;
    page(count, &out);
    return out;
  }

  // The next page into the work table, its rows also into `out` when one is given; kWhole reads
  // the rest of the period at once, in the order the engine finds cheapest to give.
  static constexpr int kWhole = std::numeric_limits<int>::max();
  void page(int count, QList<QVariantList>* out) {
    if (done_) return;
    const bool first = !out_;
    try {
      // Inside its caller's transaction a page writes in it: a savepoint would copy aside every
      // database page the page changes (about a tenth of the build), and a failure goes back to
      // the caller, whose rollback undoes it.
      std::optional<db::Transaction> tx;
      if (work_.transactionDepth() == 0) tx.emplace(work_);
      if (first) {
        out_.emplace(work_, table_, columns_);
        work_.execute(QStringLiteral("delete from %1").arg(table_));
      }
      int read = 0;
      // The rest of the partner the last page stopped in (or the one partner asked for), then the
      // partners after it.
      const QString previous = QString::fromUtf8(previous_);
      const auto postings = [&](const QString& sql, QVariantList binds) {
        if (count == kWhole) return take({business_, sql, binds}, out);
        binds << count - read;
        return take({business_, sql + QStringLiteral(" limit ?"), binds}, out);
      };
      if (!filter_.isEmpty() || !first) read += postings(samePartner_, {f_, t_, filter_.isEmpty() ? previous : filter_, lastId_});
      if (filter_.isEmpty() && read < count)
        read += first ? postings(firstPartners_, {f_, t_}) : postings(nextPartners_, {f_, t_, previous});
      if (read < count) {
        row(out, {}, {}, {});
        row(out, {}, k_.runningTotal.toUtf8(), plainNumber(total_).toUtf8());
        done_ = true;
      }
      out_->flush();
      if (tx) tx->commit();
    } catch (const db::DbError&) {
      done_ = true;
      // Nothing half-written stays: a later page empties what the earlier ones wrote (the first
      // is undone with its caller's transaction).
      if (!first) work_.tryExecute(QStringLiteral("delete from %1").arg(table_));
      throw;
    }
  }

private:
  using Text = std::optional<QByteArrayView>;   // none: null

  // One row of the account: the partner, date, type, number, the three amounts and the balance.
  void write(QList<QVariantList>* out, QByteArrayView partner, const Text& date, const Text& kind, const Text& number,
             const Text& advance, const Text& increase, const Text& settled, const Text& balance) {
    const auto cell = [](const Text& v) { return v ? db::Cell::ofText(*v) : db::Cell(); };
    const db::Cell cells[] = {db::Cell::ofText(partner), cell(date), cell(kind), cell(number), cell(advance), cell(increase),
                              cell(settled), cell(balance), db::Cell::ofInteger(++id_), db::Cell::ofText(fBytes_),
                              db::Cell::ofText(tBytes_)};
    out_->add(cells);
    if (!out) return;
    QVariantList shown;
    shown.reserve(std::size(cells));
    for (const db::Cell& c : cells)
      shown << (c.kind == db::Cell::Integer ? QVariant(int(c.integer))
                                            : c.kind == db::Cell::Text ? QVariant(QString::fromUtf8(c.text)) : QVariant());
    *out << shown;
  }
  // A row of the last partner read with no posting: a blank row, or the grand total.
  void row(QList<QVariantList>* out, const Text& kind, const Text& number, const Text& balance) {
    write(out, previous_, {}, kind, number, {}, {}, {}, balance);
  }

  // Turns the postings a read gives into rows; returns how many it read.
  int take(db::DirectRead q, QList<QVariantList>* out) {
    const auto text = [&q](int c) { return q.isNull(c) ? Text() : Text(q.text(c)); };
    int n = 0;
    while (q.next()) {
      ++n;
      const QByteArrayView name = q.text(0);
      const double advance = q.number(4), increase = q.number(5), settled = q.number(6);
      if (!any_ || name != previous_) {
        if (any_) write(out, name, {}, {}, {}, {}, {}, {}, {});
        write(out, name, {}, name, {}, {}, {}, {}, {});
        any_ = true;
        balance_ = 0;
      }
      balance_ += increase - advance - settled;
      total_ += increase - advance - settled;
      const auto amount = [](double v) { return v == 0 ? QByteArray() : plainNumber(v).toUtf8(); };
      const QByteArray a = amount(advance), i = amount(increase), s = amount(settled), b = plainNumber(balance_).toUtf8();
      const auto shown = [](const QByteArray& v) { return v.isEmpty() ? Text() : Text(v); };
      const Text number = text(3);
      write(out, name, text(1), text(2), number && !number->isEmpty() ? number : Text(), shown(a), shown(i), shown(s), b);
      if (name != previous_) previous_ = name.toByteArray();
      lastId_ = q.integer(7);
    }
    return n;
  }

  db::Connection &business_, &work_;
  const LedgerKind& k_;
  QString filter_, f_, t_;
  QByteArray fBytes_ = f_.toUtf8(), tBytes_ = t_.toUtf8();
  QString table_;
  QStringList columns_;
  QString samePartner_, firstPartners_, nextPartners_;
  std::optional<worktable::Writer> out_;   // made by the first page
  bool done_ = false, any_ = false;
  QByteArray previous_;     // the partner of the last posting read
  qlonglong lastId_ = -1;   // and its ID
  double balance_ = 0, total_ = 0;
  int id_ = 0;
};

}  // namespace

std::shared_ptr<RowFeed> runningAccountFeed(db::Connection& business, db::Connection& work, const LedgerKind& k,
                                            const QString& partnerFilter, const QDate& from, const QDate& to) {
  return std::make_shared<RunningAccount>(business, work, k, partnerFilter, from, to);
}

void buildRunningAccount(db::Connection& business, db::Connection& work, const LedgerKind& k,
                         const QString& partnerFilter, const QDate& from, const QDate& to) {
  RunningAccount account(business, work, k, partnerFilter, from, to);
  // No window waits for a first screen here: the whole period is one page, read by one statement,
  // written in one transaction.
  account.page(RunningAccount::kWhole, nullptr);
}

}  // namespace ledger
