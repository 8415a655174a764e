#include "platform/Dialect.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace db::dialect {

namespace {

QString sqlType(JsonType type) {
  return type == JsonType::Integer  ? QStringLiteral("bigint")
         : type == JsonType::Number ? QStringLiteral("double precision")
                                    : QStringLiteral("text");
}

// One element of an array literal; null as JSON would carry it (a number that is none too).
void appendElement(QString& out, const QVariant& v, JsonType type) {
  if (v.isNull()) {
    out += QStringLiteral("NULL");
  } else if (type == JsonType::Text) {
    out += QLatin1Char('"');
    for (const QChar ch : v.toString()) {
      if (ch == QLatin1Char('"') || ch == QLatin1Char('\\')) out += QLatin1Char('\\');
      out += ch;
    }
    out += QLatin1Char('"');
  } else if (type == JsonType::Integer) {
    out += QString::number(v.toLongLong());
  } else {
    const double d = v.toDouble();
    out += std::isfinite(d) ? QString::number(d, 'g', QLocale::FloatingPointShortest) : QStringLiteral("NULL");
  }
}

}  // namespace

QString jsonRows(const Connection& c, const QList<JsonColumn>& columns, const QString& alias) {
  QStringList parts;
  if (c.isSqlite()) {
    for (const JsonColumn& col : columns)
      parts << QStringLiteral("json_extract(value, '$.%1') as %1").arg(col.name);
    return QStringLiteral("(select %1 from json_each(?)) as %2").arg(parts.join(QStringLiteral(", ")), alias);
  }
  for (const JsonColumn& col : columns) parts << col.name + QLatin1Char(' ') + sqlType(col.type);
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


QString arrayRows(const Connection& c, const QList<JsonColumn>& columns, const QString& alias) {
  if (c.isSqlite()) return jsonRows(c, columns, alias);
  QStringList arrays, names;
  for (const JsonColumn& col : columns) {
    arrays << QStringLiteral("cast(? as %1[])").arg(sqlType(col.type));
    names << col.name;
  }
  return QStringLiteral("unnest(%1) as %2(%3)").arg(arrays.join(QStringLiteral(", ")), alias, names.join(QStringLiteral(", ")));
}

QVariantList arrayValues(const Connection& c, const QList<JsonColumn>& columns, const QList<QVariantList>& rows) {
  if (c.isSqlite()) return {jsonArray(columns, rows)};
  QVariantList out;
  for (int i = 0; i < columns.size(); ++i) {
    QString literal = QStringLiteral("{");
    literal.reserve(rows.size() * 12);
    for (int r = 0; r < rows.size(); ++r) {
      if (r) literal += QLatin1Char(',');
      appendElement(literal, rows[r].at(i), columns[i].type);
    }
    literal += QLatin1Char('}');
    out << literal;
  }
  return out;
}

}  // namespace db::dialect
