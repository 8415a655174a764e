/*
 * Keeps each material's open need in scquehuo by adding signed quantities inside the database
 * instead of reading, changing and writing back. One path only updates existing rows; the other
 * merges a batch by material and upserts it in a single statement. Codes are trimmed on both paths
 * and on reading, so they meet the same row.
 */
#include "core/OpenNeed.h"

#include <QMap>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"

namespace need {

bool addToOpenNeed(db::Connection& c, const QString& code, double quantity) {
  return c.execute(QStringLiteral("update scquehuo set 计划用料数量 = 计划用料数量 + ? where 原料编码 = ?"),
                   {fmt::roundQuantity(quantity), code.trimmed()}) > 0;
}

void addOrCreateOpenNeeds(db::Connection& c, const QList<Need>& needs) {
  using db::dialect::JsonColumn;
  using db::dialect::JsonType;
  // One row per material (a row cannot be changed twice by one upsert), in byte order of the codes.
  QMap<QByteArray, Need> byCode;
  for (const Need& n : needs) {
    const QString code = n.material.code.trimmed();
    // The code's UTF-8 bytes are the key, so "A1 " with 2.5 and "A1" with -1 become one row of 1.5
    // that keeps the first need's name, unit and price.
    auto it = byCode.find(code.toUtf8());
    if (it == byCode.end())
      byCode.insert(code.toUtf8(), Need{{code, n.material.name.trimmed(), n.material.unit.trimmed(), n.material.price},
                                        fmt::roundQuantity(n.quantity)});
    else
      it->quantity += fmt::roundQuantity(n.quantity);
  }
  if (byCode.isEmpty()) return;
  QList<QVariantList> rows;
  // The map yields codes in order, and the running index k carries that order into the insert.
  // Sums are rounded again to drop binary residue from the additions.
  for (const Need& n : byCode)
    rows << QVariantList{int(rows.size()), n.material.code, n.material.name, n.material.unit, n.material.price,
                         fmt::roundQuantity(n.quantity)};
  // These columns follow the order of the values in each row above; change both together.
  const QList<JsonColumn> columns{{QStringLiteral("k"), JsonType::Integer}, {QStringLiteral("c"), JsonType::Text},
                                  {QStringLiteral("n"), JsonType::Text},    {QStringLiteral("u"), JsonType::Text},
                                  {QStringLiteral("p"), JsonType::Number},  {QStringLiteral("q"), JsonType::Number}};
  // "where true" keeps SQLite from reading the upsert's "on" as a join's.
  c.execute(QStringLiteral("insert into scquehuo (原料编码, 原料名称, 单位, 参考单价, 计划用料数量, 选择) "
                           "select d.c, d.n, d.u, d.p, d.q, '' from %1 where true order by d.k "
                           "on conflict (原料编码) do update set 计划用料数量 = scquehuo.计划用料数量 + excluded.计划用料数量")
                .arg(db::dialect::jsonRows(c, columns)),
            {db::dialect::jsonArray(c, columns, rows)});
}

double openNeed(db::Connection& c, const QString& code) {
  return c.scalar(QStringLiteral("select 计划用料数量 from scquehuo where 原料编码 = ?"), {code.trimmed()}).toDouble();
}

}  // namespace need
