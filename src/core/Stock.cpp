#include "core/Stock.h"

#include <QLocale>
#include <QSqlQuery>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "core/AppState.h"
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

// The two updates of a posting into plain stock (slot 0) or a process slot, written once: a save
// runs them for every line.
struct PostingSql {
  QString row, goods;
};
const PostingSql& postingSql(int slot) {
  static const std::array<PostingSql, 41> texts = [] {
    std::array<PostingSql, 41> t;
    for (int i = 0; i <= 40; ++i) {
      const QString column = i ? processColumn(i) : QStringLiteral("库存数量");
      // The warehouse row changes only when it and the goods row are each found exactly once, so
      // the update's row count is the whole check.
      t[i].row = QStringLiteral("update FCkuchun set %1 = coalesce(%1, 0) + ? where %2 and "
                                "(select count(*) from kuchun where %3) = 1 and "
                                "(select count(*) from FCkuchun where %2) = 1")
                     .arg(column, RowMatch, GoodsMatch);
      t[i].goods = QStringLiteral("update kuchun set %1 = coalesce(%1, 0) + ? where %2").arg(column, GoodsMatch);
    }
    return t;
  }();
  return texts[slot];
}

// Why a posting was refused, in the order of its checks: the goods row, the warehouse row, then
// `otherwise` (an unknown process, which is silent, or a warehouse row that did not change).
Verdict postingRefused(db::Connection& c, const QString& code, const QString& warehouse, const Verdict& otherwise) {
  if (goodsCount(c, code) != 1) return refused(GoodsMissing, TitleSave);
  if (rowCount(c, code, warehouse) != 1) return refused(WarehouseRowMissing, TitleHint);
  return otherwise;
}

}  // namespace

QString processColumn(int slot) {
  return slot >= 1 && slot <= 40 ? QStringLiteral("A%1").arg(slot) : QString();
}

Verdict checkLineGoods(db::Connection& c, const QString& unit, const QString& code, const QString& warehouse) {
  Verdict v;
  QSqlQuery goods = c.select(QStringLiteral("select 单位 from kuchun where ") + GoodsMatch, {rtrimmed(code)});
  int count = 0;
  QString baseUnit;
  while (goods.next())
    if (count++ == 0) baseUnit = goods.value(0).toString().trimmed();
  if (count != 1) return refused(GoodsMissing, {});
  // A goods with rules at two processes has two rows of its own and falls back to the rule for all goods.
  if (unit != baseUnit && countRules(c, baseUnit, unit, code) != 1 && countRules(c, baseUnit, unit, {}) != 1) {
    v.status = Error;
    v.notices << Notice{code + QStringLiteral("单位换算不成立！"), {}};
  }
  if (rowCount(c, code, warehouse) != 1) {
    v.status = Error;
    v.notices << Notice{WarehouseRowMissing, TitleHint};
  }
  return v;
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

Verdict postMoves(db::Connection& c, const QList<Move>& moves, int sign) {
  // What each move posts, checked in the lines' order before any row changes.
  struct Posting {
    double amount = 0;
    int slot = 0;
    QString code, warehouse;
  };
  QList<Posting> postings;
  QHash<QString, int> slotOf;   // a process's slot, looked up once per pass
  for (const Move& m : moves) {
    Posting p{fmt::roundQuantity(sign * m.quantity), 0, rtrimmed(m.code), rtrimmed(m.warehouse)};
    if (!std::isfinite(p.amount)) return refused(QStringLiteral("数量不是有效的数字！"), TitleSave);
    if (hasProcess(m.process)) {
      const auto known = slotOf.constFind(m.process);
      p.slot = known != slotOf.cend() ? *known : *slotOf.insert(m.process, processSlot(c, m.process));
      if (!p.slot) return postingRefused(c, m.code, m.warehouse, Verdict{Error, {}});
    }
    postings << p;
  }

  const QList<int> order = lockOrder(moves);
  for (const int i : order) {
    const Posting& p = postings[i];
    if (c.execute(postingSql(p.slot).row, {p.amount, p.code, p.warehouse, p.code, p.code, p.warehouse}) == 1) continue;
    // Refused: the first line in the lines' order that cannot be posted says why.
    for (int j = 0; j < i; ++j) {
      const Verdict earlier = postingRefused(c, moves[j].code, moves[j].warehouse, {});
      if (earlier.status != Ok) return earlier;
    }
    return postingRefused(c, moves[i].code, moves[i].warehouse, refused(WarehouseRowMissing, TitleHint));
  }
  // The goods rows after every warehouse row, by code (the order above sorts by code first).
  for (const int i : order) {
    const Posting& p = postings[i];
    // Only a goods row added or removed meanwhile gets here: the warehouse row has changed already,
    // so the caller's work must be undone as after any failed statement.
    if (c.execute(postingSql(p.slot).goods, {p.amount, p.code}) != 1) throw db::DbError(GoodsMissing);
  }
  return {};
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

namespace {

// Runs a stock routine for a form: shows the verdict's messages and leaves its status in
// CheckStatus (`keepOk`: an ok verdict leaves CheckStatus as it was). On the GUI thread only.
template <class Check>
int run(Check check, bool keepOk) {
  app::State& st = app::formState();
  try {
    const stock::Verdict v = check();
    for (const stock::Notice& n : v.notices) ui::msgBox(n.text, n.title);
    if (v.status != stock::Ok || !keepOk) st.CheckStatus = v.status;
    return v.status;
  } catch (const db::DbError&) {
    st.CheckStatus = stock::Error;
    throw;
  }
}

}  // namespace

int CheckLineGoods(db::Connection& c, const QString& unit, const QString& code, const QString& warehouse) {
  return run([&] { return stock::checkLineGoods(c, unit, code, warehouse); }, true);
}

int CheckStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& warehouse) {
  return run([&] { return stock::checkStock(c, code, qty, process, warehouse); }, false);
}

int PostStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& warehouse,
              int sign) {
  return run([&] { return stock::postStock(c, code, qty, process, warehouse, sign); }, false);
}
