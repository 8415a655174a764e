#include "db/RowWrite.h"

#include "db/Schema.h"
#include "platform/Dialect.h"

namespace db {

void insertRows(Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
  if (rows.isEmpty()) return;
  const TableDef* def = findTable(table);
  if (!def) throw DbError(QStringLiteral("未知的表：") + table);
  // The keys are positional, so a column name never needs quoting inside the statement.
  QList<dialect::JsonColumn> json{{QStringLiteral("n"), dialect::JsonType::Integer}};
  QStringList picked;
  for (int i = 0; i < columns.size(); ++i) {
    dialect::JsonType type = dialect::JsonType::Text;
    for (const ColumnDef& col : def->columns)
      if (col.name.compare(columns[i], Qt::CaseInsensitive) == 0)
        type = col.type == Type::Text ? dialect::JsonType::Text
               : col.type == Type::Number ? dialect::JsonType::Number
                                          : dialect::JsonType::Integer;
    json << dialect::JsonColumn{QStringLiteral("c%1").arg(i), type};
    picked << QStringLiteral("d.c%1").arg(i);
  }
  c.execute(QStringLiteral("insert into %1 (%2) select %3 from %4 order by d.n")
                .arg(def->name, columns.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")), dialect::arrayRows(c, json)),
            dialect::arrayValues(c, json, rows, true));
}

}  // namespace db
