// The payables and the receivables reports over a generated year, each timed in turn with its
// floor (runs alternated): the book rebuilt for a month and for the year next to the same rows
// worked out from the partners and one aggregate over the ledger, read and written through the C
// libraries; the detail of one partner next to the same work
// done through the C libraries (its changed balances stored, its rows written); the running account
// next to its rows worked out as one read through the C libraries gives the postings and written
// by one prepared insert. Then the
// detail and the running account as their window shows them: the first screen (the refresh until
// the grid has its first rows), the share of it spent fitting the columns, next to the path the
// window took before (columns measured cell by cell, the rows shown before freed within the
// refresh), and the whole list (scrolled on to its last row), against that floor.
//   ledger_bench [host:port] [documents] [vacuum]
// The business database is SQLite in a temporary folder, or a new database on that PostgreSQL
// server (role from PGUSER); the working database is always a local SQLite file. A year holds
// `documents` documents (default 100000: receipts of 11 lines, returns of 5, payments), ten lines
// for every document in all. With "vacuum" the generated year is vacuumed before it is read (on
// PostgreSQL, as autovacuum leaves a table at rest, so reads may come from an index alone).
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "core/Ledger.h"
#include "core/NumberFormat.h"
#include "core/Session.h"
#include "reports/LedgerBuilds.h"
#include "reports/LedgerReports.h"
#include "widgets/form/ColumnWidths.h"
#include "widgets/report/ReportWindow.h"
#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "purchasing/Payables.h"
#include "sales/Receivables.h"
#include "CFloor.h"
#include "ReportBench.h"

namespace {

const int kSuppliers = 500, kGoods = 2000, kRuns = 5;

QString supplier(int i) { return QStringLiteral("供应商%1").arg(i, 3, 10, QLatin1Char('0')); }

// Inserts rows through one prepared statement of `batch` rows at a time.
class Loader {
public:
  Loader(db::Connection& c, const QString& table, const QStringList& columns, int batch = 50)
      : c_(c), table_(table), columns_(columns), batch_(batch) {}
  ~Loader() { flush(); }
  void add(const QVariantList& row) {
    rows_ << row;
    if (rows_.size() == batch_) flush();
  }
  void flush() {
    if (rows_.isEmpty()) return;
    QStringList marks, tuples;
    for (int i = 0; i < columns_.size(); ++i) marks << QStringLiteral("?");
    for (int i = 0; i < rows_.size(); ++i) tuples << QLatin1Char('(') + marks.join(',') + QLatin1Char(')');
    QVariantList binds;
    for (const QVariantList& r : rows_) binds << r;
    c_.execute(QStringLiteral("insert into %1 (%2) values %3").arg(table_, columns_.join(','), tuples.join(',')), binds);
    rows_.clear();
  }

private:
  db::Connection& c_;
  QString table_;
  QStringList columns_;
  int batch_;
  QList<QVariantList> rows_;
};

qint64 generate(db::Connection& c, int documents) {
  QRandomGenerator rng(20240101);
  db::Transaction tx(c);
  {
    Loader s(c, QStringLiteral("gonyin"), {QStringLiteral("供应商"), QStringLiteral("期初结存")});
    for (int i = 0; i < kSuppliers; ++i) s.add({supplier(i), QString::number(rng.bounded(10000))});
  }
  Loader lines(c, QStringLiteral("Csouhuo"),
               QStringLiteral("进货仓 货品编码 品名规格 单位 成本价格 数量 金额 供应商 日期 单号").split(' '));
  Loader index(c, QStringLiteral("SearchDG"),
               QStringLiteral("日期 业务类型 单号 名称 金额 表 已付金额 已退金额 未付款 执行完毕").split(' '));
  Loader ledger(c, QStringLiteral("YFKminxi"),
                QStringLiteral("供应商 记账日期 单号 业务类别 应付金额 预付金额 已付金额 期末结存金额").split(' '));
  qint64 lineCount = 0;
  const QDate first(2024, 1, 1);
  QHash<QString, int> serials;
  for (int d = 0; d < documents; ++d) {
    const QString date = Clock::dateText(first.addDays(d * 366 / documents));
    const QString who = supplier(rng.bounded(kSuppliers));
    const int kind = d % 50;   // 45 receipts, 1 return, 4 payments in every 50 documents
    const QString type = kind < 45 ? QStringLiteral("采购收货") : kind == 45 ? QStringLiteral("采购退货") : QStringLiteral("采购付款");
    const QString prefix = kind < 45 ? QStringLiteral("SH") : kind == 45 ? QStringLiteral("TH") : QStringLiteral("FK");
    const QString number = QStringLiteral("%1-%2-%3").arg(prefix, date).arg(++serials[prefix + date], 4, 10, QLatin1Char('0'));
    const int n = kind < 45 ? 11 : kind == 45 ? 5 : 0;
    double total = 0;
    for (int l = 0; l < n; ++l) {
      const double qty = 1 + rng.bounded(50), price = 0.5 + rng.bounded(2000) / 100.0;
      lines.add({QStringLiteral("原料仓"), QStringLiteral("G%1").arg(rng.bounded(kGoods)), QStringLiteral("货品"),
                 QStringLiteral("个"), price, qty, qty * price, who, date, number});
      total += qty * price;
    }
    lineCount += n;
    if (kind > 45) total = 100 + rng.bounded(50000);
    total = std::round(total * 100) / 100;
    index.add({date, type, number, who, total, QStringLiteral("Csouhuo"), QStringLiteral("0"), QStringLiteral("0"),
               QString::number(total), QStringLiteral("否")});
    const bool payment = kind > 45, advance = payment && kind == 49;
    ledger.add({who, date, number, type, payment ? 0.0 : (kind == 45 ? -total : total), advance ? total : 0.0,
                payment && !advance ? total : 0.0, 0.0});
  }
  lines.flush();
  index.flush();
  ledger.flush();
  tx.commit();
  c.execute(QStringLiteral("analyze"));
  return lineCount;
}

// The same year as receivables: every supplier a customer, every posting theirs.
void copyToReceivables(db::Connection& c) {
  db::Transaction tx(c);
  c.execute(QStringLiteral("insert into kehu (客户, 期初结存) select 供应商, 期初结存 from gonyin"));
  c.execute(QStringLiteral("insert into YSKminxi (客户, 记账日期, 单号, 业务类别, 应收金额, 预收金额, 已收金额, 期末结存金额) "
                           "select 供应商, 记账日期, 单号, replace(业务类别, '采购', '销售'), 应付金额, 预付金额, 已付金额, 0 "
                           "from YFKminxi order by ID"));
  tx.commit();
  c.execute(QStringLiteral("analyze"));
}

// The book's floor, the same work at its least through the C libraries: the partners and the one
// aggregate over the ledger read, each partner's balances worked out and its row written by one
// prepared insert, in one transaction.
class BookFloor {
public:
  BookFloor(db::Connection& business, db::Connection& work, const LedgerKind& k) : business_(business), work_(cfloor::sqliteOf(work)), k_(k) {
    const QByteArray insert = QStringLiteral("insert into %1 (%2, 期初结存, %3, %4, %5, ID, 原期初结存) values (?, ?, ?, ?, ?, ?, ?)")
                                  .arg(k.bookTable, k.partner, k.bookIncrease, k.bookSettled, k.bookClosing)
                                  .toUtf8();
    if (sqlite3_prepare_v3(work_, insert.constData(), -1, SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) != SQLITE_OK)
      cfloor::fail("book insert", sqlite3_errmsg(work_));
  }
  ~BookFloor() { sqlite3_finalize(insert_); }

  void run(const QDate& from, const QDate& to) {
    struct Row {
      QString name;
      double recorded = 0, closing = 0, increase = 0, settled = 0;
      bool ofMaster = true;
    };
    QList<Row> rows;
    QHash<QString, int> byName;   // trimmed name -> its first row
    const auto text = [](const cfloor::Cells& c, int i) { return QString::fromUtf8(c.bytes(i).value_or(QByteArray())); };
    cfloor::eachRow(business_, QStringLiteral("select %1, 期初结存 from %2 order by ID").arg(k_.partner, k_.partnerTable), {},
                    [&](const cfloor::Cells& c) {
                      Row r{text(c, 0), ledger::leadingNumber(text(c, 1))};
                      r.closing = r.recorded;
                      byName.insert(r.name.trimmed(), byName.value(r.name.trimmed(), int(rows.size())));
                      rows << r;
                    });
    std::map<QString, Row> strays;
    const QString f = Clock::dateText(from), t = Clock::dateText(to);
    cfloor::eachRow(business_,
                    QStringLiteral("select %1, sum(%2 - %3 - %4), sum(case when 记账日期 >= ? then %2 else 0 end), "
                                   "sum(case when 记账日期 >= ? then %3 + %4 else 0 end) from %5 where 记账日期 <= ? group by %1")
                        .arg(k_.partner, k_.increase, k_.advance, k_.settled, k_.ledgerTable),
                    {f, f, t}, [&](const cfloor::Cells& c) {
                      const QString name = text(c, 0).trimmed();
                      const int i = byName.value(name, -1);
                      Row& r = i >= 0 ? rows[i] : strays[name];
                      if (i < 0) {
                        r.name = name;
                        r.ofMaster = false;
                      }
                      r.closing += c.number(1);
                      r.increase += c.number(2);
                      r.settled += c.number(3);
                    });
    for (const auto& [name, r] : strays) rows << r;
    exec("begin immediate");
    exec(QStringLiteral("delete from %1").arg(k_.bookTable).toUtf8().constData());
    double sums[4] = {0, 0, 0, 0};
    qint64 id = 0;
    for (const Row& r : rows) {
      const double closing = fmt::roundMoney(r.closing), increase = fmt::roundMoney(r.increase), settled = fmt::roundMoney(r.settled);
      const double values[] = {fmt::roundMoney(closing - increase + settled), increase, settled, closing};
      for (int v = 0; v < 4; ++v) sums[v] += values[v];
      write(r.name.toUtf8(), values, ++id, r.ofMaster ? r.recorded : 0.0);
    }
    if (!rows.isEmpty()) {
      const double totals[] = {fmt::roundMoney(sums[0]), fmt::roundMoney(sums[1]), fmt::roundMoney(sums[2]), fmt::roundMoney(sums[3])};
      write(ledger::totalName().toUtf8(), totals, ++id, std::nullopt);
    }
    exec("commit");
  }

private:
  void exec(const char* sql) {
    if (sqlite3_exec(work_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) cfloor::fail(sql, sqlite3_errmsg(work_));
  }
  void write(const QByteArray& name, const double (&values)[4], qint64 id, std::optional<double> recorded) {
    sqlite3_bind_text(insert_, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    for (int v = 0; v < 4; ++v) sqlite3_bind_double(insert_, v + 2, values[v]);
    sqlite3_bind_int64(insert_, 6, id);
    if (recorded) sqlite3_bind_double(insert_, 7, *recorded);
    else sqlite3_bind_null(insert_, 7);
    if (sqlite3_step(insert_) != SQLITE_DONE) cfloor::fail("book insert", sqlite3_errmsg(work_));
    sqlite3_reset(insert_);
  }

  db::Connection& business_;
  sqlite3* work_;
  const LedgerKind& k_;
  sqlite3_stmt* insert_ = nullptr;
};

// The detail's floor, the same work at its least through the C libraries: the partner's changed
// balances stored by one update, and the period's postings with their balances and the opening row
// copied into the detail's table by one statement, each database in one transaction.
void detailFloor(db::Connection& business, db::Connection& work, const LedgerKind& k, const QString& partner, double opening,
                 const QDate& from, const QDate& to) {
  const bool pg = business.isPostgres();
  const auto cents = [pg](const QString& v) {
    return pg ? QStringLiteral("cast(round(cast(%1 as numeric), 2) as double precision)").arg(v) : QStringLiteral("round(%1, 2)").arg(v);
  };
  // The money texts are made where the copy's select runs: the working SQLite where the business file is attached.
  const bool onPg = pg && !db::dialect::readsBusiness(work, business);
  const auto money = [onPg](const QString& v) {
    return onPg ? QStringLiteral("cast(round(cast(") + v + QStringLiteral(" as numeric), 2) as text)")
                : QStringLiteral("printf('%.2f', ") + v + QStringLiteral(")");
  };
  const QString postings = QStringLiteral("(select ID, 记账日期, 业务类别, 单号, %2 as a, %3 as i, %4 as s, "
                                          "sum(%3 - %2 - %4) over (order by ID) as run from %5 where trim(%1) = ?)")
                               .arg(k.partner, k.advance, k.increase, k.settled, k.ledgerTable);
  const QString f = Clock::dateText(from), t = Clock::dateText(to), o = QString::number(opening), p = partner.trimmed();
  const QString at = pg ? QStringLiteral("cast(? as double precision)") : QStringLiteral("?");
  cfloor::businessExec(business, QStringLiteral("begin"));
  cfloor::businessExec(business,
                       QStringLiteral("update %1 set 期末结存金额 = d.b from (select ID as n, %2 as b from %3 p) d "
                                      "where %1.ID = d.n and %1.期末结存金额 <> d.b")
                           .arg(k.ledgerTable, cents(QStringLiteral("p.run + ") + at), postings),
                       {o, p});
  const auto amount = [&](const QString& v) { return QStringLiteral("case when r.n = 0 and l.") + v + QStringLiteral(" <> 0 then ") + money(QStringLiteral("l.") + v) + QStringLiteral(" end"); };
  const QString select =
      QStringLiteral("select cast(? as text) as ") + k.partner + QStringLiteral(", case r.n when 0 then l.记账日期 end as 记帐日期, "
                     "case r.n when 0 then l.业务类别 else '期初结存' end as 业务类别, case r.n when 0 then l.单号 end as 单号, ") +
      amount(QStringLiteral("a")) + QStringLiteral(" as ") + k.advance + QStringLiteral(", ") + amount(QStringLiteral("i")) +
      QStringLiteral(" as ") + k.increase + QStringLiteral(", ") + amount(QStringLiteral("s")) + QStringLiteral(" as ") + k.settled +
      QStringLiteral(", case r.n when 0 then ") + money(QStringLiteral("l.run + ") + at) + QStringLiteral(" else ") +
      money(QStringLiteral("l.run - (l.i - l.a - l.s) + ") + at) +
      QStringLiteral(" end as 期末结存金额, case r.n when 0 then l.ID else 0 end as ID, cast(? as text) as tim1, cast(? as text) as tim2 "
                     "from (select p.*, row_number() over (order by p.ID) as k from ") + postings +
      QStringLiteral(" p where p.记账日期 >= ? and p.记账日期 <= ?) l cross join (select 0 as n union all select 1) r where r.n = 0 or l.k = 1");
  cfloor::workExec(work, QStringLiteral("begin"));
  cfloor::workExec(work, QStringLiteral("delete from %1").arg(k.detailTable));
  QStringList columns{k.partner, QStringLiteral("记帐日期"), QStringLiteral("业务类别"), QStringLiteral("单号"), k.advance, k.increase,
                      k.settled, QStringLiteral("期末结存金额"), QStringLiteral("ID"), QStringLiteral("tim1"), QStringLiteral("tim2")};
  cfloor::copy(business, work, k.detailTable, columns, select, {p, o, o, f, t, p, f, t});
  cfloor::businessExec(business, QStringLiteral("commit"));
  cfloor::workExec(work, QStringLiteral("commit"));
}

// The running account's floor, the same rows at their least through the C libraries: the period's
// postings read by one query in the account's order (rtrim(partner) descending, then ID), each
// partner's heading, blank row and balances worked out as they are read, and every row written to
// the detail's table by one prepared insert, in one transaction of the working database.
class RunningFloor {
public:
  RunningFloor(db::Connection& business, db::Connection& work, const LedgerKind& k) : business_(business), work_(cfloor::sqliteOf(work)), k_(k) {
    select_ = QStringLiteral("select rtrim(coalesce(%1, '')), 记账日期, 业务类别, 单号, %2, %3, %4 from %5 where 记账日期 >= ? and 记账日期 <= ? "
                             "order by rtrim(coalesce(%1, '')) desc, ID")
                  .arg(k.partner, k.advance, k.increase, k.settled, k.ledgerTable);
    const QByteArray insert = QStringLiteral("insert into %1 (%2, 记帐日期, 业务类别, 单号, %3, %4, %5, 期末结存金额, ID, tim1, tim2) "
                                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                  .arg(k.detailTable, k.partner, k.advance, k.increase, k.settled)
                                  .toUtf8();
    if (sqlite3_prepare_v3(work_, insert.constData(), -1, SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "floor insert: %s\n", sqlite3_errmsg(work_));
      std::exit(3);
    }
  }
  ~RunningFloor() { sqlite3_finalize(insert_); }

  void run(const QDate& from, const QDate& to) {
    f_ = Clock::dateText(from).toUtf8();
    t_ = Clock::dateText(to).toUtf8();
    exec("begin immediate");
    exec(QStringLiteral("delete from %1").arg(k_.detailTable).toUtf8().constData());
    id_ = 0;
    balance_ = total_ = 0;
    previous_.clear();
    any_ = false;
    cfloor::eachRow(business_, select_, {QString::fromUtf8(f_), QString::fromUtf8(t_)}, [this](const cfloor::Cells& c) {
      posting(*c.bytes(0), c.bytes(1), c.bytes(2), c.bytes(3), c.number(4), c.number(5), c.number(6));
    });
    row(previous_, {}, {}, {});
    row(previous_, {}, k_.runningTotal.toUtf8(), ledger::plainNumber(total_).toUtf8());
    exec("commit");
  }

private:
  using Text = std::optional<QByteArray>;

  void exec(const char* sql) {
    if (sqlite3_exec(work_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(work_));
  }
  static void bind(sqlite3_stmt* s, int i, const Text& v) {
    if (v) sqlite3_bind_text(s, i, v->constData(), int(v->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(s, i);
  }
  void write(const Text& partner, const Text& date, const Text& kind, const Text& number, const Text& a, const Text& i, const Text& s,
             const Text& balance) {
    const Text values[] = {partner, date, kind, number, a, i, s, balance};
    for (int c = 0; c < 8; ++c) bind(insert_, c + 1, values[c]);
    sqlite3_bind_int64(insert_, 9, ++id_);
    sqlite3_bind_text(insert_, 10, f_.constData(), int(f_.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert_, 11, t_.constData(), int(t_.size()), SQLITE_STATIC);
    if (sqlite3_step(insert_) != SQLITE_DONE) std::fprintf(stderr, "floor insert: %s\n", sqlite3_errmsg(work_));
    sqlite3_reset(insert_);
  }
  void row(const QByteArray& partner, const Text& kind, const Text& number, const Text& balance) {
    write(any_ ? Text(partner) : Text(), {}, kind, number, {}, {}, {}, balance);
  }
  // One posting as read: its partner, date, type, number and the three amounts (null: none).
  void posting(const QByteArray& name, const Text& date, const Text& kind, const Text& number, double a, double i, double s) {
    if (!any_ || name != previous_) {
      if (any_) write(name, {}, {}, {}, {}, {}, {}, {});
      any_ = true;
      write(name, {}, name, {}, {}, {}, {}, {});
      balance_ = 0;
    }
    balance_ += i - a - s;
    total_ += i - a - s;
    const auto amount = [](double v) { return v == 0 ? Text() : Text(ledger::plainNumber(v).toUtf8()); };
    write(name, date, kind, number && !number->isEmpty() ? number : Text(), amount(a), amount(i), amount(s),
          ledger::plainNumber(balance_).toUtf8());
    previous_ = name;
  }
  db::Connection& business_;
  sqlite3* work_;
  const LedgerKind& k_;
  QString select_;
  QByteArray f_, t_, previous_;
  sqlite3_stmt* insert_ = nullptr;
  qint64 id_ = 0;
  double balance_ = 0, total_ = 0;
  bool any_ = false;
};

// The columns fitted as the window fitted them before: every shown column's heading and each of
// its first 200 rows asked of the grid's delegate, at every fill.
int delegateFitting(QTableView* g) {
  const QHeaderView* h = g->horizontalHeader();
  const QAbstractItemModel* m = g->model();
  int sum = 0;
  for (int c = 0; c < m->columnCount(); ++c) {
    if (h->isSectionHidden(c) || h->sectionSize(c) <= 1) continue;
    int width = h->sectionSizeHint(c);
    for (int r = 0; r < std::min(m->rowCount(), 200); ++r) width = std::max(width, g->sizeHintForIndex(m->index(r, c)).width() + 1);
    sum += width;
  }
  return sum;
}

// A report's window over the generated year: `refresh` builds and shows its first screen, and the
// whole list is that plus scrolling on to the last row. The rows shown before are freed once the
// screen shows (as the event loop frees them); the fitting of the columns is timed by itself on
// the first screen, as the window fits them now (one measuring pass of the texts) and as it did
// before (a delegate per cell). Before, the window also freed the rows shown before and fitted the
// columns so within its refresh: that path is run as well.
struct WindowTimes {
  double firstScreen, fitting, freeing, before, beforeFitting, whole, floor;
  int rows;
};
WindowTimes timeWindow(ReportWindow& w, const std::function<void()>& refresh, const std::function<void()>& floor) {
  QTableView* g = w.grid();
  QAbstractItemModel* m = g->model();
  const auto free = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
  int rows = 0, sink = 0;
  const auto whole = [&] {
    refresh();
    while (m->canFetchMore({})) m->fetchMore({});
    rows = m->rowCount();
  };
  const QList<double> ms = reportbench::alternated(
      kRuns, {floor, whole, free,
              [&] {   // the path before: the year's rows freed and the columns measured cell by cell in the refresh
                refresh();
                free();
                sink += delegateFitting(g);
              },
              whole, free,
              refresh,   // the path now
              free,      // what follows once the screen shows: the year's rows freed
              [&] {      // the fitting of a fill: the texts measured anew
                emit m->headerDataChanged(Qt::Horizontal, 0, m->columnCount() - 1);
                narrowColumnsToFit(g);
              },
              [&] { sink += delegateFitting(g); }});
  if (sink == 1) std::printf(" ");
  return {ms[6], ms[8], ms[7], ms[3], ms[9], ms[4], ms[0], rows};
}

void printWindow(const char* engine, const char* side, const char* what, const WindowTimes& t) {
  std::printf("%s %s %s window: first screen %.1f ms, of which fitting the columns %.1f ms (%.0f%%), the rest %.1f ms; "
              "then freeing the rows shown before %.1f ms; the path before (rows freed and columns measured cell by "
              "cell within the refresh) %.1f ms, of which fitting %.1f ms (%.0f%%); whole list %.1f ms (%d rows), floor "
              "%.1f ms, whole ratio %.2f\n",
              engine, side, what, t.firstScreen, t.fitting, 100 * t.fitting / t.firstScreen, t.firstScreen - t.fitting,
              t.freeing, t.before, t.beforeFitting, 100 * t.beforeFitting / t.before, t.whole, t.rows, t.floor,
              t.whole / t.floor);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int documents = 100000;
  bool vacuum = false;
  QList<char*> args;
  for (int i = 0; i < argc; ++i)
    if (qstrcmp(argv[i], "vacuum") == 0) vacuum = true;
    else args << argv[i];
  reportbench::Databases dbs;
  if (!dbs.open(int(args.size()), args.data(), QStringLiteral("lorvan_ledger_bench"), documents)) return 1;
  db::Connection &business = dbs.business, &work = dbs.work;
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  const qint64 lines = generate(business, documents);
  std::printf("%s: %d documents, %lld lines, %d suppliers generated in %lld ms\n", engine, documents, lines, kSuppliers,
              t.elapsed());

  copyToReceivables(business);
  if (vacuum) {
    t.restart();
    business.execute(business.isPostgres() ? QStringLiteral("vacuum analyze") : QStringLiteral("vacuum"));
    std::printf("%s: vacuumed in %lld ms\n", engine, t.elapsed());
  }
  struct Period {
    const char* name;
    QDate from, to;
  };
  const Period periods[] = {{"month", QDate(2024, 6, 1), QDate(2024, 6, 30)}, {"year", QDate(2024, 1, 1), QDate(2024, 12, 31)}};
  const QString one = supplier(7);
  for (const LedgerKind* k : {&purchasing::payablesKind(), &sales::receivablesKind()}) {
    const char* side = k == &purchasing::payablesKind() ? "payables" : "receivables";
    ledger::buildDetail(business, work, *k, one, 100, periods[1].from, periods[1].to);   // stores every balance once
    RunningFloor running(business, work, *k);
    BookFloor book(business, work, *k);
    for (const Period& p : periods) {
      // The floors leave the rows the builds leave.
      const auto rowsOf = [&](const QString& table) { return reportbench::tableText(work, QStringLiteral("select * from %1 order by ID").arg(table)); };
      ledger::buildRunningAccount(business, work, *k, {}, p.from, p.to);
      QStringList built = rowsOf(k->detailTable);
      running.run(p.from, p.to);
      if (rowsOf(k->detailTable) != built) {
        std::fprintf(stderr, "%s %s: the running account's floor differs from the build\n", side, p.name);
        return 3;
      }
      ledger::buildBook(business, work, *k, p.from, p.to);
      built = rowsOf(k->bookTable);
      book.run(p.from, p.to);
      if (rowsOf(k->bookTable) != built) {
        std::fprintf(stderr, "%s %s: the book's floor differs from the build\n", side, p.name);
        return 3;
      }
      const QList<double> ms = reportbench::alternated(
          kRuns, {[&] { book.run(p.from, p.to); }, [&] { ledger::buildBook(business, work, *k, p.from, p.to); },
                  [&] { running.run(p.from, p.to); },
                  [&] { ledger::buildRunningAccount(business, work, *k, {}, p.from, p.to); }});
      const qlonglong rows = work.scalar(QStringLiteral("select count(*) from %1").arg(k->detailTable)).toLongLong();
      const reportbench::Ratio detail = reportbench::ratio(
          kRuns, [&] { ledger::buildDetail(business, work, *k, one, 100, p.from, p.to); },
          [&] { detailFloor(business, work, *k, one, 100, p.from, p.to); });
      std::printf("%s %s %s: book %.1f ms, floor %.1f ms, ratio %.2f; running account %.1f ms (%lld rows), floor %.1f ms, "
                  "ratio %.2f; detail of one partner %.1f ms, floor %.1f ms, ratio min %.2f median %.2f max %.2f\n",
                  engine, side, p.name, ms[1], ms[0], ms[1] / ms[0], ms[3], rows, ms[2], ms[3] / ms[2], detail.ours, detail.floor,
                  detail.min, detail.median, detail.max);
    }
  }

  // The windows over the year, as a person opens them.
  app::session().attach(business, work);
  const Period& year = periods[1];
  for (const LedgerKind* k : {&purchasing::payablesKind(), &sales::receivablesKind()}) {
    const char* side = k == &purchasing::payablesKind() ? "payables" : "receivables";
    {
      ReportWindow w(ledgerreports::runningAccount(*k));
      w.Form_Load();
      w.setPeriod(year.from, year.to);
      w.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(QString());
      RunningFloor running(business, work, *k);
      printWindow(engine, side, "running account", timeWindow(w, [&] { w.Command4_Click(); }, [&] { running.run(year.from, year.to); }));
    }
    {
      ReportWindow w(ledgerreports::detail(*k));
      w.Form_Load();
      const QVariantMap keys{{k->partner, one}, {QStringLiteral("原期初结存"), 100}};
      printWindow(engine, side, "detail of one partner", timeWindow(w, [&] { w.showFor(keys, year.from, year.to); },
                                                                    [&] { detailFloor(business, work, *k, one, 100, year.from, year.to); }));
    }
  }
  app::session().detach(business, work);

  dbs.close();
  return 0;
}
