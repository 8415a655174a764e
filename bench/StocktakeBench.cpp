// Saving a 10000-line stocktake against 10000 goods in 10 warehouses and browsing it back in the
// stocktake window (its own load of a saved document into its line buffer and grid), next to the
// floor: the same reads, updates and inserts by bare prepared statements in one transaction, and
// the same read-back by a bare query and prepared inserts. Median times.
//   stocktake_bench                 SQLite in a temporary folder
//   stocktake_bench 127.0.0.1:5432  SQLite, then a new database on that PostgreSQL server
#include <QApplication>
#include <QTableView>
#include <QTextDocument>
#include <QUrl>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/Session.h"
#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"
#include "platform/Transaction.h"
#include "warehouse/StocktakeService.h"
#include "widgets/document/LineBuffer.h"
#include "widgets/document/DocumentForm.h"
#include "warehouse/CcPandian.h"

// Defined in another source. main calls it before run asks Forms for CcPandian by name.
void register_warehouse();

namespace {
// kGoods is also the number of lines in the stocktake, so each goods is counted exactly once per
// document. kRuns is odd, which gives median a true middle value.
const int kGoods = 10000, kWarehouses = 10, kRuns = 5;

// Pads to five digits, so code(42) is "B00042" and the 10000 codes run from B00000 to B09999 at
// equal width. generate and stocktakeLines both build codes here, which is what makes the lines
// match the stored goods.
QString code(int i) { return QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')); }
QString warehouse(int i) { return QStringLiteral("仓库%1").arg(i); }

// Fills an empty business database. Both stock columns start at 0, so the stock after a run is
// just the sum of the differences that were saved.
void generate(db::Connection& c) {
  db::Transaction tx(c);
  QSqlQuery shop(c.database()), goods(c.database());
  shop.prepare(QStringLiteral("insert into shop (仓库名) values (?)"));
  goods.prepare(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, ?, ?, ?, ?, 0)"));
  for (int w = 0; w < kWarehouses; ++w) {
    shop.addBindValue(warehouse(w));
    shop.exec();
  }
  for (int g = 0; g < kGoods; ++g) {
    // The values are bound by position and must follow the column order of the insert. The price
    // cycles from 1 to 97: goods 100 gives 1.0 + 100 % 97 = 4.0, the same formula as in
    // stocktakeLines.
    for (const QVariant& v : QVariantList{code(g), QStringLiteral("货品%1").arg(g), 1.0 + g % 97, QStringLiteral("五金"),
                                          QStringLiteral("个"), QStringLiteral("原材料")})
      goods.addBindValue(v);
    goods.exec();
  }
  // The join has no condition, so every warehouse gets a row for every goods: 10 x 10000 = 100000
  // rows. It has to come after both loops, since it reads what they inserted.
  c.execute(QStringLiteral("insert into FCkuchun (分仓库名, 货品编码, 品名规格, 单位, 库存数量) "
                           "select shop.仓库名, kuchun.货品编码, kuchun.品名规格, kuchun.单位, 0 from shop, kuchun"));
  tx.commit();
  // Gathers planner statistics once the tables are full, before anything else is timed.
  c.execute(QStringLiteral("analyze"));
}

QList<docs::DocumentLine> stocktakeLines() {
  QList<docs::DocumentLine> lines;
  for (int i = 0; i < kGoods; ++i) {
    docs::DocumentLine l;
    l.code = code(i);
    l.name = QStringLiteral("货品%1").arg(i);
    l.category = QStringLiteral("五金");
    l.unit = QStringLiteral("个");
    // The quantity is a difference to the stock, not a counted total. Odd lines add 2.5 and even
    // ones take off 1, so both gains and losses are saved.
    l.quantity = i % 2 ? 2.5 : -1;
    l.price = 1.0 + i % 97;
    lines << l;
  }
  return lines;
}

// The floor of a save: per line the check read of the warehouse row, both stock updates and the
// line insert; then the index row and the log row.
void floorSave(db::Connection& c, const QString& number, const QString& wh, const QList<docs::DocumentLine>& lines) {
  // One transaction covers about 40000 statements (four per line). Without it each would commit on
  // its own and the commits would dominate the time.
  db::Transaction tx(c);
  QSqlDatabase d = c.database();
  QSqlQuery chk(d), uw(d), ug(d), ins(d), idx(d), log(d);
  chk.prepare(QStringLiteral("select 库存数量 from FCkuchun where 货品编码 = ? and 分仓库名 = ?"));
  uw.prepare(QStringLiteral("update FCkuchun set 库存数量 = 库存数量 + ? where 货品编码 = ? and 分仓库名 = ?"));
  ug.prepare(QStringLiteral("update kuchun set 库存数量 = 库存数量 + ? where 货品编码 = ?"));
  ins.prepare(QStringLiteral("insert into Kcpd (盘点仓, 货品编码, 品名规格, 加工工序, 货品类别, 货品属性, 单位, 成本价格, 盈亏数量, 金额, "
                             "日期, 单号, 备注) values (?, ?, ?, '', ?, '', ?, ?, ?, ?, ?, ?, '')"));
  double total = 0;
  for (const docs::DocumentLine& l : lines) {
    chk.addBindValue(l.code);
    chk.addBindValue(wh);
    chk.exec();
    // The value read is not used; the row is fetched only so that the cost of the check is part of
    // the floor.
    chk.next();
    // Both updates take the quantity and the code in that order. Only the warehouse update has a
    // third placeholder, hence the test on the pointer.
    for (QSqlQuery* u : {&uw, &ug}) {
      u->addBindValue(l.quantity);
      u->addBindValue(l.code);
      if (u == &uw) u->addBindValue(wh);
      u->exec();
    }
    const double amount = l.quantity * l.price;
    for (const QVariant& v : QVariantList{wh, l.code, l.name, l.category, l.unit, l.price, l.quantity, amount,
                                          QStringLiteral("2024/05/07"), number})
      ins.addBindValue(v);
    ins.exec();
    total += amount;
  }
  idx.prepare(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表) values (?, ?, ?, ?, ?, 'Kcpd')"));
  for (const QVariant& v : QVariantList{QStringLiteral("2024/05/07"), QStringLiteral("库存盘点"), number, wh, total})
    idx.addBindValue(v);
  idx.exec();
  log.prepare(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values ('bench', '库存盘点', '保存', ?, ?)"));
  log.addBindValue(number);
  log.addBindValue(QStringLiteral("2024/05/07 10:00:00"));
  log.exec();
  tx.commit();
}

// The floor of browsing back: the stored lines read and written into the buffer in one transaction.
void floorBrowse(db::Connection& c, db::Connection& work, const QString& number) {
  // The stored lines are read on the business connection while the buffer is written on the work
  // connection, so the open result and the inserts do not share one.
  QSqlQuery q(c.database());
  q.prepare(QStringLiteral("select 货品编码, 品名规格, 加工工序, 货品类别, 货品属性, 单位, 成本价格, 盈亏数量, 金额, 备注 from Kcpd "
                           "where 单号 = ? order by ID"));
  q.addBindValue(number);
  q.exec();
  db::Transaction tx(work);
  // Empties the buffer inside the same transaction as the refill, so lines of an earlier document
  // never mix with the new ones.
  work.execute(QStringLiteral("delete from KcpdA"));
  QSqlQuery ins(work.database());
  ins.prepare(QStringLiteral("insert into KcpdA (ID, 货品编码, 品名规格, 加工工序, 货品类别, 货品属性, 单位, 成本价格, 盈亏数量, 金额, 备注) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  int id = 0;
  while (q.next()) {
    // IDs are numbered from 1 in the order read and fill the first placeholder; the ten selected
    // columns then fill the other ten, each bound as text.
    ins.addBindValue(++id);
    for (int i = 0; i < 10; ++i) ins.addBindValue(q.value(i).toString());
    ins.exec();
  }
  tx.commit();
}

// Every question the window asks answered with its first button, every message passed over.
struct Silent : ui::Driver {
  ui::Answer message(const QString&, const QString&, ui::Buttons b) override {
    return b == ui::Buttons::Ok || b == ui::Buttons::OkCancel ? ui::Answer::Ok : ui::Answer::Yes;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
  QString chooseFolder(const QString&, const QString&) override { return {}; }
  QString chooseFile(const QString&, const QString&, bool) override { return {}; }
  void showReport(const QString&, const QTextDocument&) override {}
  void openExternal(const QUrl&) override {}
};

// Takes a copy, so sorting leaves the caller's list in order. Five values give index 2, the middle
// one; the list must not be empty.
double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.at(v.size() / 2);
}

double elapsedMs(const std::function<void()>& action) {
  QElapsedTimer t;
  t.start();
  action();
  return t.nsecsElapsed() / 1e6;
}

// Measures one database engine from an empty database to the printed result line. Returns false
// when a database cannot be opened, a schema cannot be created or a save is refused.
bool run(const db::Target& target, const QString& workFile) {
  db::Connection c, work;
  if (!c.open(target) || !work.open({db::Engine::Sqlite, workFile, {}, -1})) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(target.describe()), qPrintable(c.lastError()));
    return false;
  }
  for (auto [conn, store] : {std::pair{&c, db::Store::Business}, std::pair{&work, db::Store::Work}}) {
    const QString err = db::createDatabase(*conn, store);
    if (!err.isEmpty()) {
      std::fprintf(stderr, "schema: %s\n", qPrintable(err));
      return false;
    }
  }
  // The window is opened without being given a connection, so the session gets both before
  // Forms::show.
  app::session().attach(c, work);
  const double generated = elapsedMs([&] { generate(c); });
  // The cast is unchecked: the name must be the one under which CcPandian is registered.
  auto* form = static_cast<CcPandian*>(Forms::show(QStringLiteral("CcPandian")));
  const QList<docs::DocumentLine> lines = stocktakeLines();
  const QString wh = warehouse(kWarehouses / 2);

  int serial = 0, floorSerial = 0, statements = 0;
  bool saved = true;
  QList<double> saveMs, floorMs, browseMs, floorBrowseMs;
  // Stops after the first failed save; the rest of that round still runs.
  for (int i = 0; i < kRuns && saved; ++i) {
    docs::DocumentHeader h{QDate(2024, 5, 7), {}, wh, {}, {}, QStringLiteral("bench"), {}};
    // Each round saves two documents into the same tables. The PD and FL prefixes keep their
    // numbers apart, for example PD-2024/05/07-0001 and FL-2024/05/07-0001.
    h.number = QStringLiteral("PD-2024/05/07-%1").arg(++serial, 4, 10, QLatin1Char('0'));
    const QString floorNumber = QStringLiteral("FL-2024/05/07-%1").arg(++floorSerial, 4, 10, QLatin1Char('0'));
    const auto save = [&] {
      // The callback answers true to whatever the service asks, so no question holds up the
      // timing.
      const auto out = warehouse::saveStocktake(c, h, lines, [](const QString&) { return true; });
      if (out.status != docs::SaveOutcome::Saved) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(out.message));
        saved = false;
      }
    };
    const auto floor = [&] { floorSave(c, floorNumber, wh, lines); };
    // Turn about, so that neither always runs on the other's warm caches.
    if (i % 2) floorMs << elapsedMs(floor);
    db::Connection::countStatements();
    saveMs << elapsedMs(save);
    db::Connection::disarmFaults();
    // Overwritten in each round, so the count printed is that of the last save.
    statements = db::Connection::statementCount();
    if (!(i % 2)) floorMs << elapsedMs(floor);
    // The window shows the document before one numbered just after it: this one.
    browseMs << elapsedMs([&] { form->showBefore(h.date, h.number + QLatin1Char('~')); });
    // Reads back the floor's own document, which by now exists whichever of the two saves ran
    // first.
    floorBrowseMs << elapsedMs([&] { floorBrowse(c, work, floorNumber); });
  }
  // Looked up before the forms are unloaded. -1 in the output means that no grid of that name was
  // found, as opposed to 0 rows shown.
  const auto* grid = form->findChild<QTableView*>(QStringLiteral("MSHFlexGrid1"));
  const int shown = grid ? grid->model()->rowCount() : -1;
  // The window goes first, then the session lets go of the connections, and only then do c and
  // work go out of scope.
  Forms::unloadAll();
  app::session().detach(c, work);
  // Tested after the teardown, so that a failed run also leaves no window or attached connection
  // for the next one.
  if (!saved) return false;
  const double s = median(saveMs), f = median(floorMs), b = median(browseMs), fb = median(floorBrowseMs);
  // A ratio is the program's time over the floor's: 300 ms against 200 ms prints 1.50.
  std::printf("%-10s (data %6.0f ms) statements per save %d | save %7.1f ms, floor %7.1f ms, ratio %.2f | browse %7.1f ms, "
              "floor %7.1f ms, ratio %.2f (%d rows shown)\n",
              c.isSqlite() ? "SQLite" : "PostgreSQL", generated, statements, s, f, s / f, b, fb, b / fb, shown);
  std::fflush(stdout);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform when QApplication is constructed, so the default is set before it. A
  // value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Silent silent;
  ui::setDriver(&silent);
  register_warehouse();
  // The same day and time as the literals in floorSave and the header in run.
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  std::printf("%d-line stocktake against %d goods in %d warehouses, median of %d runs each\n", kGoods, kGoods, kWarehouses,
              kRuns);
  QTemporaryDir dir;
  bool ok = run({db::Engine::Sqlite, dir.path() + QStringLiteral("/bench.db"), {}, -1}, dir.path() + QStringLiteral("/work.db"));
  if (argc > 1) {
    // Expects host:port. Without a port, value(1) is empty and toInt gives 0.
    const QStringList hp = QString::fromLocal8Bit(argv[1]).split(':');
    const db::Target target{db::Engine::Postgres, hp.value(0),
                            QStringLiteral("lorvan_bench_pd_%1").arg(QCoreApplication::applicationPid()), hp.value(1).toInt()};
    // run stands on the left of && so that PostgreSQL is measured even when the SQLite run failed.
    ok = run(target, dir.path() + QStringLiteral("/work-pg.db")) && ok;
    db::Connection admin;
    db::Target maintenance = target;
    // PostgreSQL cannot drop the database a session is connected to, so the drop goes through
    // another one. The connections made in run are closed by then, and the outcome of the drop
    // does not affect the exit code.
    maintenance.database = QStringLiteral("postgres");
    if (admin.open(maintenance, false)) admin.tryExecute(QStringLiteral("drop database if exists %1").arg(target.database));
  }
  return ok ? 0 : 1;
}
