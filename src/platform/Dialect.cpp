#include "platform/Dialect.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace db::dialect {

QString jsonRows(const Connection& c, const QList<JsonColumn>& columns, const QString& alias) {
  QStringList parts;
  if (c.isSqlite()) {
    for (const JsonColumn& col : columns)
      parts << QStringLiteral("json_extract(value, '$.%1') as %1").arg(col.name);
    return QStringLiteral("(select %1 from json_each(?)) as %2").arg(parts.join(QStringLiteral(", ")), alias);
  }
  for (const JsonColumn& col : columns)
    parts << col.name + (col.type == JsonType::Integer ? QStringLiteral(" bigint")
                         : col.type == JsonType::Number ? QStringLiteral(" double precision")
                                                        : QStringLiteral(" text"));
  return QStringLiteral("jsonb_to_recordset(cast(? as jsonb)) as %1(%2)").arg(alias, parts.join(QStringLiteral(", ")));
}

QString jsonArray(const QList<JsonColumn>& columns, const QList<QVariantList>& rows) {
  QJsonArray array;
  for (const QVariantList& row : rows) {
    QJsonObject o;
    for (int i = 0; i < columns.size(); ++i) {
      const QVariant& v = row.at(i);
      const JsonColumn& col = columns[i];
      if (v.isNull())
        o.insert(col.name, QJsonValue::Null);
      else if (col.type == JsonType::Text)
        o.insert(col.name, v.toString());
      else
        o.insert(col.name, v.toDouble());
    }
    array.append(o);
  }
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

}  // namespace db::dialect
