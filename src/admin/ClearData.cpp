/*
 * Empties groups of business tables, and compares and repairs two records of the same stock:
 * kuchun with one row per goods code, and FCkuchun with one row per code and warehouse. check
 * writes its findings as text entries and repair cuts that text apart again, so both depend on the
 * same layout of a three-character kind, one blank and the code. initialise, check and repair each
 * work in one transaction, commit as the last step and hand a DbError back as text. Progress
 * callbacks may be empty and are tested before use.
 */
#include "admin/ClearData.h"

#include <QSqlQuery>
#include <cmath>

#include "core/NumberFormat.h"
#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace cleardata {

namespace {

QList<Group> parse(std::initializer_list<std::pair<const char*, int>> rows) {
  QList<Group> out;
  // Names must be parted by exactly one blank: split() keeps empty parts, and an empty name would
  // become a delete statement without a table.
  for (const auto& [tables, pct] : rows) out << Group{QString::fromLatin1(tables).split(QLatin1Char(' ')), pct};
  return out;
}

// 库存数量 and the forty process columns: the stock a goods row and its warehouse rows share.
const QStringList& stockColumns() {
  static const QStringList cols = [] {
    QStringList c{QStringLiteral("库存数量")};
    for (int i = 1; i <= 40; ++i) c << QStringLiteral("A%1").arg(i);
    return c;
  }();
  return cols;
}

// The goods columns a goods row and its warehouse rows share.
const QStringList& goodsColumns() {
  static const QStringList cols{QStringLiteral("货品编码"), QStringLiteral("品名规格"), QStringLiteral("单价"),
                                QStringLiteral("货品类别"), QStringLiteral("单位"),     QStringLiteral("货品属性")};
  return cols;
}

// `columns` beside `values`, in order.
db::Row cells(const QStringList& columns, const QVariantList& values) {
  db::Row row;
  // value(i) gives an invalid QVariant when `values` is the shorter list, where an index would
  // read past its end.
  for (qsizetype i = 0; i < columns.size(); ++i) row << db::Field{columns[i], values.value(i)};
  return row;
}

const QString kTotal = QStringLiteral("总库存");
const QString kWarehouse = QStringLiteral("分仓库");

// Sums of the goods' warehouse rows, one per stock column.
QList<double> warehouseSums(db::Connection& c, const QString& code) {
  QStringList sums;
  // An aggregate without "group by" returns one row even if nothing matches, with null sums;
  // coalesce makes them 0, so goods without warehouse rows count as holding nothing.
  for (const QString& col : stockColumns()) sums << QStringLiteral("coalesce(sum(%1), 0)").arg(col);
  // Both sides are trimmed on the right, here and in the other lookups by code, so codes that
  // differ only in trailing blanks are the same goods.
  QSqlQuery q = c.select(QStringLiteral("select %1 from FCkuchun where rtrim(货品编码) = rtrim(?)").arg(sums.join(", ")), {code});
  QList<double> out(stockColumns().size(), 0.0);
  if (q.next())
    for (int i = 0; i < out.size(); ++i) out[i] = q.value(i).toDouble();
  return out;
}

// The goods' missing warehouse rows, in warehouse name order; the first takes whatever the goods
// row holds beyond its warehouse rows, so the total stays as it is.
void addMissingRows(db::Connection& c, const QString& code, const QStringList& warehouses) {
  const QStringList& goodsCols = goodsColumns();
  QSqlQuery g = c.select(QStringLiteral("select %1, %2 from kuchun where rtrim(货品编码) = rtrim(?)")
                             .arg(goodsCols.join(", "), stockColumns().join(", ")),
                         {code});
  if (!g.next()) return;
  // The values are copied out before the second next() below, which moves the query off this row.
  QVariantList goods;
  for (int i = 0; i < goodsCols.size(); ++i) goods << g.value(i);
  QList<double> difference;
  // The stock columns follow the goods columns in the select, hence the offset. Until the sums are
  // taken off further down, `difference` holds the goods row's full stock.
  for (int i = 0; i < stockColumns().size(); ++i) difference << g.value(int(goodsCols.size()) + i).toDouble();
  if (g.next()) return;   // more than one goods row: its 分仓库 entry makes it anew

  QStringList present;
  QSqlQuery have = c.select(QStringLiteral("select rtrim(分仓库名) from FCkuchun where rtrim(货品编码) = rtrim(?)"), {code});
  while (have.next()) present << have.value(0).toString();
  QStringList missing;
  for (const QString& w : warehouses)
    if (!present.contains(w.trimmed())) missing << w;
  // Existing warehouse rows are never adjusted: once no warehouse is missing, nothing is written,
  // even if the sums differ from the goods row. This also makes a repeated entry harmless.
  if (missing.isEmpty()) return;

  const QList<double> sums = warehouseSums(c, code);
  // With 100 in the goods row, 60 in warehouse A, and B and C missing, the difference is 40: B
  // gets 40 and C gets 0. With 50 in the goods row B would get -10, so a negative stock is
  // possible.
  for (int i = 0; i < difference.size(); ++i) difference[i] = fmt::roundQuantity(difference[i] - sums[i]);
  for (int k = 0; k < missing.size(); ++k) {
    QVariantList stock;
    for (double d : difference) stock << (k == 0 ? d : 0.0);
    db::insertRow(c, QStringLiteral("FCkuchun"),
                  db::Row{{QStringLiteral("分仓库名"), missing[k]}} + cells(goodsCols, goods) +
                      db::Row{{QStringLiteral("合计数量"), 0}, {QStringLiteral("借出"), 0}} + cells(stockColumns(), stock));
  }
}

// A goods row made anew from its warehouse rows: their first row's goods columns and the sums of
// their stock; the limits and the alarm mark of the old row stay.
void remakeGoodsRow(db::Connection& c, const QString& code) {
  const int rows = c.scalar(QStringLiteral("select count(*) from kuchun where rtrim(货品编码) = rtrim(?)"), {code}).toInt();
  // check lists a code once per warehouse row, so three such rows without a goods row give three
  // entries. The first makes the goods row, and the other two stop here.
  if (rows == 1) return;
  QSqlQuery w = c.select(QStringLiteral("select %1 from FCkuchun where rtrim(货品编码) = rtrim(?) order by 分仓库名")
                             .arg(goodsColumns().join(", ")),
                         {code});
  // Nothing to build from: leaving before the delete below keeps whatever goods rows exist.
  if (!w.next()) return;
  QVariantList goods;
  for (int i = 0; i < goodsColumns().size(); ++i) goods << w.value(i);
  double upper = 0, lower = 0;
  QString alarm;
  QSqlQuery old = c.select(QStringLiteral("select 库存上限, 库存下限, 选择 from kuchun where rtrim(货品编码) = rtrim(?)"), {code});
  // With several old rows the first one returned supplies the limits and the mark; with none, the
  // limits are 0 and the mark is empty.
  if (old.next()) upper = old.value(0).toDouble(), lower = old.value(1).toDouble(), alarm = old.value(2).toString();
  const db::Row kept{{QStringLiteral("库存上限"), upper}, {QStringLiteral("库存下限"), lower}, {QStringLiteral("选择"), alarm}};
  // The old goods rows' own stock is not used: two goods rows of 5 and 9 beside warehouse rows of
  // 3 and 4 end as one goods row of 7.
  QVariantList stock;
  for (double s : warehouseSums(c, code)) stock << fmt::roundQuantity(s);
  // Comes after the reads above, since the limits are taken from the rows deleted here.
  c.execute(QStringLiteral("delete from kuchun where rtrim(货品编码) = rtrim(?)"), {code});
  db::insertRow(c, QStringLiteral("kuchun"),
                cells(goodsColumns(), goods) + kept + db::Row{{QStringLiteral("合计数量"), 0}} + cells(stockColumns(), stock));
}

}  // namespace

const QList<Group>& groups(Scope scope) {
  static const QList<Group> keep = parse({
      {"cgddb", 14},
      {"csouhuo ctuihuo fukuan", 20},
      {"xsddb xskd xstuihuo xsfukuan xkxsb", 40},
      {"clinliao ctuiliao cdiaobo kcpd cpjc", 60},
      {"scjh scyljh scwgb scquehuo", 75},
      {"gjjll gjsll gqitab", 90},
      {"searchdg yskminxi", 100},
      {"FccpJS FuliaoJS FwxJS FyclJS FzzJS yfkminxi", -1},
  });
  // Contains the tables of the list above and the master data besides. A table added there has to
  // be added here too, or Everything would leave it filled.
  static const QList<Group> all = parse({
      {"cgddb", 14},
      {"csouhuo ctuihuo fukuan", 20},
      {"xsddb xskd xstuihuo xsfukuan xkxsb", 30},
      {"clinliao ctuiliao cdiaobo kcpd cpjc", 40},
      {"scjh scyljh scwgb scquehuo", 50},
      {"gjjll gjsll gqitab", 60},
      {"searchdg yskminxi yfkminxi", 70},
      {"kehu gonyin shop leibie", 80},
      {"dwhs danwei kuchun fckuchun dequ sfkfs xianjin", 90},
      {"ygbm yglb ygzl yldine gjjgz gjjgx gxset gongumx", 100},
      {"FccpJS FuliaoJS FwxJS FyclJS FzzJS GgMX_M", -1},
  });
  return scope == Scope::KeepMasterData ? keep : all;
}

int percent(int done, int total) {
  if (total <= 0) return 0;
  // 1 of 8 is 12.5 and shows 12; 3 of 8 is 37.5 and shows 38.
  return int(std::nearbyint(100.0 * done / total));   // the default rounding: half to even
}

QString initialise(db::Connection& c, Scope scope, const Progress& progress) {
  try {
    db::Transaction t(c);
    for (const Group& g : groups(scope)) {
      for (const QString& table : g.tables) c.execute(QStringLiteral("delete from ") + table);   // the fixed list above
      // Reported before the commit, so a bar at 100 does not yet mean that the deletion is stored.
      if (progress && g.percent >= 0) progress(g.percent);
    }
    t.commit();
    return {};
  } catch (const db::DbError& e) {
    return e.text;
  }
}

CheckResult check(db::Connection& c, const Progress& progress) {
  CheckResult r;
  try {
    db::Transaction t(c);
    const int warehouses = c.scalar(QStringLiteral("select count(*) from shop")).toInt();
    // With no warehouse the first pass looks for goods with fewer than 0 rows and finds none,
    // while the second pass can still add entries.
    r.noWarehouse = warehouses < 1;
    if (c.scalar(QStringLiteral("select count(*) from kuchun")).toInt() > 0) {
      // The left join keeps goods without a warehouse row; their missing count becomes 0. With
      // three warehouses, a code with two rows is listed and one with three is not.
      QSqlQuery q = c.select(QStringLiteral("select k.货品编码 from kuchun k left join (select rtrim(货品编码) as code, count(*) as n "
                                            "from FCkuchun group by rtrim(货品编码)) f on f.code = rtrim(k.货品编码) "
                                            "where coalesce(f.n, 0) < ? order by k.货品编码"),
                             {warehouses});
      while (q.next()) r.entries << kTotal + QLatin1Char(' ') + q.value(0).toString();
      if (progress) progress(50);
      if (c.scalar(QStringLiteral("select count(*) from FCkuchun")).toInt() > 0) {
        // "Not 1" catches both a missing goods row and a duplicated one.
        q = c.select(QStringLiteral("select f.货品编码 from FCkuchun f left join (select rtrim(货品编码) as code, count(*) as n "
                                    "from kuchun group by rtrim(货品编码)) k on k.code = rtrim(f.货品编码) "
                                    "where coalesce(k.n, 0) <> ? order by f.货品编码, f.分仓库名"),
                     {1});
        while (q.next()) r.entries << kWarehouse + QLatin1Char(' ') + q.value(0).toString();
        if (progress) progress(100);
        r.complete = true;
      }
    }
    t.commit();
  } catch (const db::DbError& e) {
    CheckResult failed;
    failed.error = e.text;
    return failed;
  }
  return r;
}

QString repair(db::Connection& c, const QStringList& entries, const Progress& progress) {
  try {
    db::Transaction t(c);
    // Taken before the first read: the new rows are worked out from stock read here, and a change
    // by someone else before the commit would make those sums wrong.
    db::dialect::lockUntilCommit(c, db::dialect::Lock::StockRows);
    QStringList warehouses;
    QSqlQuery q = c.select(QStringLiteral("select 仓库名 from shop order by 仓库名"));
    while (q.next()) warehouses << q.value(0).toString();
    for (int k = 0; k < entries.size(); ++k) {
      const QString kind = entries[k].left(3);
      // For "总库存 K-01" the kind is characters 0 to 2, the blank is 3 and the code starts at 4;
      // blanks inside a code survive.
      const QString code = entries[k].mid(4);
      // The order matters: addMissingRows gives up unless the code has exactly one goods row,
      // which remakeGoodsRow provides first. An entry of another kind is passed over but still
      // counts as progress.
      if (kind == kWarehouse) remakeGoodsRow(c, code);
      if (kind == kWarehouse || kind == kTotal) addMissingRows(c, code, warehouses);
      if (progress) progress(percent(k + 1, int(entries.size())));
    }
    t.commit();
    return {};
  } catch (const db::DbError& e) {
    return e.text;
  }
}

}  // namespace cleardata
