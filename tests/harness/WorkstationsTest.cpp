// LORVAN_DB_TEST
// Eight workstations at once, each a thread with its own connection, saving and deleting every
// registered document type on shared goods, warehouses, suppliers and orders. Afterwards stock
// equals what the surviving documents posted, the stock balance and the index hold, and no action
// reported success without its rows or failure with its rows. With every workstation proposing the
// day's first number, numbers clash at the re-check and at the unique index: each clash is renumbered,
// none fails on its number. LORVAN_STRESS=1: 1,000 actions each.
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include "harness/Harness.h"
#include "platform/Clock.h"
#include "support/TestDatabases.h"

using namespace harness;

namespace {

struct Entry {
  int document;   // index into the registry's documents
  bool save;
  bool ok;
  QString number, token, message;
};

using Stock = QMap<QPair<QString, QString>, double>;

Stock warehouseStock(db::Connection& c) {
  Stock s;
  QSqlQuery q = c.select(QStringLiteral("select 分仓库名, 货品编码, 库存数量 from FCkuchun"));
  while (q.next()) s[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] = q.value(2).toDouble();
  return s;
}

int rowsOf(db::Connection& c, const ConcurrentDocument& d, const QString& token) {
  // Our own table and column names; the token is bound.
  return c.scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(d.lineTable, d.tokenColumn), {token}).toInt();
}

// What an action's entry names and what the database holds under its number now, for a report.
QString entryNow(db::Connection& c, const ConcurrentDocument& d, const Entry& e, int station, int at) {
  const int index = c.scalar(QStringLiteral("select count(*) from SearchDG where 单号 = ? and 业务类型 = ?"), {e.number, d.kind}).toInt();
  const int lines = c.scalar(QStringLiteral("select count(*) from %1 where 单号 = ?").arg(d.lineTable), {e.number}).toInt();
  return QStringLiteral("[workstation %1 action %2, token '%3'; now %4 index rows, %5 lines]")
      .arg(station).arg(at).arg(e.token).arg(index).arg(lines);
}

// One workstation: its own connection, its own random mix.
void work(const db::Target& target, int station, int actions, const Shared& shared, QList<Entry>* log) {
  db::Connection c;
  if (!c.open(target, false)) {
    log->append({0, true, false, {}, {}, QStringLiteral("cannot connect: ") + c.lastError()});
    return;
  }
  QRandomGenerator rng(quint32(1000 + station));
  const auto& docs = Registry::instance().documents();
  for (int i = 0; i < actions; ++i) {
    const int d = rng.bounded(int(docs.size()));
    const ConcurrentDocument& doc = docs[d];
    if (rng.bounded(10) < 6) {
      const QString token = QStringLiteral("W%1-%2").arg(station).arg(i);
      const Outcome o = doc.save(c, shared, rng, token);
      log->append({d, true, o.ok, o.number, token, o.message});
      continue;
    }
    // Delete a stored document of the type, chosen at random, with the token its lines carry. Both
    // are read in one statement: read one after the other, another workstation could delete the
    // document in between and leave an empty token, against which no row count proves anything.
    QString number, token;
    try {
      const int n = c.scalar(QStringLiteral("select count(*) from SearchDG where 业务类型 = ?"), {doc.kind}).toInt();
      if (n == 0) continue;
      // Our own table and column names.
      QSqlQuery q = c.select(QStringLiteral("select s.单号, (select min(l.%1) from %2 l where l.单号 = s.单号) from SearchDG s "
                                            "where s.业务类型 = ? order by s.单号 limit 1 offset ?")
                                 .arg(doc.tokenColumn, doc.lineTable),
                             {doc.kind, int(rng.bounded(n))});
      if (!q.next()) continue;
      number = q.value(0).toString();
      token = q.value(1).toString();
    } catch (const db::DbError&) {
      continue;
    }
    if (number.isEmpty()) continue;
    const Outcome o = doc.erase(c, number);
    log->append({d, false, o.ok, number, token, o.message});
  }
}

}  // namespace

class WorkstationsTest : public QObject {
  Q_OBJECT
private slots:
  void eightWorkstations_data() {
    QTest::addColumn<bool>("stale");
    QTest::newRow("fresh numbers") << false;
    QTest::newRow("numbers forced to clash") << true;
  }
  void eightWorkstations() {
    QFETCH(bool, stale);
    proposeStaleNumbers(stale);
    const struct Restore {
      ~Restore() { proposeStaleNumbers(false); }
    } restore;
    const int stations = 8;
    const int actions = qEnvironmentVariableIntValue("LORVAN_STRESS") ? 1000 : 25;
    Session s;
    QuietDriver quiet;
    const auto& docs = Registry::instance().documents();
    QVERIFY(!docs.isEmpty());
    const Shared shared{{"G1", "G2", "G3", "G4"}, {"原料仓", "成品仓"}, {"华丰五金"}};
    const Stock initial = warehouseStock(s.business());

    QList<QList<Entry>> logs(stations);
    QList<QThread*> threads;
    for (int w = 0; w < stations; ++w)
      threads << QThread::create(work, s.dbs().businessTarget, w, actions, shared, &logs[w]);
    for (QThread* t : threads) t->start();
    for (QThread* t : threads) {
      QVERIFY(t->wait());
      delete t;
    }

    db::Connection& c = s.business();
    QStringList faults;
    QSet<QString> erasedTokens, erasedNumbers;
    int done = 0, refused = 0;
    for (const auto& log : logs)
      for (const Entry& e : log) {
        (e.ok ? done : refused) += 1;
        if (!e.save && e.ok) {
          erasedTokens << e.token;
          erasedNumbers << e.number;
        }
      }
    for (int w = 0; w < stations; ++w)
      for (int i = 0; i < logs[w].size(); ++i) {
        const Entry& e = logs[w][i];
        const ConcurrentDocument& d = docs[e.document];
        const int rows = rowsOf(c, d, e.token);
        if (e.save && e.ok && rows == 0 && !erasedTokens.contains(e.token) && !erasedNumbers.contains(e.number))
          faults << QStringLiteral("%1 %2 reported saved without its rows").arg(d.kind, e.number);
        if (e.save && !e.ok && rows > 0)
          faults << QStringLiteral("%1 %2 reported failed (%3) with its rows").arg(d.kind, e.number, e.message);
        if (!e.save && e.ok && rows > 0) faults << QStringLiteral("%1 %2 reported deleted with its rows").arg(d.kind, e.number);
        // Another workstation may have deleted it first (and a later save may reuse its number).
        if (!e.save && !e.ok && rows == 0 && !erasedTokens.contains(e.token) && !erasedNumbers.contains(e.number))
          faults << QStringLiteral("%1 %2 reported not deleted (%3) without its rows %4")
                        .arg(d.kind, e.number, e.message, entryNow(c, d, e, w, i));
        if (e.message.startsWith(QLatin1String("cannot connect"))) faults << e.message;
        if (!e.ok && e.message.isEmpty()) faults << QStringLiteral("%1 %2 failed without a message").arg(d.kind, e.number);
        // Every document takes its rows in the one shared order, so no two workstations wait in a circle.
        if (e.message.contains(QLatin1String("deadlock")))
          faults << QStringLiteral("%1 %2 deadlocked: %3").arg(d.kind, e.number, e.message);
        static const QRegularExpression clash(QStringLiteral("duplicate key|UNIQUE constraint|unique|单号冲突"),
                                              QRegularExpression::CaseInsensitiveOption);
        if (e.save && !e.ok && clash.match(e.message).hasMatch())
          faults << QStringLiteral("%1 %2 failed on its number: %3").arg(d.kind, e.number, e.message);
      }

    // Stock is what the surviving documents posted on top of the fixture.
    Stock expected = initial;
    for (const ConcurrentDocument& d : docs) {
      const auto posted = d.posted(c);
      for (auto it = posted.cbegin(); it != posted.cend(); ++it) expected[it.key()] += it.value();
    }
    const Stock now = warehouseStock(c);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
      if (qAbs(now.value(it.key()) - it.value()) > 1e-6)
        faults << QStringLiteral("stock of %1 in %2 is %3, the documents posted %4")
                      .arg(it.key().second, it.key().first)
                      .arg(now.value(it.key()))
                      .arg(it.value());
    const QString broken = consistencyFault(c);
    if (!broken.isEmpty()) faults << broken;
    // Every receipt has one payable of its amount.
    const int unpaid = c.scalar(QStringLiteral("select count(*) from SearchDG s where s.业务类型 = ? and "
                                               "(select count(*) from YFKminxi y where y.单号 = s.单号) <> 1"),
                                {QStringLiteral("采购收货")})
                           .toInt();
    if (unpaid) faults << QStringLiteral("%1 receipts without exactly one payable").arg(unpaid);
    const double payable = c.scalar(QStringLiteral("select coalesce(sum(应付金额), 0) from YFKminxi")).toDouble();
    // Returns lower the payable by their amount.
    const double received = c.scalar(QStringLiteral("select coalesce(sum(金额), 0) from Csouhuo")).toDouble() -
                            c.scalar(QStringLiteral("select coalesce(sum(金额), 0) from Ctuihuo")).toDouble();
    if (qAbs(payable - received) > 0.005)
      faults << QStringLiteral("payables %1 against receipts less returns %2").arg(payable).arg(received);

    QMap<QString, int> reasons;
    for (const auto& log : logs)
      for (const Entry& e : log)
        if (!e.ok) reasons[e.message.left(60)] += 1;
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it) qInfo("%5d x %s", it.value(), qPrintable(it.key()));
    printFigure(QStringLiteral("concurrent actions"), done + refused);
    printFigure(QStringLiteral("concurrent actions done"), done);
    printFigure(QStringLiteral("concurrent actions refused or failed"), refused);
    if (faults.size() > 10) faults = faults.mid(0, 10) << QStringLiteral("...");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(done > 0);
  }
};

QTEST_MAIN(WorkstationsTest)
#include "WorkstationsTest.moc"
