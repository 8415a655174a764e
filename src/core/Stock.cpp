#include "core/Stock.h"

#include <QLocale>
#include <QSqlQuery>
#include <QHash>
#include <QMap>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "core/NumberFormat.h"

namespace stock {

namespace {

const QString GoodsMissing = QStringLiteral("在库中没有找到或有多个该货品！");
const QString WarehouseRowMissing = QStringLiteral("该货品在分仓中没找到或错误！");
const QString TitleSave = QStringLiteral("保存");
const QString TitleHint = QStringLiteral("提示");

// Never null: a null text would be bound as SQL null and match nothing.
QString rtrimmed(QString s) {
  while (s.endsWith(' ')) s.chop(1);
  return s.isNull() ? QStringLiteral("") : s;
}

// Codes and warehouse names match with trailing blanks ignored, through the indexes on the trimmed
// columns; the values bound are trimmed alike.
const QString GoodsMatch = QStringLiteral("rtrim(货品编码) = ?");
const QString RowMatch = QStringLiteral("rtrim(货品编码) = ? and rtrim(分仓库名) = ?");

int goodsCount(db::Connection& c, const QString& code) {
  return c.scalar(QStringLiteral("select count(*) from kuchun where ") + GoodsMatch, {rtrimmed(code)}).toInt();
}

int rowCount(db::Connection& c, const QString& code, const QString& warehouse) {
  return c.scalar(QStringLiteral("select count(*) from FCkuchun where ") + RowMatch, {rtrimmed(code), rtrimmed(warehouse)})
      .toInt();
}

struct Held {
  int count = 0;       // warehouse rows of the goods
  double value = 0;    // the first row's stock column
  QString warehouse;   // its stored warehouse name
};

// The goods' row(s) in the warehouse with one stock column, locked until the caller's transaction ends.
Held heldRow(db::Connection& c, const QString& code, const QString& warehouse, const QString& column) {
  QSqlQuery q = c.select(QStringLiteral("select coalesce(%1, 0), 分仓库名 from FCkuchun where %2%3")
                             .arg(column, RowMatch, db::dialect::forUpdate(c)),
                         {rtrimmed(code), rtrimmed(warehouse)});
  Held h;
  while (q.next()) {
    if (h.count++ == 0) {
      h.value = q.value(0).toDouble();
      h.warehouse = q.value(1).toString();
    }
  }
  return h;
}

// The slot of a process known exactly once with a slot of 1 to 40; 0 otherwise.
int processSlot(db::Connection& c, const QString& process) {
  QSqlQuery q = c.select(QStringLiteral("select eef from gxset where ") + db::dialect::rtrimEquals(QStringLiteral("工序名称")),
                         {process});
  int slot = 0, count = 0;
  while (q.next()) {
    ++count;
    slot = q.value(0).toInt();
  }
  return count == 1 && !processColumn(slot).isEmpty() ? slot : 0;
}

int countRules(db::Connection& c, const QString& baseUnit, const QString& unit, const QString& code) {
  return c.scalar(QStringLiteral("select count(*) from DwHS where %1 and %2 and rtrim(coalesce(货品编码, '')) = ?")
                      .arg(db::dialect::rtrimEquals(QStringLiteral("默认单位")),
                           db::dialect::rtrimEquals(QStringLiteral("换算单位"))),
                  {baseUnit, unit, rtrimmed(code)})
      .toInt();
}

Verdict refused(const QString& text, const QString& title) { return Verdict{Error, {Notice{text, title}}}; }

bool hasProcess(const QString& process) { return !process.trimmed().isEmpty(); }

// The stock column of a slot: plain stock (0) or a process's column.
QString stockColumn(int slot) { return slot ? processColumn(slot) : QStringLiteral("库存数量"); }

// Each distinct process named by the moves and its slot (0: unknown, or known more than once), from
// one read of the process list.
QHash<QString, int> processSlots(db::Connection& c, const QList<Move>& moves) {
  QHash<QString, int> slotsOf;
  for (const Move& m : moves)
    if (hasProcess(m.process)) slotsOf.insert(rtrimmed(m.process), 0);
  if (slotsOf.isEmpty()) return slotsOf;
  QHash<QString, int> seen;
  QSqlQuery q = c.select(QStringLiteral("select 工序名称, eef from gxset"));
  while (q.next()) {
    const QString name = rtrimmed(q.value(0).toString());
    if (!slotsOf.contains(name)) continue;
    if (++seen[name] == 1) slotsOf[name] = processColumn(q.value(1).toInt()).isEmpty() ? 0 : q.value(1).toInt();
  }
  for (auto it = slotsOf.begin(); it != slotsOf.end(); ++it)
    if (seen.value(it.key()) != 1) it.value() = 0;
  return slotsOf;
}

// Each move's slot: 0 for plain stock, and for a process not known once.
QList<int> moveSlots(db::Connection& c, const QList<Move>& moves) {
  const QHash<QString, int> known = processSlots(c, moves);
  QList<int> out;
  for (const Move& m : moves) out << (hasProcess(m.process) ? known.value(rtrimmed(m.process)) : 0);
  return out;
}

using RowState = Holding;

// The rows a set of moves touches: one key per goods, warehouse and column, one per goods code, and
// where the index-only read (SQLite) found exactly one row, its row id (else 0).
struct Keys {
  QList<int> moveKey, moveCode;   // per move
  QStringList code, warehouse;    // per key
  QList<int> slot;                // per key
  QList<int> keyCode;             // per key, its goods code
  QStringList codes;              // per goods code
  QList<qint64> keyRow, codeRow;  // per key, per goods code
};

// A warehouse row and stock column, as the moves name them (trimmed).
struct RowKey {
  QString code, warehouse;
  int slot = 0;
  bool operator==(const RowKey&) const = default;
};
size_t qHash(const RowKey& k, size_t seed = 0) { return qHashMulti(seed, k.code, k.warehouse, k.slot); }

Keys keysOf(const QList<Move>& moves, const QList<int>& slotsOf) {
  Keys k;
  QHash<RowKey, int> keyOf;
  QHash<QString, int> codeOf;
  keyOf.reserve(moves.size());
  codeOf.reserve(moves.size());
  for (auto* list : {&k.moveKey, &k.moveCode, &k.slot, &k.keyCode}) list->reserve(moves.size());
  for (auto* list : {&k.code, &k.warehouse, &k.codes}) list->reserve(moves.size());
  for (int i = 0; i < moves.size(); ++i) {
    const QString code = rtrimmed(moves[i].code), warehouse = rtrimmed(moves[i].warehouse);
    const RowKey key{code, warehouse, slotsOf[i]};
    auto g = codeOf.constFind(code);
    if (g == codeOf.cend()) {
      g = codeOf.insert(code, int(k.codes.size()));
      k.codes << code;
    }
    auto e = keyOf.constFind(key);
    if (e == keyOf.cend()) {
      e = keyOf.insert(key, int(k.code.size()));
      k.code << code;
      k.warehouse << warehouse;
      k.slot << slotsOf[i];
      k.keyCode << *g;
    }
    k.moveKey << *e;
    k.moveCode << *g;
  }
  k.keyRow.fill(0, k.code.size());
  k.codeRow.fill(0, k.codes.size());
  return k;
}

// The stock column of each key's first warehouse row: `f` the row, `d.s` the key's slot.
const QString& heldColumn() {
  static const QString held = [] {
    QString cases;
    for (int slot = 0; slot <= 40; ++slot) cases += QStringLiteral(" when %1 then f.%2").arg(slot).arg(stockColumn(slot));
    return QStringLiteral("coalesce(case d.s%1 end, 0)").arg(cases);
  }();
  return held;
}

// The state of every move, whatever their number, by two reads: the warehouse rows (locked on
// PostgreSQL in lock order until the caller's transaction ends), then, with `lockGoods`, the goods
// rows locked by code; without it the goods rows are only counted. Without `withHeld` the stock
// figure is left at 0, and on SQLite one read of the indexes serves, which also fills the row ids;
// with `locate` that one read serves on SQLite with the stock figure too (the figure of a key with
// more than one warehouse row is then that of any of them).
QList<RowState> readRows(db::Connection& c, Keys& keys, bool lockGoods, bool withHeld = true, bool locate = false) {
  using db::dialect::JsonColumn;
  using db::dialect::JsonType;
  struct Read {
    int rows = 0;
    double held = 0;
  };
  const int keyCount = int(keys.code.size());
  QList<Read> byKey(keyCount);
  QList<int> goodsOf(keys.codes.size(), 0);
  if (keyCount && (!withHeld || locate) && c.isSqlite()) {
    // SQLite holds the whole database for the transaction, so there is no lock order to keep: both
    // counts come from one read of the trimmed indexes, without touching the rows themselves, as a
    // join rather than counting subqueries (an aggregate per key costs more than its look-up). A
    // key gives a result row per pair of its warehouse and goods rows (one, with nulls, when there
    // are none); where exactly one row of a kind matches, the posting writes to its row id without
    // looking the row up again.
    QList<JsonColumn> keyColumns{{QStringLiteral("k"), JsonType::Integer},
                                 {QStringLiteral("c"), JsonType::Text},
                                 {QStringLiteral("w"), JsonType::Text}};
    if (withHeld) keyColumns << JsonColumn{QStringLiteral("s"), JsonType::Integer};
    QList<QVariantList> bound;
    bound.reserve(keyCount);
    for (int k = 0; k < keyCount; ++k) {
      bound << QVariantList{k, keys.code[k], keys.warehouse[k]};
      if (withHeld) bound.last() << keys.slot[k];
    }
    const QString sql = QStringLiteral("select d.k, f.rowid, g.rowid%1 from %2 left join FCkuchun f on rtrim(f.货品编码) = d.c and "
                                       "rtrim(f.分仓库名) = d.w left join kuchun g on rtrim(g.货品编码) = d.c")
                            .arg(withHeld ? QStringLiteral(", ") + heldColumn() : QString(), db::dialect::jsonRows(c, keyColumns));
    const QVariantList binds{db::dialect::jsonArray(c, keyColumns, bound)};
    // The stock figures are no integers: they come as values, the rest straight as integers.
    QList<qint64> read;
    if (withHeld) {
      const QList<QVariantList> rows = c.rows(sql, binds);
      read.reserve(rows.size() * 3);
      for (const QVariantList& row : rows) {
        read << row[0].toLongLong() << row[1].toLongLong() << row[2].toLongLong();
        if (!row[1].isNull()) byKey[row[0].toInt()].held = row[3].toDouble();
      }
    } else {
      read = c.integers(sql, binds);
    }
    // The distinct row ids seen per key; a row id is positive (our tables take the ids SQLite gives),
    // a null one (0) is no row.
    struct Seen {
      qint64 first = 0;
      QList<qint64> more;
      void note(qint64 id) {
        if (id <= 0 || id == first || more.contains(id)) return;
        if (first) more << id;
        else first = id;
      }
      int count() const { return first ? 1 + int(more.size()) : 0; }
      qint64 only() const { return more.isEmpty() ? first : 0; }
    };
    QList<Seen> rowsOf(keyCount), goodsRowsOf(keyCount);
    for (qsizetype r = 0; r + 2 < read.size(); r += 3) {
      const int k = int(read[r]);
      rowsOf[k].note(read[r + 1]);
      goodsRowsOf[k].note(read[r + 2]);
    }
    for (int k = 0; k < keyCount; ++k) {
      byKey[k].rows = rowsOf[k].count();
      keys.keyRow[k] = rowsOf[k].only();
      // Every key of a code reads the same goods rows.
      goodsOf[keys.keyCode[k]] = goodsRowsOf[k].count();
      keys.codeRow[keys.keyCode[k]] = goodsRowsOf[k].only();
    }
  } else if (keyCount) {
    const QString& held = heldColumn();
    const QList<JsonColumn> keyColumns{{QStringLiteral("k"), JsonType::Integer},
                                       {QStringLiteral("c"), JsonType::Text},
                                       {QStringLiteral("w"), JsonType::Text},
                                       {QStringLiteral("s"), JsonType::Integer}};
    QList<QVariantList> bound;
    bound.reserve(keyCount);
    for (int k = 0; k < keyCount; ++k) bound << QVariantList{k, keys.code[k], keys.warehouse[k], keys.slot[k]};
    for (const QVariantList& row :
         c.rows(QStringLiteral("select d.k, %1 from %2 join FCkuchun f on rtrim(f.货品编码) = d.c and "
                               "rtrim(f.分仓库名) = d.w order by rtrim(f.货品编码), rtrim(f.分仓库名), f.货品编码, f.分仓库名%3")
                    .arg(held, db::dialect::jsonRows(c, keyColumns), db::dialect::forUpdateOf(c, QStringLiteral("f"))),
                {db::dialect::jsonArray(c, keyColumns, bound)})) {
      Read& r = byKey[row[0].toInt()];
      if (r.rows++ == 0) r.held = row[1].toDouble();
    }
    const QList<JsonColumn> codeColumns{{QStringLiteral("c"), JsonType::Text}};
    QList<QVariantList> codes;
    codes.reserve(keys.codes.size());
    for (const QString& code : keys.codes) codes << QVariantList{code};
    QHash<QString, int> counted;
    for (const QVariantList& row :
         c.rows(QStringLiteral("select d.c from %1 join kuchun g on rtrim(g.货品编码) = d.c order by rtrim(g.货品编码), g.货品编码%2")
                    .arg(db::dialect::jsonRows(c, codeColumns),
                         lockGoods ? db::dialect::forUpdateOf(c, QStringLiteral("g")) : QString()),
                {db::dialect::jsonArray(c, codeColumns, codes)}))
      ++counted[row[0].toString()];
    for (int g = 0; g < keys.codes.size(); ++g) goodsOf[g] = counted.value(keys.codes[g]);
  }
  QList<RowState> out;
  out.reserve(keys.moveKey.size());
  for (int i = 0; i < keys.moveKey.size(); ++i)
    out << RowState{goodsOf[keys.moveCode[i]], byKey[keys.moveKey[i]].rows, byKey[keys.moveKey[i]].held};
  return out;
}

QList<RowState> readRows(db::Connection& c, const QList<Move>& moves, const QList<int>& slotsOf, bool lockGoods) {
  Keys keys = keysOf(moves, slotsOf);
  return readRows(c, keys, lockGoods);
}

// Why a move's rows refuse a posting: the goods row, then the warehouse row; Ok when both are there once.
Verdict rowsRefused(const RowState& s) {
  if (s.goods != 1) return refused(GoodsMissing, TitleSave);
  if (s.rows != 1) return refused(WarehouseRowMissing, TitleHint);
  return {};
}

// Adds sums to one stock column: of the warehouse rows (`rows`: code, warehouse, sum), or of the
// goods rows (`rows`: code, sum); or, where the read located them, of the rows by id (`rows`: row
// id, sum). Returns whether each row changed once.
bool addSums(db::Connection& c, int slot, const QList<QVariantList>& rows, bool goods, bool byId) {
  using db::dialect::JsonColumn;
  using db::dialect::JsonType;
  const QString column = stockColumn(slot);
  const QString table = goods ? QStringLiteral("kuchun") : QStringLiteral("FCkuchun");
  QList<JsonColumn> columns;
  QString match;
  if (byId) {
    columns = {{QStringLiteral("r"), JsonType::Integer}, {QStringLiteral("q"), JsonType::Number}};
    match = table + QStringLiteral(".rowid = d.r");
  } else if (goods) {
    columns = {{QStringLiteral("c"), JsonType::Text}, {QStringLiteral("q"), JsonType::Number}};
    match = QStringLiteral("rtrim(kuchun.货品编码) = d.c");
  } else {
    columns = {{QStringLiteral("c"), JsonType::Text}, {QStringLiteral("w"), JsonType::Text}, {QStringLiteral("q"), JsonType::Number}};
    match = QStringLiteral("rtrim(FCkuchun.货品编码) = d.c and rtrim(FCkuchun.分仓库名) = d.w");
  }
  return c.execute(QStringLiteral("update %1 set %2 = coalesce(%2, 0) + d.q from %3 where %4")
                       .arg(table, column, db::dialect::jsonRows(c, columns), match),
                   {db::dialect::jsonArray(c, columns, rows)}) == rows.size();
}

// The rows of one addSums: the entries' sums, by row id where every entry has one (in id order,
// which is the order of the table's pages), else by code (and warehouse) in their order.
QList<QVariantList> sumRows(const QList<int>& entries, const QList<double>& sums, const QList<qint64>& ids,
                            const std::function<QVariantList(int)>& named, const std::function<bool(int, int)>& before,
                            bool& byId) {
  QList<int> order = entries;
  byId = std::all_of(order.cbegin(), order.cend(), [&](int e) { return ids[e] > 0; });
  if (byId)
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ids[a] < ids[b]; });
  else
    std::sort(order.begin(), order.end(), before);
  QList<QVariantList> rows;
  rows.reserve(order.size());
  for (int e : order) {
    QVariantList r = byId ? QVariantList{ids[e]} : named(e);
    r << fmt::roundQuantity(sums[e]);
    rows << r;
  }
  return rows;
}

// checkStock's verdict on a move from the rows read for it, a shortage left aside.
Verdict presence(const Move& m, int slot, const RowState& s) {
  Verdict v = rowsRefused(s);
  if (v.status == Ok && hasProcess(m.process) && !slot)
    v = refused(QStringLiteral("工序[") + m.process + QStringLiteral("]]没找到或多个!"), TitleSave);
  return v;
}

// checkStock's verdicts on the moves from the rows read for them.
QList<Verdict> checked(const QList<Move>& moves, const QList<int>& slotsOf, const QList<RowState>& state) {
  QList<Verdict> out;
  out.reserve(moves.size());
  for (int i = 0; i < moves.size(); ++i) {
    Verdict v = presence(moves[i], slotsOf[i], state[i]);
    // Compared as the quantities are stored, so sums of fractions do not fall a hair short.
    if (v.status == Ok && fmt::roundQuantity(state[i].held) < fmt::roundQuantity(moves[i].quantity)) v.status = Short;
    out << v;
  }
  return out;
}

// The first move, in the lines' order, whose quantity is no number.
Verdict quantitiesRefused(const QList<Move>& moves, int sign) {
  for (const Move& m : moves)
    if (!std::isfinite(fmt::roundQuantity(sign * m.quantity))) return refused(QStringLiteral("数量不是有效的数字！"), TitleSave);
  return {};
}

// The posting itself, once every move has passed: per column, the sums per warehouse row and per
// goods row, each posting rounded as stored.
Verdict addMoves(db::Connection& c, const QList<Move>& moves, const Keys& keys, int sign, Totals totals) {
  const int codeCount = int(keys.codes.size());
  QList<double> keySums(keys.code.size(), 0.0);
  QList<bool> keySeen(keys.code.size(), false);
  // Goods sums per column and goods code: entry slot * codes + code.
  QHash<int, double> goodsSums;
  QMap<int, QList<int>> keysIn, goodsIn;   // per column, in column order
  for (int i = 0; i < moves.size(); ++i) {
    const double amount = fmt::roundQuantity(sign * moves[i].quantity);
    const int k = keys.moveKey[i], slot = keys.slot[k], g = slot * codeCount + keys.moveCode[i];
    if (!keySeen[k]) {
      keySeen[k] = true;
      keysIn[slot] << k;
    }
    keySums[k] += amount;
    auto e = goodsSums.find(g);
    if (e == goodsSums.end()) {
      goodsSums.insert(g, amount);
      goodsIn[slot] << keys.moveCode[i];
    } else {
      *e += amount;
    }
  }
  // Every warehouse row first, then the goods rows. A warehouse row that did not change (a trigger,
  // or a row removed meanwhile) refuses the pass; the caller's rollback undoes what changed before.
  for (auto col = keysIn.cbegin(); col != keysIn.cend(); ++col) {
    bool byId = false;
    const QList<QVariantList> rows = sumRows(
        *col, keySums, keys.keyRow, [&](int k) { return QVariantList{keys.code[k], keys.warehouse[k]}; },
        [&](int a, int b) {
          return keys.code[a] != keys.code[b] ? keys.code[a] < keys.code[b] : keys.warehouse[a] < keys.warehouse[b];
        },
        byId);
    if (!addSums(c, col.key(), rows, false, byId)) return refused(WarehouseRowMissing, TitleHint);
  }
  if (totals == Totals::Keep) return {};
  for (auto col = goodsIn.cbegin(); col != goodsIn.cend(); ++col) {
    QList<double> sums(codeCount, 0.0);
    for (int g : *col) sums[g] = goodsSums.value(col.key() * codeCount + g);
    bool byId = false;
    const QList<QVariantList> rows = sumRows(
        *col, sums, keys.codeRow, [&](int g) { return QVariantList{keys.codes[g]}; },
        [&](int a, int b) { return keys.codes[a] < keys.codes[b]; }, byId);
    // Only a goods row removed meanwhile gets here: the warehouse rows have changed already, so the
    // caller's work must be undone as after any failed statement.
    if (!addSums(c, col.key(), rows, true, byId)) throw db::DbError(GoodsMissing);
  }
  return {};
}

}  // namespace

QString processColumn(int slot) {
  return slot >= 1 && slot <= 40 ? QStringLiteral("A%1").arg(slot) : QString();
}

Verdict lineGoodsVerdict(const QString& code, int goods, bool unitRuleMissing, int rows) {
  if (goods != 1) return refused(GoodsMissing, {});
  Verdict v;
  if (unitRuleMissing) {
    v.status = Error;
    v.notices << Notice{code + QStringLiteral("单位换算不成立！"), {}};
  }
  if (rows != 1) {
    v.status = Error;
    v.notices << Notice{WarehouseRowMissing, TitleHint};
  }
  return v;
}

Verdict checkLineGoods(db::Connection& c, const QString& unit, const QString& code, const QString& warehouse) {
  QSqlQuery goods = c.select(QStringLiteral("select 单位 from kuchun where ") + GoodsMatch, {rtrimmed(code)});
  int count = 0;
  QString baseUnit;
  while (goods.next())
    if (count++ == 0) baseUnit = goods.value(0).toString().trimmed();
  if (count != 1) return lineGoodsVerdict(code, count, false, 1);
  // A goods with rules at two processes has two rows of its own and falls back to the rule for all goods.
  const bool ruleMissing = unit != baseUnit && countRules(c, baseUnit, unit, code) != 1 && countRules(c, baseUnit, unit, {}) != 1;
  return lineGoodsVerdict(code, 1, ruleMissing, rowCount(c, code, warehouse));
}

Verdict checkStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& warehouse) {
  const int slot = hasProcess(process) ? processSlot(c, process) : 0;
  const QString column = slot ? processColumn(slot) : QStringLiteral("库存数量");
  // The warehouse row is locked until the caller's transaction ends, so the stock read cannot
  // change before the posting that relies on it. The goods' rows are counted in the same read.
  QSqlQuery q = c.select(QStringLiteral("select coalesce(%1, 0), (select count(*) from kuchun where %2) from FCkuchun where %3%4")
                             .arg(column, GoodsMatch, RowMatch, db::dialect::forUpdate(c)),
                         {rtrimmed(code), rtrimmed(code), rtrimmed(warehouse)});
  int rows = 0, goods = 0;
  double held = 0;
  while (q.next()) {
    if (rows++ == 0) {
      held = q.value(0).toDouble();
      goods = q.value(1).toInt();
    }
  }
  if (rows == 0) goods = goodsCount(c, code);
  if (goods != 1) return refused(GoodsMissing, TitleSave);
  if (rows != 1) return refused(WarehouseRowMissing, TitleHint);
  if (hasProcess(process) && !slot)
    return refused(QStringLiteral("工序[") + process + QStringLiteral("]]没找到或多个!"), TitleSave);
  // Compared as the quantities are stored, so sums of fractions do not fall a hair short.
  return Verdict{fmt::roundQuantity(held) < fmt::roundQuantity(qty) ? Short : Ok, {}};
}

Verdict postStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& warehouse,
                  int sign) {
  // Inside the caller's transaction nothing more is needed: a refusal changes nothing, and any
  // failure undoes the caller's whole work. Alone, both rows still change together or not at all.
  std::optional<db::Transaction> own;
  if (c.transactionDepth() == 0) own.emplace(c);
  const Verdict v = postMoves(c, {Move{code, qty, warehouse, process}}, sign);
  if (own && v.status == Ok) own->commit();
  return v;
}

QList<int> lockOrder(const QList<Move>& moves) {
  QList<int> order(moves.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int byCode = rtrimmed(moves[a].code).compare(rtrimmed(moves[b].code));
    return byCode != 0 ? byCode < 0 : rtrimmed(moves[a].warehouse) < rtrimmed(moves[b].warehouse);
  });
  return order;
}

Verdict postMoves(db::Connection& c, const QList<Move>& moves, int sign, Totals totals) {
  if (moves.isEmpty()) return {};
  const QList<int> slotsOf = moveSlots(c, moves);
  Keys keys = keysOf(moves, slotsOf);
  const QList<RowState> state = readRows(c, keys, totals == Totals::Change, false);
  // In the lines' order: a quantity that is no number, or a process not known once, refuses first.
  for (int i = 0; i < moves.size(); ++i) {
    if (!std::isfinite(fmt::roundQuantity(sign * moves[i].quantity)))
      return refused(QStringLiteral("数量不是有效的数字！"), TitleSave);
    if (hasProcess(moves[i].process) && !slotsOf[i]) {
      const Verdict v = rowsRefused(state[i]);
      return v.status == Ok ? Verdict{Error, {}} : v;
    }
  }
  for (const RowState& s : state) {
    const Verdict v = rowsRefused(s);
    if (v.status != Ok) return v;
  }
  return addMoves(c, moves, keys, sign, totals);
}

Verdict postPresent(db::Connection& c, const QList<Move>& moves, int sign) {
  if (moves.isEmpty()) return {};
  const QList<int> slotsOf = moveSlots(c, moves);
  Keys keys = keysOf(moves, slotsOf);
  const QList<RowState> state = readRows(c, keys, true, false);
  for (int i = 0; i < moves.size(); ++i) {
    const Verdict v = presence(moves[i], slotsOf[i], state[i]);
    if (v.status != Ok) return v;
  }
  const Verdict v = quantitiesRefused(moves, sign);
  return v.status == Ok ? addMoves(c, moves, keys, sign, Totals::Change) : v;
}

QList<Holding> readHoldings(db::Connection& c, const QList<Move>& moves, const QList<int>& slotOf) {
  return readRows(c, moves, slotOf, false);
}

QList<Verdict> checkMoves(db::Connection& c, const QList<Move>& moves) {
  const QList<int> slotsOf = moveSlots(c, moves);
  return checked(moves, slotsOf, readRows(c, moves, slotsOf, false));
}

Verdict checkThenPost(db::Connection& c, const QList<Move>& moves, const QList<int>& signs, Totals totals,
                      const std::function<void(const QList<Verdict>&)>& judge) {
  if (moves.isEmpty()) {
    judge({});
    return {};
  }
  const QList<int> slotsOf = moveSlots(c, moves);
  Keys keys = keysOf(moves, slotsOf);
  const QList<Verdict> verdicts = checked(moves, slotsOf, readRows(c, keys, totals == Totals::Change, true, true));
  judge(verdicts);
  QList<Move> posted = moves;
  for (int i = 0; i < posted.size(); ++i) posted[i].quantity *= signs.value(i, 1);
  // What postMoves refuses: a quantity that is no number, then a move whose rows are not there once.
  if (const Verdict v = quantitiesRefused(posted, 1); v.status != Ok) return v;
  for (int i = 0; i < moves.size(); ++i)
    if (verdicts[i].status == Error) return verdicts[i].notices.isEmpty() ? Verdict{Error, {}} : verdicts[i];
  return addMoves(c, posted, keys, 1, totals);
}

Verdict moveStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& from,
                  const QString& to) {
  const double amount = fmt::roundQuantity(qty);
  if (!std::isfinite(amount)) return refused(QStringLiteral("数量不是有效的数字！"), TitleSave);
  const int slot = hasProcess(process) ? processSlot(c, process) : 0;
  if (hasProcess(process) && !slot)
    return refused(QStringLiteral("工序[") + process + QStringLiteral("]]没找到或多个!"), TitleSave);
  const QString column = slot ? processColumn(slot) : QStringLiteral("库存数量");
  // A row changes only when the goods has exactly one row in that warehouse.
  const QString update = QStringLiteral("update FCkuchun set %1 = coalesce(%1, 0) + ? where %2 and "
                                        "(select count(*) from FCkuchun where %2) = 1")
                             .arg(column, RowMatch);
  const QString trimmedCode = rtrimmed(code);
  auto add = [&](const QString& warehouse, double by) {
    const QString w = rtrimmed(warehouse);
    return c.execute(update, {by, trimmedCode, w, trimmedCode, w}) == 1;
  };
  std::optional<db::Transaction> own;
  if (c.transactionDepth() == 0) own.emplace(c);
  if (!add(from, -amount)) return refused(WarehouseRowMissing, TitleHint);
  if (!add(to, amount)) {
    // The source is given back, so a refusal changes nothing even inside a caller's transaction.
    add(from, amount);
    return refused(WarehouseRowMissing, TitleHint);
  }
  if (own) own->commit();
  return {};
}

Verdict lendStock(db::Connection& c, const QString& code, double qty, const QString& warehouse) {
  const QString title = QStringLiteral("工具借出");
  const double amount = fmt::roundQuantity(qty);
  const Held row = heldRow(c, code, warehouse, QStringLiteral("库存数量"));
  if (row.count != 1) return refused(QStringLiteral("分仓库没有[") + code.trimmed() + QStringLiteral("]"), title);
  if (fmt::roundQuantity(row.value) < amount)
    return Verdict{Short, {Notice{QStringLiteral("[") + row.warehouse.trimmed() + QStringLiteral("] 库存不够,数量只有 [") +
                                      QString::number(row.value, 'f', QLocale::FloatingPointShortest) + QStringLiteral("]"),
                                  title}}};
  c.execute(QStringLiteral("update FCkuchun set 库存数量 = coalesce(库存数量, 0) - ?, 借出 = coalesce(借出, 0) + ? where ") +
                RowMatch,
            {amount, amount, rtrimmed(code), rtrimmed(warehouse)});
  return {};
}

Verdict settleStock(db::Connection& c, const QString& code, double qty, const QString& warehouse, Settle how) {
  const double amount = fmt::roundQuantity(qty);
  const Held row = heldRow(c, code, warehouse, QStringLiteral("借出"));
  if (row.count != 1) return refused(QStringLiteral("货品编码有多个或不存在！"), QStringLiteral("工具还入"));
  const QVariantList match{rtrimmed(code), rtrimmed(warehouse)};
  if (how == Settle::Return) {
    c.execute(QStringLiteral("update FCkuchun set 借出 = coalesce(借出, 0) - ?, 库存数量 = coalesce(库存数量, 0) + ? where ") +
                  RowMatch,
              QVariantList{amount, amount} + match);
    return {};
  }
  if (goodsCount(c, code) != 1) return refused(GoodsMissing, QStringLiteral("工具还入"));
  c.execute(QStringLiteral("update FCkuchun set 借出 = coalesce(借出, 0) - ? where ") + RowMatch, QVariantList{amount} + match);
  c.execute(QStringLiteral("update kuchun set 库存数量 = coalesce(库存数量, 0) - ? where ") + GoodsMatch, {amount, rtrimmed(code)});
  return {};
}

}  // namespace stock
