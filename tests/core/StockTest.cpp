// LORVAN_DB_TEST
// Stock checks and postings: verdicts and messages, the balance between the goods' total and its
// warehouse rows, both rows or neither, and postings from two workstations at once.
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <atomic>

#include "platform/Transaction.h"
#include "core/DocumentIndex.h"
#include "core/Stock.h"
#include "core/StockPass.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"

namespace {

// The random tests draw from this list and expect accepted postings, so G1 and G2 need a warehouse
// row for each name in it. 丁仓 must stay out: verdicts_data uses it as the unknown warehouse.
const QStringList Warehouses{QStringLiteral("甲仓"), QStringLiteral("乙仓"), QStringLiteral("丙仓")};

// An empty list gives goods without warehouse rows. The stock columns are not named here; setStock
// fills those a test needs.
void addGoods(db::Connection& c, const QString& code, const QStringList& warehouses) {
  c.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单位, 货品属性) values (?, ?, ?, ?)"),
            {code, QStringLiteral("品名") + code, QStringLiteral("件"), QStringLiteral("原材料")});
  for (const QString& w : warehouses)
    c.execute(QStringLiteral("insert into FCkuchun (分仓库名, 货品编码, 单位) values (?, ?, ?)"),
              {w, code, QStringLiteral("件")});
}

// Sets a warehouse's stock in one column and brings the goods' total in step.
void setStock(db::Connection& c, const QString& code, const QString& warehouse, const QString& column, double v) {
  // The column name goes in through arg because SQL parameters can stand for values but not for
  // column names. This update must run before the next one, which adds up the rows it has just
  // changed.
  c.execute(QStringLiteral("update FCkuchun set %1 = ? where 货品编码 = ? and 分仓库名 = ?").arg(column), {v, code, warehouse});
  // The total is summed afresh, not increased: after 5 in 甲仓 and 100 in 乙仓, kuchun holds 105 for
  // G1.
  c.execute(QStringLiteral("update kuchun set %1 = (select sum(%1) from FCkuchun where FCkuchun.货品编码 = kuchun.货品编码) "
                           "where 货品编码 = ?")
                .arg(column),
            {code});
}

// For kuchun the warehouse is ignored, because that table holds the total per goods, so callers
// can pass the same arguments for both tables.
double stockOf(db::Connection& c, const QString& table, const QString& code, const QString& warehouse,
               const QString& column) {
  if (table == QLatin1String("kuchun"))
    return c.scalar(QStringLiteral("select %1 from kuchun where 货品编码 = ?").arg(column), {code}).toDouble();
  return c.scalar(QStringLiteral("select %1 from FCkuchun where 货品编码 = ? and 分仓库名 = ?").arg(column), {code, warehouse})
      .toDouble();
}

// Every stock column of every row, to show that a refused call changed nothing.
QString snapshot(db::Connection& c) {
  QString cols = QStringLiteral("库存数量");
  for (int i = 1; i <= 40; ++i) cols += QStringLiteral(" || ',' || A%1").arg(i);
  QString s;
  for (const char* t : {"kuchun", "FCkuchun"}) {
    QSqlQuery q = c.select(QStringLiteral("select 货品编码 || ':' || %1 from %2 order by 货品编码").arg(cols, QString::fromLatin1(t)));
    while (q.next()) s += q.value(0).toString() + ';';
  }
  return s;
}

// For every goods: the total and each process column equal the sums over its warehouse rows.
QString balanceFault(db::Connection& c) {
  // Returns an empty text when the totals agree, otherwise the first difference found. Tests
  // compare the result with QString(), so a failure prints the goods, the column and both figures.
  QStringList cols{QStringLiteral("库存数量")};
  for (int i = 1; i <= 40; ++i) cols << QStringLiteral("A%1").arg(i);
  for (const QString& col : cols) {
    QSqlQuery q = c.select(QStringLiteral("select k.货品编码, k.%1, (select coalesce(sum(f.%1), 0) from FCkuchun f "
                                          "where f.货品编码 = k.货品编码) from kuchun k")
                               .arg(col));
    while (q.next())
      if (qAbs(q.value(1).toDouble() - q.value(2).toDouble()) > 1e-6)
        return QStringLiteral("%1 %2: %3 against %4")
            .arg(q.value(0).toString(), col, q.value(1).toString(), q.value(2).toString());
  }
  return {};
}

}  // namespace

// Qt Test runs the slots in the order declared, and they share one set of databases. verdicts
// counts on the fixture's figures for G1 in 甲仓 (5 plain, 3 in A1), so it must run before the
// concurrency tests, whose connections commit their postings. shortageCheckLocksItsRow comes after
// those and reads the current stock first.
class StockTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  db::Connection& c() { return dbs->business; }

private slots:
  // One fixture for all; a test that changes data works inside a transaction it never commits.
  void initTestCase() {
    dbs = new testing::TestDatabases;
    dbs->installAsAppState();
    addGoods(c(), QStringLiteral("G1"), Warehouses);
    addGoods(c(), QStringLiteral("G2"), Warehouses);
    addGoods(c(), QStringLiteral("D1"), Warehouses);
    addGoods(c(), QStringLiteral("D1 "), {});   // the same code once more, up to a trailing blank
    addGoods(c(), QStringLiteral("N1"), {QStringLiteral("甲仓")});
    c().execute(QStringLiteral("insert into gxset (eef, 工序名称, mincen) values (1, '打磨', 'A1'), (40, '抛光', 'A40')"));
    // These calls give G1 5 and 100 in plain stock, 105 in total, and 3 in A1. A40 is left
    // untouched, which the shortage row for 抛光 relies on.
    setStock(c(), QStringLiteral("G1"), QStringLiteral("甲仓"), QStringLiteral("库存数量"), 5);
    setStock(c(), QStringLiteral("G1"), QStringLiteral("乙仓"), QStringLiteral("库存数量"), 100);
    setStock(c(), QStringLiteral("G1"), QStringLiteral("甲仓"), QStringLiteral("A1"), 3);
    // 箱 converts for G1 alone, while the 包 rule has a blank goods code and serves any goods. That
    // is why G2 passes with 包 and is refused with 箱 in verdicts_data.
    c().execute(QStringLiteral("insert into DwHS (默认数量, 默认单位, 货品编码, 货品名称, 换算工序, 换算数量, 换算单位) "
                               "values (12, '件', 'G1', '品名G1', '', 1, '箱'), (1, '件', '', '', '', 10, '包')"));
  }
  void cleanupTestCase() { delete dbs; }

  void verdicts_data() {
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("process");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("shown");  // the verdict's notices, "text|title"
    const QString goods = QStringLiteral("在库中没有找到或有多个该货品！");
    const QString row = QStringLiteral("该货品在分仓中没找到或错误！|提示");
    const QString jia = QStringLiteral("甲仓"), ding = QStringLiteral("丁仓");
    // The typed parameters turn plain literals into the types declared with addColumn, which the
    // streamed values must match in order. Status 9 marks a line row that should pass; verdicts
    // compares it as 0.
    auto add = [](const char* name, const char* routine, const QString& code, double qty, const QString& process,
                  const QString& warehouse, const QString& unit, int status, const QStringList& shown) {
      QTest::newRow(name) << QString::fromLatin1(routine) << code << qty << process << warehouse << unit << status << shown;
    };
    add("check: goods missing", "check", "X9", 1, "", jia, "", 1, {goods + "|保存"});
    add("check: goods doubled", "check", "D1", 1, "", jia, "", 1, {goods + "|保存"});
    add("check: warehouse row missing", "check", "N1", 1, "", "乙仓", "", 1, {row});
    add("check: unknown warehouse", "check", "G1", 1, "", ding, "", 1, {row});
    add("check: unknown process", "check", "G1", 1, "无此工序", jia, "", 1, {"工序[无此工序]]没找到或多个!|保存"});
    // Both the warehouse row and the process are unknown here, and the single notice expected is
    // the one for the row, so checkStock must test the row first and stop there.
    add("check: row missing comes before the process", "check", "N1", 1, "无此工序", "乙仓", "", 1, {row});
    // A shortage begins above the stock held: 5 of 5 gives status 0, 6 of 5 gives status 2 without
    // a notice.
    add("check: stock equal to the quantity", "check", "G1", 5, "", jia, "", 0, {});
    add("check: one short", "check", "G1", 6, "", jia, "", 2, {});
    add("check: trailing blanks ignored", "check", "G1  ", 5, "", "甲仓 ", "", 0, {});
    add("check: process stock equal", "check", "G1", 3, "打磨", jia, "", 0, {});
    add("check: process stock short", "check", "G1", 3.5, "打磨", jia, "", 2, {});
    add("check: empty process column", "check", "G1", 0.0001, "抛光", jia, "", 2, {});
    add("post: goods missing", "post", "X9", 1, "", jia, "", 1, {goods + "|保存"});
    add("post: goods doubled", "post", "D1", 1, "", jia, "", 1, {goods + "|保存"});
    add("post: warehouse row missing", "post", "N1", 1, "", "乙仓", "", 1, {row});
    // postStock refuses an unknown process with status 1 but no notice, where checkStock returns
    // one for the same fault. A caller can't take an empty notice list to mean success.
    add("post: unknown process is silent", "post", "G1", 1, "无此工序", jia, "", 1, {});
    add("line: base unit", "line", "G1", 0, "", jia, "件", 9, {});
    add("line: rule of the goods", "line", "G1", 0, "", jia, "箱", 9, {});
    add("line: rule for all goods", "line", "G2", 0, "", jia, "包", 9, {});
    add("line: no rule", "line", "G2", 0, "", jia, "箱", 1, {"G2单位换算不成立！|"});
    // Two notices in this order mean that checkLineGoods goes on to the warehouse row after a
    // failed unit conversion.
    add("line: no rule and no warehouse row", "line", "N1", 0, "", "乙仓", "箱", 1, {"N1单位换算不成立！|", row});
    add("line: goods missing", "line", "X9", 0, "", jia, "件", 1, {goods + "|"});
  }
  void verdicts() {
    QFETCH(QString, routine);
    QFETCH(QString, code);
    QFETCH(double, qty);
    QFETCH(QString, process);
    QFETCH(QString, warehouse);
    QFETCH(QString, unit);
    QFETCH(int, status);
    QFETCH(QStringList, shown);
    db::Transaction scratch(c());
    const QString before = snapshot(c());
    // Starts at -1, a status no row expects, so a misspelt routine name that matches none of the
    // three branches fails the comparison.
    stock::Verdict verdict{-1, {}};
    if (routine == QLatin1String("check")) verdict = stock::checkStock(c(), code, qty, process, warehouse);
    if (routine == QLatin1String("post")) verdict = stock::postStock(c(), code, qty, process, warehouse, -1);
    if (routine == QLatin1String("line")) verdict = stock::checkLineGoods(c(), unit, code, warehouse);
    QStringList messages;
    for (const auto& m : verdict.notices) messages << m.text + '|' + m.title;
    QCOMPARE(messages, shown);
    QCOMPARE(verdict.status, status == 9 ? 0 : status);
    QCOMPARE(snapshot(c()), before);
  }

  void postingMovesBothRows_data() {
    QTest::addColumn<QString>("process");
    QTest::addColumn<int>("sign");
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("change");
    QTest::addColumn<QString>("typed");   // goods code and warehouse as typed
    QTest::newRow("out of plain stock") << "" << -1 << "库存数量" << -5.0 << "G1|甲仓";
    QTest::newRow("into plain stock") << "" << 1 << "库存数量" << 5.0 << "G1|甲仓";
    QTest::newRow("typed with trailing blanks") << "" << 1 << "库存数量" << 5.0 << "G1  |甲仓 ";
    QTest::newRow("process in slot 1") << "打磨" << 1 << "A1" << 5.0 << "G1|甲仓";
    // G1 has nothing in A40, so this row also shows that postStock lets stock fall below zero and
    // still returns status 0.
    QTest::newRow("process in slot 40, the last column") << "抛光" << -1 << "A40" << -5.0 << "G1 |甲仓";
  }
  void postingMovesBothRows() {
    QFETCH(QString, process);
    QFETCH(int, sign);
    QFETCH(QString, column);
    QFETCH(double, change);
    QFETCH(QString, typed);
    testing::ScriptedDriver driver;
    db::Transaction scratch(c());
    const QString g = QStringLiteral("G1"), w = QStringLiteral("甲仓");
    const double total = stockOf(c(), "kuchun", g, w, column), here = stockOf(c(), "FCkuchun", g, w, column);
    const double plain = stockOf(c(), "kuchun", g, w, "库存数量");
    // The typed text is split at the bar, blanks included. The stock is read back under the
    // unpadded names, so a padded posting must land in the same rows.
    const stock::Verdict v = stock::postStock(c(), typed.section('|', 0, 0), 5, process, typed.section('|', 1), sign);
    QCOMPARE(v.status, 0);
    QVERIFY(v.notices.isEmpty());
    QCOMPARE(stockOf(c(), "kuchun", g, w, column), total + change);
    QCOMPARE(stockOf(c(), "FCkuchun", g, w, column), here + change);
    if (!process.isEmpty()) QCOMPARE(stockOf(c(), "kuchun", g, w, "库存数量"), plain);
    QVERIFY(driver.messages.isEmpty());
    QCOMPARE(balanceFault(c()), QString());
  }

  // Any sequence of postings, plain and per process, in and out, keeps every goods' totals equal
  // to the sums over its warehouse rows, and each row holds exactly what was posted to it.
  void balanceHoldsAfterAnySequence_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("postings");
    QTest::newRow("seed 1") << 1u << 300;
    QTest::newRow("seed 2") << 2u << 300;
    QTest::newRow("seed 77") << 77u << 300;
  }
  void balanceHoldsAfterAnySequence() {
    QFETCH(quint32, seed);
    QFETCH(int, postings);
    db::Transaction scratch(c());
    QRandomGenerator rnd(seed);
    const QStringList processes{QString(), QStringLiteral("打磨"), QStringLiteral("抛光")};
    const QStringList columns{QStringLiteral("库存数量"), QStringLiteral("A1"), QStringLiteral("A40")};
    QHash<QString, double> expected;   // goods|warehouse|column -> stock
    // G1 alone has stock to start from. Keys for G2 appear when first posted to, as QHash creates
    // a missing double as 0.0.
    for (const QString& w : Warehouses)
      for (const QString& col : columns) expected[QStringLiteral("G1|%1|%2").arg(w, col)] = stockOf(c(), "FCkuchun", "G1", w, col);
    db::Transaction tx(c());
    for (int i = 0; i < postings; ++i) {
      const QString goods = rnd.bounded(2) ? QStringLiteral("G1") : QStringLiteral("G2");
      const QString w = Warehouses.at(rnd.bounded(Warehouses.size()));
      // One index picks the process and its column, so the two lists above must stay in the same
      // order.
      const int p = rnd.bounded(processes.size());
      const double qty = rnd.bounded(1, 400) / 4.0;   // quarters: exact in binary and in four decimals
      const int sign = rnd.bounded(2) ? 1 : -1;
      QCOMPARE(stock::postStock(c(), goods, qty, processes.at(p), w, sign).status, 0);
      expected[QStringLiteral("%1|%2|%3").arg(goods, w, columns.at(p))] += sign * qty;
    }
    tx.commit();
    QCOMPARE(balanceFault(c()), QString());
    // balanceFault alone would miss a posting booked to the wrong warehouse, since the sums would
    // still agree. Comparing the rows with the running figures catches that.
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
      const QStringList k = it.key().split('|');
      QCOMPARE(stockOf(c(), "FCkuchun", k[0], k[1], k[2]), it.value());
    }
  }

  // A posting that changes only one of its two rows is undone and reported, never taken as done.
  void postingChangesBothRowsOrNeither_data() {
    QTest::addColumn<bool>("statementFails");
    QTest::newRow("warehouse row silently not changed") << false;
    QTest::newRow("warehouse row update fails") << true;
  }
  void postingChangesBothRowsOrNeither() {
    QFETCH(bool, statementFails);
    testing::ScriptedDriver driver;
    // Both databases undo a created trigger on rollback, so scratch also removes block_fck for
    // later tests.
    db::Transaction scratch(c());
    if (c().isSqlite()) {
      // In SQLite, raise(ignore) in a before trigger skips the row and lets the statement succeed
      // with nothing changed, while raise(abort) makes the statement fail.
      c().execute(QStringLiteral("create trigger block_fck before update on FCkuchun begin select raise(%1); end")
                      .arg(statementFails ? QStringLiteral("abort, 'blocked'") : QStringLiteral("ignore")));
    } else {
      // The same two cases in PostgreSQL: a before row trigger that returns null skips the row
      // without an error, and raise exception fails the statement.
      c().execute(QStringLiteral("create function block_fck() returns trigger language plpgsql as $$ begin %1; end $$")
                      .arg(statementFails ? QStringLiteral("raise exception 'blocked'") : QStringLiteral("return null")));
      c().execute(QStringLiteral("create trigger block_fck before update on FCkuchun for each row execute function block_fck()"));
    }
    const QString before = snapshot(c());
    {
      db::Transaction tx(c());
      if (statementFails) {
        // A failed statement ends the caller's work, which then rolls back as a whole.
        QVERIFY_THROWS_EXCEPTION(db::DbError, stock::postStock(c(), "G1", 2, "", "甲仓", 1));
      } else {
        const stock::Verdict v = stock::postStock(c(), "G1", 2, "", "甲仓", 1);
        // The skipped update raises no error, so postStock has to notice from its result that the
        // warehouse row did not change.
        QCOMPARE(v.status, 1);
        QCOMPARE(v.notices.value(0).text, QStringLiteral("该货品在分仓中没找到或错误！"));
        QCOMPARE(snapshot(c()), before);   // a refused posting changed nothing within the caller's work
        tx.commit();
      }
    }
    // Taken after the inner transaction has ended: once a statement fails, PostgreSQL refuses
    // further commands until a rollback.
    QCOMPARE(snapshot(c()), before);
  }

  // A document's pass: a shortage goes negative and goes on; a refused line stops the pass with the
  // notice of the first refused line as entered (D1, known twice, sorts first), and the caller's
  // rollback takes back the lines posted before it.
  void documentPass() {
    testing::ScriptedDriver driver;
    const QString before = snapshot(c());
    const double held = stockOf(c(), "FCkuchun", "G1", "甲仓", "库存数量");
    {
      db::Transaction tx(c());
      // Taking held + 2 from held leaves -2, and 1 from G2's empty A1 leaves -1. Neither shortage
      // stops the pass.
      stock::postLines(c(), {{"G1", held + 2, "甲仓", {}}, {"G2", 1, "乙仓", "打磨"}}, -1);
      QCOMPARE(stockOf(c(), "FCkuchun", "G1", "甲仓", "库存数量"), -2.0);
      QCOMPARE(stockOf(c(), "FCkuchun", "G2", "乙仓", "A1"), -1.0);
      QCOMPARE(balanceFault(c()), QString());
    }
    QCOMPARE(snapshot(c()), before);
    {
      db::Transaction tx(c());
      try {
        // D1 would be refused with the text for doubled goods. Expecting the missing warehouse row
        // instead shows that N1, entered earlier, decides the notice although it sorts later.
        stock::postLines(c(), {{"G1", 1, "甲仓", {}}, {"N1", 1, "乙仓", {}}, {"D1", 1, "甲仓", {}}}, 1);
        QFAIL("the pass went on past a refused line");
      } catch (const docs::Refusal& r) {
        QCOMPARE(r.message + '|' + r.title, QStringLiteral("该货品在分仓中没找到或错误！|提示"));
        QVERIFY(r.keepForm);
      }
    }
    QCOMPARE(snapshot(c()), before);
    QVERIFY(driver.messages.isEmpty());
  }

  // Two workstations posting to the same goods at the same time lose no update.
  void concurrentPostingsLoseNothing() {
    const int perWorker = 150;
    std::atomic<int> failures{0};
    QString firstFailure;
    QMutex failureLock;
    auto worker = [&](double qty, int sign) {
      // Qt allows a database connection to be used only in the thread that created it, so it is
      // made inside the worker.
      db::Connection conn;
      dbs->openAnother(conn);
      for (int i = 0; i < perWorker; ++i) {
        // Failures are caught here because an exception leaving a thread's function ends the
        // program. The atomic counts them; the text needs the mutex because two threads must not
        // write one QString at once.
        try {
          db::Transaction tx(conn);
          // i % 3 is 0 for 50 of the 150 rounds, which post to 打磨; the other 100 post to plain
          // stock.
          const auto v = stock::postStock(conn, QStringLiteral("G1"), qty, i % 3 ? QString() : QStringLiteral("打磨"),
                                          QStringLiteral("甲仓"), sign);
          // A refused verdict is thrown as an error so that it skips the commit and is counted
          // with the database failures.
          if (v.status != stock::Ok) throw db::DbError(QStringLiteral("verdict %1").arg(v.status));
          tx.commit();
        } catch (const db::DbError& e) {
          ++failures;
          QMutexLocker l(&failureLock);
          if (firstFailure.isEmpty()) firstFailure = e.text;
        }
      }
    };
    const double plain = stockOf(c(), "FCkuchun", "G1", "甲仓", "库存数量");
    const double process = stockOf(c(), "FCkuchun", "G1", "甲仓", "A1");
    std::unique_ptr<QThread> a(QThread::create(worker, 1.0, 1));
    std::unique_ptr<QThread> b(QThread::create(worker, 0.25, -1));
    a->start();
    b->start();
    QVERIFY(a->wait(120000));
    QVERIFY(b->wait(120000));
    QVERIFY2(failures == 0, qPrintable(firstFailure));
    // 100 plain and 50 process postings each: +1 from one, -0.25 from the other
    QCOMPARE(stockOf(c(), "FCkuchun", "G1", "甲仓", "库存数量"), plain + 100 * 1.0 - 100 * 0.25);
    // The net change in A1 is 50 - 12.5 = 37.5, and plain stock gains 100 - 25 = 75. One
    // overwritten update would shift these figures.
    QCOMPARE(stockOf(c(), "FCkuchun", "G1", "甲仓", "A1"), process + 50 * 1.0 - 50 * 0.25);
    QCOMPARE(balanceFault(c()), QString());
  }

  // Documents posting the same goods in different entry orders at once never deadlock: the pass
  // takes its rows in one fixed order, whatever order the lines were entered in.
  void concurrentPassesNeverDeadlock() {
    if (!c().isPostgres()) QSKIP("SQLite takes the whole database for the transaction");
    const int workers = 4, perWorker = 60;
    std::atomic<int> failures{0};
    QString firstFailure;
    QMutex failureLock;
    auto worker = [&](quint32 seed) {
      db::Connection conn;
      dbs->openAnother(conn);
      QRandomGenerator rng(seed);
      for (int i = 0; i < perWorker; ++i) {
        // Four lines over six possible rows (two goods, three warehouses) make passes overlap
        // often, in differing orders, and a pass may name the same row twice.
        QList<stock::Move> moves;
        for (int n = 0; n < 4; ++n)
          moves << stock::Move{rng.bounded(2) ? QStringLiteral("G1") : QStringLiteral("G2"), 1,
                               Warehouses[rng.bounded(int(Warehouses.size()))], {}};
        try {
          db::Transaction tx(conn);
          stock::postLines(conn, moves, rng.bounded(2) ? 1 : -1);
          tx.commit();
        } catch (const db::DbError& e) {
          // PostgreSQL breaks a deadlock by failing one of the transactions, which arrives here as
          // a DbError and is counted.
          ++failures;
          QMutexLocker l(&failureLock);
          if (firstFailure.isEmpty()) firstFailure = e.text;
        }
      }
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < workers; ++w) threads.emplace_back(QThread::create(worker, quint32(w + 1)));
    for (auto& t : threads) t->start();
    for (auto& t : threads) QVERIFY(t->wait(120000));
    QVERIFY2(failures == 0, qPrintable(QStringLiteral("%1 passes failed: ").arg(failures.load()) + firstFailure));
    // The moves are random, so no final figure is expected, but any mix of whole passes must keep
    // totals and warehouse rows equal.
    QCOMPARE(balanceFault(c()), QString());
  }

  // The shortage check holds the warehouse row until the checking transaction ends, so no other
  // workstation can take the stock between the check and the posting.
  void shortageCheckLocksItsRow() {
    if (!c().isPostgres()) QSKIP("SQLite takes the whole database for the transaction");
    db::Connection other;
    dbs->openAnother(other);
    // Both connections are used by this one thread, so a wait for the lock would last forever. The
    // timeout makes the blocked statement fail after 300 ms.
    other.execute(QStringLiteral("set lock_timeout = '300ms'"));
    testing::ScriptedDriver driver;
    const double held = stockOf(c(), "FCkuchun", "G1", "甲仓", "库存数量");
    {
      db::Transaction tx(c());
      QCOMPARE(stock::checkStock(c(), "G1", held, "", "甲仓").status, 0);
      db::Transaction otherTx(other);
      QVERIFY_THROWS_EXCEPTION(db::DbError, stock::postStock(other, "G1", held, "", "甲仓", -1));
    }
    // tx has ended and given up its lock, so the same posting now goes through. The earlier
    // otherTx ended with the block after its failed statement, so a new transaction is needed.
    db::Transaction otherTx(other);
    QCOMPARE(stock::postStock(other, "G1", held, "", "甲仓", -1).status, int(stock::Ok));
    otherTx.commit();
    // held - held = 0, and since the posting is committed, a test added after this one finds G1
    // empty in 甲仓.
    QCOMPARE(stockOf(c(), "FCkuchun", "G1", "甲仓", "库存数量"), 0.0);
  }
};

QTEST_MAIN(StockTest)
#include "StockTest.moc"
