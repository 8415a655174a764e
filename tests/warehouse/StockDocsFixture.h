#pragma once
// The purchase fixture (goods G1-G5, 原料仓 holding 10 of each, 成品仓 none, G5 only in 原料仓)
// with a process 打磨 (slot A1) of which 原料仓 holds 5 of G1-G4; the stock balance check and the
// tables the transfer and the stocktake touch.
#include <QSqlQuery>

#include "core/DocumentLine.h"
#include "platform/Transaction.h"
#include "purchasing/PurchaseFixture.h"

namespace fixture {

inline void seedProcess(db::Connection& c) {
  c.execute(QStringLiteral("insert into gxset (eef, 工序名称, mincen) values (1, ?, 'A1')"), {QStringLiteral("打磨")});
  c.execute(QStringLiteral("update FCkuchun set A1 = 5 where 分仓库名 = ? and 货品编码 <> 'G5'"), {QStringLiteral("原料仓")});
  c.execute(QStringLiteral("update kuchun set A1 = 5 where 货品编码 <> 'G5'"));
}

// Empty when every goods' total, in 库存数量 and in every process column, is the sum of its rows.
inline QString balanceFault(db::Connection& c) {
  QStringList cols{QStringLiteral("库存数量")};
  for (int i = 1; i <= 40; ++i) cols << QStringLiteral("A%1").arg(i);
  for (const QString& col : cols) {
    QSqlQuery q = c.select(QStringLiteral("select k.货品编码, coalesce(k.%1, 0), (select coalesce(sum(f.%1), 0) from FCkuchun f "
                                          "where f.货品编码 = k.货品编码) from kuchun k")
                               .arg(col));
    while (q.next())
      if (qAbs(q.value(1).toDouble() - q.value(2).toDouble()) > 1e-9)
        return QStringLiteral("%1 %2: %3 against %4")
            .arg(q.value(0).toString(), col, q.value(1).toString(), q.value(2).toString());
  }
  return {};
}

inline QStringList stockDocTables() { return QStringLiteral("kuchun FCkuchun Cdiaobo Kcpd SearchDG Rzhi").split(' '); }

inline double cell(db::Connection& c, const QString& code, const QString& warehouse, const QString& column) {
  return c.scalar(QStringLiteral("select %1 from FCkuchun where 货品编码 = ? and 分仓库名 = ?").arg(column), {code, warehouse})
      .toDouble();
}

inline docs::DocumentLine line(const QString& code, const QString& name, double qty, double price,
                               const QString& process = {}) {
  docs::DocumentLine l = receiptLine(code, name, qty, price);
  l.process = process;
  return l;
}

// Arms a fault at the n-th statement beginning with `prefix` that `action` runs, found by a dry run
// of it in a transaction that is rolled back; false when the action runs fewer such statements.
template <class Action>
bool failAtNth(db::Connection& c, const QString& prefix, int n, Action action) {
  db::Connection::countStatements();
  {
    db::Transaction tx(c);
    action();
  }
  const QStringList texts = db::Connection::statementTexts();
  db::Connection::disarmFaults();
  for (int at = 0, seen = 0; at < texts.size(); ++at)
    if (texts[at].startsWith(prefix) && ++seen == n) {
      db::Connection::failStatement(at + 1);
      return true;
    }
  return false;
}

inline docs::DocumentHeader header(const QString& warehouse) {
  return {QDate(2024, 5, 7), {}, warehouse, {}, QStringLiteral("箱"), QStringLiteral("张三"), {}};
}

}  // namespace fixture
