#include "platform/Dialect.h"
#include "platform/SqliteRows.h"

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
    if (columns.size() <= kSqliteRowsColumns) {
      QStringList keys;
      for (int i = 0; i < columns.size(); ++i) {
        parts << QStringLiteral("c%1 as %2").arg(i).arg(columns[i].name);
        keys << columns[i].name;
      }
      // The names are the program's own identifiers, never input: they may stand in the text.
      return QStringLiteral("(select %1 from lorvan_rows(?, '%2')) as %3")
          .arg(parts.join(QStringLiteral(", ")), keys.join(QLatin1Char(',')), alias);
    }
    for (const JsonColumn& col : columns)
      parts << QStringLiteral("json_extract(value, '$.%1') as %1").arg(col.name);
    return QStringLiteral("(select %1 from json_each(?)) as %2").arg(parts.join(QStringLiteral(", ")), alias);
  }
  for (const JsonColumn& col : columns) parts << col.name + QLatin1Char(' ') + sqlType(col.type);
  return QStringLiteral("jsonb_to_recordset(cast(? as jsonb)) as %1(%2)").arg(alias, parts.join(QStringLiteral(", ")));
}

namespace {
// JSON text as QJsonDocument writes it: quotes, backslashes and control characters escaped, the
// rest as it is (UTF-8 once the text is sent).
void appendText(QString& out, const QString& text) {
  out += QLatin1Char('"');
  qsizetype plain = 0;   // start of the run not yet copied
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    if (ch >= 0x20 && ch != u'"' && ch != u'\\') continue;
    out += QStringView(text).mid(plain, i - plain);
    plain = i + 1;
    switch (ch) {
      case u'"': out += QLatin1String("\\\""); break;
      case u'\\': out += QLatin1String("\\\\"); break;
      case u'\b': out += QLatin1String("\\b"); break;
      case u'\f': out += QLatin1String("\\f"); break;
      case u'\n': out += QLatin1String("\\n"); break;
      case u'\r': out += QLatin1String("\\r"); break;
      case u'\t': out += QLatin1String("\\t"); break;
      default: out += QStringLiteral("\\u%1").arg(int(ch), 4, 16, QLatin1Char('0'));
    }
  }
  out += QStringView(text).mid(plain);
  out += QLatin1Char('"');
}
}  // namespace

QString jsonArray(const QList<JsonColumn>& columns, const QList<QVariantList>& rows) {
  // Written directly: a save's lines make thousands of values, and a JSON object per row would
  // cost more than the statement that reads them.
  QList<QString> keys;
  for (int i = 0; i < columns.size(); ++i)
    keys << (i ? QStringLiteral(",\"") : QStringLiteral("{\"")) + columns[i].name + QStringLiteral("\":");
  QString out;
  out.reserve(16 + rows.size() * columns.size() * 16);
  out += QLatin1Char('[');
  for (qsizetype r = 0; r < rows.size(); ++r) {
    if (r) out += QLatin1Char(',');
    const QVariantList& row = rows[r];
    for (int i = 0; i < columns.size(); ++i) {
      out += keys[i];
      const QVariant& v = row.at(i);
      if (v.isNull()) {
        out += QLatin1String("null");
      } else if (columns[i].type == JsonType::Text) {
        appendText(out, v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : v.toString());
      } else {
        // Whole numbers as integers, others in their shortest exact form; a number JSON cannot hold
        // (infinite, NaN) as null, as QJsonDocument writes them.
        const double d = v.toDouble();
        if (!std::isfinite(d))
          out += QLatin1String("null");
        else if (d == std::trunc(d) && std::fabs(d) <= 9007199254740992.0)
          out += QString::number(qint64(d));
        else
          out += QString::number(d, 'g', QLocale::FloatingPointShortest);
      }
    }
    if (!columns.isEmpty()) out += QLatin1Char('}');
    else out += QLatin1String("{}");
  }
  out += QLatin1Char(']');
  return out;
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
