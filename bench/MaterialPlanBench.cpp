// Exploding a 500-line production plan through a quota of 40 materials per product, drawn from
// 5000 materials, and saving the material plan it gives; next to the floor: one grouped query for
// the explosion and bare prepared writes (lines and open need) in one transaction.
//   material_plan_bench                 SQLite in a temporary folder
//   material_plan_bench 127.0.0.1:5432  SQLite, then a new database on that PostgreSQL server (role from PGUSER)
#include "DocumentBench.h"
#include "platform/Clock.h"
#include "production/MaterialPlanService.h"
#include "production/PlanService.h"

namespace {

// The plan explodes 500 x 40 = 20,000 quota rows into at most 5,000 material lines, so the
// grouping is real work.
const int kMaterials = 5000, kProducts = 500, kPerProduct = 40, kRuns = 7;

// Zero padding makes text order match number order: 7 gives M00007, which sorts before M00010.
QString material(int i) { return QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0')); }
QString product(int i) { return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')); }
// The plan is written under this number, and both the service and the floor look it up by it.
const QString kPlan = QStringLiteral("SJ-2024/05/07-0001");

using bench::execWith;

void generate(db::Connection& c) {
  db::Transaction tx(c);
  QSqlQuery goods(c.database()), quota(c.database()), plan(c.database());
  goods.prepare(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, ?, '料', '个', ?, 0)"));
  quota.prepare(QStringLiteral("insert into yldine (所组编码, 原料编码, 原料名称, 单位, 定额数量, 参考单价, 说明) values (?, ?, ?, '个', ?, ?, '')"));
  // The price runs from 1 to 13, and the quota rows below repeat the formula, so a material has
  // one price in both tables: m = 14 gives 2.0.
  for (int m = 0; m < kMaterials; ++m) execWith(goods, {material(m), QStringLiteral("原料%1").arg(m), 1.0 + m % 13, QStringLiteral("原材料")});
  for (int p = 0; p < kProducts; ++p) {
    execWith(goods, {product(p), QStringLiteral("产品%1").arg(p), 100.0, QStringLiteral("生产产品")});
    for (int k = 0; k < kPerProduct; ++k) {
      // Product 2, k = 3 gives 74 + 303 = 377, material M00377. The 40 materials of a product are
      // distinct, since k * 101 reaches at most 3939 and cannot wrap round 5000 onto itself.
      const int m = (p * 37 + k * 101) % kMaterials;
      execWith(quota, {product(p), material(m), QStringLiteral("原料%1").arg(m), 0.5 + k % 4, 1.0 + m % 13});
    }
  }
  QList<docs::DocumentLine> lines;
  for (int p = 0; p < kProducts; ++p) {
    docs::DocumentLine l;
    l.code = product(p);
    l.name = QStringLiteral("产品%1").arg(p);
    // Planned quantities cycle through 1 to 9, so P0010 is planned at 2.
    l.quantity = 1 + p % 9;
    l.price = 100;
    lines << l;
  }
  production::writePlan(c, {QDate(2024, 5, 7), kPlan, QStringLiteral("一车间"), QStringLiteral("B"), QDate(2024, 5, 7), QDate(2024, 5, 9),
                            QStringLiteral("bench")},
                        lines);
  tx.commit();
  // Gives the engine's planner real row counts for the joins after the bulk load.
  c.execute(QStringLiteral("analyze"));
}

// Prefix YL with serial 3 gives YL-2024/05/07-0003. The service and the floor use different
// prefixes, so their equal serials do not collide.
QString numberOf(const QString& prefix, int serial) {
  return prefix + QStringLiteral("-2024/05/07-%1").arg(serial, 4, 10, QLatin1Char('0'));
}

// The service: the explosion, then the save of its lines.
bool saveOnce(db::Connection& c, int serial) {
  QList<docs::DocumentLine> lines;
  for (const production::PlanMaterial& m : production::explodePlan(c, kPlan)) {
    docs::DocumentLine l;
    l.code = m.code;
    l.name = m.name;
    l.attribute = m.attribute;
    l.unit = m.unit;
    l.price = m.price;
    l.quantity = m.quantity;
    lines << l;
  }
  const production::MaterialPlanHeader h{QDate(2024, 5, 7), numberOf("YL", serial), QStringLiteral("一车间"), QStringLiteral("B"),
                                         kPlan, QStringLiteral("bench")};
  // The callback returns true at once whatever text it gets, so no run stops for an answer.
  const auto out = production::saveMaterialPlan(c, h, lines, [](const QString&) { return true; });
  if (out.status != docs::SaveOutcome::Saved) std::fprintf(stderr, "save failed: %s\n", qPrintable(out.message));
  return out.status == docs::SaveOutcome::Saved;
}

// One grouped query, then per material a line insert and an open-need upsert; the index row and
// the log; statements prepared once, one transaction.
void floorSave(db::Connection& c, int serial) {
  const QString number = numberOf("FL", serial), date = QStringLiteral("2024/05/07");
  db::Transaction tx(c);
  QSqlDatabase d = c.database();
  QSqlQuery q(d), ins(d), need(d), idx(d), log(d), mark(d);
  // Grouping is by material code alone, so the other columns need an aggregate; min picks the
  // value that the generated rows of a material share. Each plan line adds quota times planned
  // quantity: P0000, planned at 1 with a quota of 0.5 for M00000, adds 0.5.
  q.prepare(QStringLiteral("select y.原料编码, min(y.原料名称), min(y.单位), sum(y.定额数量 * j.生产计划数量), min(y.参考单价), min(k.货品属性) "
                           "from ScJH j join yldine y on y.所组编码 = j.产品编码 join kuchun k on k.货品编码 = y.原料编码 "
                           "where j.单号 = ? group by y.原料编码"));
  execWith(q, {kPlan});
  ins.prepare(QStringLiteral("insert into ScylJH (单号, 开单日期, 部门, 生产批次, 生产计划单编号, 原料类别, 原料编码, 原料名称, 单位, 货品属性, "
                             "参考单价, 计划用料数量, 未领用数量, 参考金额, 备注) values (?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, '')"));
  // The conflict clause relies on a unique 原料编码. The first insert of a material creates its row
  // and later ones add to it, so a need of 12 saved by two floor runs adds 24 in all.
  need.prepare(QStringLiteral("insert into scquehuo (原料编码, 原料名称, 单位, 参考单价, 计划用料数量, 选择) values (?, ?, ?, ?, ?, '') "
                              "on conflict (原料编码) do update set 计划用料数量 = scquehuo.计划用料数量 + excluded.计划用料数量"));
  double total = 0;
  // The loop writes only tables the query does not read, so the inserts cannot change the rows
  // still to come.
  while (q.next()) {
    const double quantity = q.value(3).toDouble(), price = q.value(4).toDouble();
    // The quantity is bound twice because nothing is issued yet: the unissued amount starts equal
    // to the planned one.
    execWith(ins, {number, date, QStringLiteral("一车间"), QStringLiteral("B"), kPlan, q.value(0), q.value(1), q.value(2), q.value(5), price,
               quantity, quantity, quantity * price});
    execWith(need, {q.value(0), q.value(1), q.value(2), price, quantity});
    total += quantity * price;
  }
  // From the second run on this sets the value already there, but the write is still made.
  mark.prepare(QStringLiteral("update SearchDG set 执行完毕 = '是' where 单号 = ? and 业务类型 = '生产计划'"));
  execWith(mark, {kPlan});
  idx.prepare(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 业务员, 执行完毕) values (?, '用料计划', ?, ?, ?, 'ScylJH', ?, '否')"));
  // The index row carries the document's total, so it can only follow the loop.
  execWith(idx, {date, number, QStringLiteral("一车间"), total, QStringLiteral("B")});
  log.prepare(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"));
  // The time is the moment main fixes the clock at, written out as text.
  execWith(log, {QStringLiteral("bench"), QStringLiteral("用料计划"), QStringLiteral("保存"), number, QStringLiteral("2024/05/07 10:00:00")});
  tx.commit();
}

bool run(const db::Target& target) {
  db::Connection c;
  if (!c.open(target)) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(target.describe()), qPrintable(c.lastError()));
    return false;
  }
  // An empty text means the schema was created; otherwise it holds the error.
  const QString err = db::createDatabase(c, db::Store::Business);
  if (!err.isEmpty()) {
    std::fprintf(stderr, "schema: %s\n", qPrintable(err));
    return false;
  }
  // The connection is local to this function, so from here on nothing returns before the detach
  // below.
  app::session().attach(c);
  generate(c);
  QList<double> saveMs, floorMs;
  bool saved = true;
  // Each side counts its own serials, so every run saves a new document number.
  int serial = 0, floorSerial = 0;
  for (int i = 0; i < kRuns && saved; ++i) {   // turn about, so neither always runs on warm caches
    // Even runs time the service first, odd runs the floor: of seven, the service leads in four. A
    // failed save ends the loop.
    if (i % 2) floorMs << bench::elapsedMs([&] { floorSave(c, ++floorSerial); });
    saveMs << bench::elapsedMs([&] { saved = saveOnce(c, ++serial) && saved; });
    if (!(i % 2)) floorMs << bench::elapsedMs([&] { floorSave(c, ++floorSerial); });
  }
  app::session().detach(c);
  if (!saved) return false;
  const double s = bench::median(saveMs), f = bench::median(floorMs);
  // A ratio above 1 means the service took longer than the floor.
  std::printf("%-10s save %7.1f ms, floor %7.1f ms, ratio %.2f\n", c.isSqlite() ? "SQLite" : "PostgreSQL", s, f, s / f);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Set before any database work, to the date that the plan, the document numbers and the floor's
  // rows carry.
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  std::printf("%d-line plan, %d quota rows per product over %d materials, exploded and saved; median of %d runs\n", kProducts,
              kPerProduct, kMaterials, kRuns);
  bool ok = true;
  {
    // The folder is deleted at the end of this block, when the connection inside run is already
    // gone.
    QTemporaryDir dir;
    ok = run({db::Engine::Sqlite, dir.path() + QStringLiteral("/bench.db"), {}, -1}) && ok;
  }
  if (argc > 1) {
    const QStringList hp = QString::fromLocal8Bit(argv[1]).split(':');
    const db::Target target{db::Engine::Postgres, hp.value(0),
                            QStringLiteral("lorvan_plan_bench_%1").arg(QCoreApplication::applicationPid()), hp.value(1).toInt()};
    // run stands before ok, so PostgreSQL is measured even if the SQLite pass failed.
    ok = run(target) && ok;
    db::Connection admin;
    db::Target maintenance = target;
    // PostgreSQL cannot drop the database a session is connected to, so the drop goes through
    // another one. It comes after run, whose own connection would also block it.
    maintenance.database = QStringLiteral("postgres");
    if (admin.open(maintenance, false)) admin.tryExecute(QStringLiteral("drop database if exists %1").arg(target.database));
  }
  return ok ? 0 : 1;
}
