#pragma once
// What the report benches share: the business database on SQLite in a temporary folder or as a new
// database on a PostgreSQL server named "host:port" on the command line (role from PGUSER), the
// working database always a local SQLite file, both with the full schema; and the median time of
// a few runs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "db/Schema.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"

namespace reportbench {

class Databases {
public:
  // Reads "[host:port] [documents]"; false (the reason printed) when a database cannot be had.
  bool open(int argc, char** argv, const QString& name, int& documents) {
    target_ = {db::Engine::Sqlite, dir_.path() + QStringLiteral("/bench.db"), {}, -1};
    for (int i = 1; i < argc; ++i) {
      const QString a = QString::fromLocal8Bit(argv[i]);
      if (a.contains(QLatin1Char(':')))
        target_ = {db::Engine::Postgres, a.section(QLatin1Char(':'), 0, 0),
                   QStringLiteral("%1_%2").arg(name).arg(QCoreApplication::applicationPid()), a.section(QLatin1Char(':'), 1).toInt()};
      else
        numbers << (documents = a.toInt());
    }
    if (!business.open(target_) || !work.open({db::Engine::Sqlite, dir_.path() + QStringLiteral("/work.db"), {}, -1})) {
      std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(target_.describe()), qPrintable(business.lastError()));
      return false;
    }
    for (auto [c, store] : {std::pair{&business, db::Store::Business}, std::pair{&work, db::Store::Work}}) {
      const QString err = db::createDatabase(*c, store);
      if (!err.isEmpty()) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(err));
        return false;
      }
    }
    // As the program does: report builds read a business file attached to the working connection.
    db::dialect::attachBusiness(work, business);
    return true;
  }
  const char* engine() const { return business.isSqlite() ? "SQLite" : "PostgreSQL"; }
  // Closes the business database and drops it from the server it was made on.
  void close() {
    business.close();
    if (target_.engine != db::Engine::Postgres) return;
    db::Connection admin;
    db::Target t = target_;
    t.database = QStringLiteral("postgres");
    if (admin.open(t, false)) admin.tryExecute(QStringLiteral("drop database if exists %1").arg(target_.database));
  }

  db::Connection business, work;
  QList<int> numbers;   // the numbers given on the command line, in order

private:
  QTemporaryDir dir_;
  db::Target target_;
};

// The floor of an aggregate: its statement read bare to the end, the third column summed so the
// read cannot be skipped.
inline void bareAggregate(db::Connection& business, const QString& sql, const QVariantList& binds) {
  QSqlQuery q(business.database());
  q.setForwardOnly(true);
  q.prepare(sql);
  for (const QVariant& v : binds) q.addBindValue(v);
  q.exec();
  double sink = 0;
  while (q.next()) sink += q.value(2).toDouble();
  if (sink == 0.123) std::printf(" ");
}

// Median milliseconds of `runs` runs.
inline double timed(int runs, const std::function<void()>& run) {
  QList<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    ms << t.nsecsElapsed() / 1e6;
  }
  std::sort(ms.begin(), ms.end());
  return ms.at(ms.size() / 2);
}

// Median milliseconds of each of `runs`, run in turn `rounds` times (a, b, c, a, b, c, …), so a
// machine whose load changes meanwhile weighs on all of them alike.
inline QList<double> alternated(int rounds, const QList<std::function<void()>>& runs) {
  QList<QList<double>> ms(runs.size());
  for (int r = 0; r < rounds; ++r)
    for (int i = 0; i < runs.size(); ++i) {
      QElapsedTimer t;
      t.start();
      runs[i]();
      ms[i] << t.nsecsElapsed() / 1e6;
    }
  QList<double> medians;
  for (QList<double>& m : ms) {
    std::sort(m.begin(), m.end());
    medians << m.at(m.size() / 2);
  }
  return medians;
}

// The numbers on the command line after the options, in order, each missing one its default:
// the sizes of a run (goods, lines, months, …), so growth can be run.
inline QList<int> sizes(int argc, char** argv, QList<int> defaults) {
  int n = 0;
  for (int i = 1; i < argc && n < defaults.size(); ++i) {
    bool ok = false;
    const int v = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    if (ok) defaults[n++] = v;
  }
  return defaults;
}

// Every row of a query as text, for comparing what two builds left.
inline QStringList tableText(db::Connection& c, const QString& sql) {
  QSqlQuery q = c.select(sql);
  QStringList out;
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i) cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

// The program and its floor in `rounds` rounds, run in turn (which goes first alternates): each
// round's times in ms, the program's in `ours` and the floor's in `floor`.
inline void alternatedTimes(int rounds, const std::function<void()>& program, const std::function<void()>& base,
                            QList<double>& ours, QList<double>& floor) {
  for (int i = 0; i < rounds; ++i) {
    const QList<double> ms = i % 2 ? alternated(1, {base, program}) : alternated(1, {program, base});
    ours << ms.at(i % 2);
    floor << ms.at(1 - i % 2);
  }
}

// The ratio of the program to its floor in each of `rounds` alternated rounds.
inline QList<double> alternatedRatios(int rounds, const std::function<void()>& ours, const std::function<void()>& floor) {
  QList<double> a, b, ratios;
  alternatedTimes(rounds, ours, floor, a, b);
  for (int i = 0; i < rounds; ++i) ratios << a.at(i) / b.at(i);
  return ratios;
}

// The program against its floor in `rounds` alternated rounds: the median times, and the minimum,
// median and maximum of the rounds' ratios.
struct Ratio {
  double ours = 0, floor = 0, min = 0, median = 0, max = 0;
};
inline Ratio ratio(int rounds, const std::function<void()>& ours, const std::function<void()>& floor) {
  QList<double> a, b, r;
  alternatedTimes(rounds, ours, floor, a, b);
  for (int i = 0; i < rounds; ++i) r << a.at(i) / b.at(i);
  for (QList<double>* l : {&a, &b, &r}) std::sort(l->begin(), l->end());
  return {a.at(rounds / 2), b.at(rounds / 2), r.first(), r.at(rounds / 2), r.last()};
}

// "min … median … max …" of ratios; the median is returned.
inline double printRatios(const char* label, QList<double> ratios) {
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios.at(ratios.size() / 2);
  std::printf("%s: ratio min %.2f median %.2f max %.2f (%d rounds)\n", label, ratios.first(), median, ratios.last(),
              int(ratios.size()));
  return median;
}

}  // namespace reportbench
