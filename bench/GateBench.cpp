// The cost of the gate every statement passes (the liveness check, the waits with their limit on
// silence, the reconnect's bookkeeping) at zero latency: one-value reads through a Connection beside
// the same reads sent bare through libpq on a connection of its own, median per statement.
//   gate_bench 127.0.0.1:5432 [statements=N]   role from PGUSER; the database lorvan_gate_bench is made
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

#include "platform/Connection.h"
#include "platform/ConnectionPg.h"

namespace {

double medianMicros(std::vector<qint64> ns) {
  std::sort(ns.begin(), ns.end());
  return ns.empty() ? 0 : double(ns[ns.size() / 2]) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QString server;
  int statements = 5000;
  for (const QString& a : args) {
    if (a.startsWith(QLatin1String("statements="))) statements = a.mid(11).toInt();
    else server = a;
  }
  if (!server.contains(u':')) {
    std::fprintf(stderr, "usage: gate_bench host:port [statements=N]\n");
    return 2;
  }
  const QStringList hp = server.split(u':');
  db::Connection c;
  if (!c.open({db::Engine::Postgres, hp.value(0), QStringLiteral("lorvan_gate_bench"), hp.value(1).toInt()})) {
    std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
    return 3;
  }
  const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=lorvan_gate_bench").arg(hp.value(0), hp.value(1)).toUtf8();
  PGconn* bare = PQconnectdb(conninfo.constData());
  if (PQstatus(bare) != CONNECTION_OK) {
    std::fprintf(stderr, "%s\n", PQerrorMessage(bare));
    return 3;
  }
  std::vector<qint64> through, floor;
  const qint64 tripsBefore = db::pg::roundTrips();
  QElapsedTimer t;
  for (int i = 0; i < statements; ++i) {
    t.start();
    if (c.scalar(QStringLiteral("select ?::int"), {i}).toInt() != i) return 4;
    through.push_back(t.nsecsElapsed());
    const QByteArray v = QByteArray::number(i);
    const char* values[] = {v.constData()};
    t.start();
    PGresult* r = PQexecParams(bare, "select $1::int", 1, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) return 4;
    PQclear(r);
    floor.push_back(t.nsecsElapsed());
  }
  const qint64 trips = db::pg::roundTrips() - tripsBefore;
  std::printf("%d one-value reads at zero latency, median per statement:\n", statements);
  std::printf("  through the program's connection  %8.1f us  (%lld round trips)\n", medianMicros(through), trips);
  std::printf("  bare libpq, blocking              %8.1f us\n", medianMicros(floor));
  PQfinish(bare);
  return 0;
}
