/*
 * Turns the lines of a production document into piece-rate wage rows in three passes. The first
 * collects the lines that can earn and gives each distinct pair of goods code and process a key,
 * the second reads the rates of those keys in a single query, and the third multiplies quantity by
 * rate and hands the rows to wages::insertLines().
 */
#include "production/WageLines.h"

#include <QHash>
#include <QSqlQuery>

#include "core/DocumentLine.h"
#include "core/WageLines.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"

namespace production {

int writeWageLines(db::Connection& c, const WageSource& source, const QList<docs::DocumentLine>& lines) {
  using db::dialect::JsonColumn;
  using db::dialect::JsonType;
  // The lines that may earn, and each goods code and process they name, once.
  QList<std::pair<int, int>> earning;   // line, key
  QHash<std::pair<QString, QString>, int> keyOf;
  QList<QVariantList> keys;
  for (int i = 0; i < lines.size(); ++i) {
    const docs::DocumentLine& line = lines[i];
    const QString code = line.code.trimmed(), process = line.process.trimmed();
    // A negative quantity passes this test and gives a negative amount.
    if (code.isEmpty() || process.isEmpty() || line.quantity == 0) continue;
    auto key = keyOf.constFind({code, process});
    if (key == keyOf.cend()) {
      key = keyOf.insert({code, process}, int(keys.size()));
      // The size is taken before the append, so it equals the key just put in the hash. Three
      // lines with the pairs A/cut, A/sew and A/cut get the keys 0, 1 and 0.
      keys << QVariantList{int(keys.size()), code, process};
    }
    earning << std::pair{i, *key};
  }
  if (keys.isEmpty()) return 0;
  // Each key's rate: the first row by ID, in one read whatever the number of lines.
  const QList<JsonColumn> columns{{QStringLiteral("k"), JsonType::Integer},
                                  {QStringLiteral("c"), JsonType::Text},
                                  {QStringLiteral("p"), JsonType::Text}};
  // A pair without a rate has a null id, and the inner join drops it.
  QSqlQuery q = c.select(QStringLiteral("select x.k, g.工价 from (select d.k, (select min(ID) from Gjjgx where rtrim(所属工种) = d.c and "
                                        "rtrim(工序名称) = d.p) as id from %1) as x join Gjjgx g on g.ID = x.id")
                             .arg(db::dialect::jsonRows(c, columns)),
                         {db::dialect::jsonArray(c, columns, keys)});
  QHash<int, double> rateOf;
  while (q.next()) rateOf.insert(q.value(0).toInt(), q.value(1).toDouble());
  QList<wages::WageLine> rows;
  for (const auto& [i, key] : earning) {
    const auto rate = rateOf.constFind(key);
    if (rate == rateOf.cend()) continue;
    const docs::DocumentLine& line = lines[i];
    // For example, 12 pieces at 0.35 earn 4.20.
    rows << wages::WageLine{source.department.trimmed(), source.person.trimmed(), source.date, line.code.trimmed(),
                            line.process.trimmed(), line.quantity, *rate, line.quantity * *rate};
  }
  wages::insertLines(c, PayKind::Piece, rows);
  return int(rows.size());
}

}  // namespace production
