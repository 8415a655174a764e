// The payables reports over a generated year: the book rebuilt for a month and for the year next
// to its floor, the one aggregate query over the ledger that gives the same sums; the detail of
// one supplier and the running account reported beside the same floor.
//   ledger_bench [host:port] [documents]
// The business database is SQLite in a temporary folder, or a new database on that PostgreSQL
// server (role from PGUSER); the working database is always a local SQLite file. A year holds
// `documents` documents (default 100000: receipts of 11 lines, returns of 5, payments), ten lines
// for every document in all.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/Ledger.h"
#include "reports/LedgerBuilds.h"
#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "purchasing/Payables.h"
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

double timed(const std::function<void()>& run) { return reportbench::timed(kRuns, run); }

// The floor: the one aggregate query that gives the book's sums, read to its end.
void floorQuery(db::Connection& c, const QDate& from, const QDate& to) {
  const QString f = Clock::dateText(from), t = Clock::dateText(to);
  QSqlQuery q = c.select(QStringLiteral("select 供应商, sum(应付金额 - 预付金额 - 已付金额), "
                                        "sum(case when 记账日期 >= ? then 应付金额 else 0 end), "
                                        "sum(case when 记账日期 >= ? then 预付金额 + 已付金额 else 0 end) "
                                        "from YFKminxi where 记账日期 <= ? group by 供应商"),
                         {f, f, t});
  double sink = 0;
  while (q.next()) sink += q.value(1).toDouble();
  if (sink == 0.123) std::printf(" ");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int documents = 100000;
  reportbench::Databases dbs;
  if (!dbs.open(argc, argv, QStringLiteral("lorvan_ledger_bench"), documents)) return 1;
  db::Connection &business = dbs.business, &work = dbs.work;
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  const qint64 lines = generate(business, documents);
  std::printf("%s: %d documents, %lld lines, %d suppliers generated in %lld ms\n", engine, documents, lines, kSuppliers,
              t.elapsed());

  const LedgerKind& k = purchasing::payablesKind();
  struct Period {
    const char* name;
    QDate from, to;
  };
  const Period periods[] = {{"month", QDate(2024, 6, 1), QDate(2024, 6, 30)}, {"year", QDate(2024, 1, 1), QDate(2024, 12, 31)}};
  const QString one = supplier(7);
  for (const Period& p : periods) {
    const double floor = timed([&] { floorQuery(business, p.from, p.to); });
    const double book = timed([&] { ledger::buildBook(business, work, k, p.from, p.to); });
    t.restart();
    ledger::buildDetail(business, work, k, one, 100, p.from, p.to);   // stores every balance of the supplier
    const double firstDetail = t.nsecsElapsed() / 1e6;
    const double detail = timed([&] { ledger::buildDetail(business, work, k, one, 100, p.from, p.to); });
    const double all = timed([&] { ledger::buildRunningAccount(business, work, k, {}, p.from, p.to); });
    const qlonglong rows = work.scalar(QStringLiteral("select count(*) from yfkmx_temp")).toLongLong();
    const double single = timed([&] { ledger::buildRunningAccount(business, work, k, one, p.from, p.to); });
    std::printf("%s %s: floor %.1f ms; book %.1f ms, ratio %.2f; detail of one supplier %.1f ms (%.1f ms when it stores "
                "every balance); running account %.1f ms for all (%lld rows), %.1f ms for one\n",
                engine, p.name, floor, book, book / floor, detail, firstDetail, all, rows, single);
  }

  dbs.close();
  return 0;
}
