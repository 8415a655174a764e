#include "core/Stock.h"

#include <QLocale>
#include <QSqlQuery>
#include <cmath>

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

// Codes are matched with trailing blanks ignored. The range keeps the key index in use: every text
// equal to t up to trailing blanks lies in [t, t + "!") in byte order.
const QString CodeMatch = QStringLiteral("货品编码 >= ? and 货品编码 < ? and rtrim(货品编码) = ?");
QVariantList codeBinds(const QString& code) {
  const QString t = rtrimmed(code);
  return {t, t + '!', t};
}

struct Keys {
  int count = 0;
  QString warehouse, code;   // the stored key of the first row
  double value = 0;          // the first row's stock column, where one was asked for
};

Keys goodsRows(db::Connection& c, const QString& code, QString* unit = nullptr) {
  QSqlQuery q = c.select(QStringLiteral("select 货品编码, 单位 from kuchun where ") + CodeMatch, codeBinds(code));
  Keys k;
  while (q.next()) {
    if (k.count++ == 0) {
      k.code = q.value(0).toString();
      if (unit) *unit = q.value(1).toString();
    }
  }
  return k;
}

// The goods' row(s) in the warehouse with the given stock column; `lock` holds them until the
// caller's transaction ends, so the stock read cannot change before the posting that relies on it.
Keys warehouseRows(db::Connection& c, const QString& code, const QString& warehouse, const QString& column,
                   bool lock) {
  QVariantList binds = codeBinds(code);
  binds << warehouse;
  QSqlQuery q = c.select(QStringLiteral("select 分仓库名, 货品编码, coalesce(%1, 0) from FCkuchun where %2 and %3%4")
                             .arg(column, CodeMatch, db::dialect::rtrimEquals(QStringLiteral("分仓库名")),
                                  lock ? db::dialect::forUpdate(c) : QString()),
                         binds);
  Keys k;
  while (q.next()) {
    if (k.count++ == 0) {
      k.warehouse = q.value(0).toString();
      k.code = q.value(1).toString();
      k.value = q.value(2).toDouble();
    }
  }
  return k;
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

}  // namespace

QString processColumn(int slot) {
  return slot >= 1 && slot <= 40 ? QStringLiteral("A%1").arg(slot) : QString();
}

Verdict checkLineGoods(db::Connection& c, const QString& unit, const QString& code, const QString& warehouse) {
  Verdict v;
  QString baseUnit;
  if (goodsRows(c, code, &baseUnit).count != 1) return refused(GoodsMissing, {});
  baseUnit = baseUnit.trimmed();
  // A goods with rules at two processes has two rows of its own and falls back to the rule for all goods.
  if (unit != baseUnit && countRules(c, baseUnit, unit, code) != 1 && countRules(c, baseUnit, unit, {}) != 1) {
    v.status = Error;
    v.notices << Notice{code + QStringLiteral("单位换算不成立！"), {}};
  }
  if (warehouseRows(c, code, warehouse, QStringLiteral("库存数量"), false).count != 1) {
    v.status = Error;
    v.notices << Notice{WarehouseRowMissing, TitleHint};
  }
  return v;
}

Verdict checkStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& warehouse) {
  if (goodsRows(c, code).count != 1) return refused(GoodsMissing, TitleSave);
  const int slot = hasProcess(process) ? processSlot(c, process) : 0;
  const QString column = slot ? processColumn(slot) : QStringLiteral("库存数量");
  const Keys row = warehouseRows(c, code, warehouse, column, true);
  if (row.count != 1) return refused(WarehouseRowMissing, TitleHint);
  if (hasProcess(process) && !slot)
    return refused(QStringLiteral("工序[") + process + QStringLiteral("]]没找到或多个!"), TitleSave);
  // Compared as the quantities are stored, so sums of fractions do not fall a hair short.
  return Verdict{fmt::roundQuantity(row.value) < fmt::roundQuantity(qty) ? Short : Ok, {}};
}

Verdict postStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& warehouse,
                  int sign) {
  const double amount = fmt::roundQuantity(sign * qty);
  if (!std::isfinite(amount)) return refused(QStringLiteral("数量不是有效的数字！"), TitleSave);
  const Keys goods = goodsRows(c, code);
  if (goods.count != 1) return refused(GoodsMissing, TitleSave);
  const Keys row = warehouseRows(c, code, warehouse, QStringLiteral("库存数量"), false);
  if (row.count != 1) return refused(WarehouseRowMissing, TitleHint);
  QString column = QStringLiteral("库存数量");
  if (hasProcess(process)) {
    column = processColumn(processSlot(c, process));
    if (column.isEmpty()) return Verdict{Error, {}};   // an unknown process is refused silently
  }

  // Both rows change or neither, also when the caller runs no transaction of its own.
  db::Transaction tx(c);
  const int goodsChanged = c.execute(QStringLiteral("update kuchun set %1 = coalesce(%1, 0) + ? where 货品编码 = ?").arg(column),
                                     {amount, goods.code});
  if (goodsChanged != 1) return refused(GoodsMissing, TitleSave);
  const int rowChanged =
      c.execute(QStringLiteral("update FCkuchun set %1 = coalesce(%1, 0) + ? where 分仓库名 = ? and 货品编码 = ?").arg(column),
                {amount, row.warehouse, row.code});
  if (rowChanged != 1) return refused(WarehouseRowMissing, TitleHint);
  tx.commit();
  return {};
}

Verdict lendStock(db::Connection& c, const QString& code, double qty, const QString& warehouse) {
  const QString title = QStringLiteral("工具借出");
  const double amount = fmt::roundQuantity(qty);
  const Keys row = warehouseRows(c, code, warehouse, QStringLiteral("库存数量"), true);
  if (row.count != 1) return refused(QStringLiteral("分仓库没有[") + code.trimmed() + QStringLiteral("]"), title);
  if (fmt::roundQuantity(row.value) < amount)
    return Verdict{Short, {Notice{QStringLiteral("[") + row.warehouse.trimmed() + QStringLiteral("] 库存不够,数量只有 [") +
                                      QString::number(row.value, 'f', QLocale::FloatingPointShortest) + QStringLiteral("]"),
                                  title}}};
  c.execute(QStringLiteral("update FCkuchun set 库存数量 = coalesce(库存数量, 0) - ?, 借出 = coalesce(借出, 0) + ? "
                           "where 分仓库名 = ? and 货品编码 = ?"),
            {amount, amount, row.warehouse, row.code});
  return {};
}

Verdict settleStock(db::Connection& c, const QString& code, double qty, const QString& warehouse, Settle how) {
  const double amount = fmt::roundQuantity(qty);
  const Keys row = warehouseRows(c, code, warehouse, QStringLiteral("借出"), true);
  if (row.count != 1) return refused(QStringLiteral("货品编码有多个或不存在！"), QStringLiteral("工具还入"));
  if (how == Settle::Return) {
    c.execute(QStringLiteral("update FCkuchun set 借出 = coalesce(借出, 0) - ?, 库存数量 = coalesce(库存数量, 0) + ? "
                             "where 分仓库名 = ? and 货品编码 = ?"),
              {amount, amount, row.warehouse, row.code});
    return {};
  }
  const Keys goods = goodsRows(c, row.code);
  if (goods.count != 1) return refused(GoodsMissing, QStringLiteral("工具还入"));
  c.execute(QStringLiteral("update FCkuchun set 借出 = coalesce(借出, 0) - ? where 分仓库名 = ? and 货品编码 = ?"),
            {amount, row.warehouse, row.code});
  c.execute(QStringLiteral("update kuchun set 库存数量 = coalesce(库存数量, 0) - ? where 货品编码 = ?"), {amount, goods.code});
  return {};
}

}  // namespace stock

namespace {

// Shows the verdict's messages and leaves its status in CheckStatus (`keepOk`: an ok verdict
// leaves CheckStatus as it was).
int report(const stock::Verdict& v, bool keepOk) {
  for (const stock::Notice& n : v.notices) ui::msgBox(n.text, n.title);
  if (v.status != stock::Ok || !keepOk) app::state().CheckStatus = v.status;
  return v.status;
}

template <class Check>
int run(Check check, bool keepOk) {
  try {
    return report(check(), keepOk);
  } catch (const db::DbError&) {
    app::state().CheckStatus = stock::Error;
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
