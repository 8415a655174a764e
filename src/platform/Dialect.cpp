#include "platform/Dialect.h"
#include "platform/SqliteRows.h"
#include "platform/CLibrary.h"
#include "platform/TextCheck.h"

#include <QLocale>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <string_view>

namespace db::dialect {

namespace {

QString sqlType(JsonType type) {
  return type == JsonType::Integer  ? QStringLiteral("bigint")
         : type == JsonType::Number ? QStringLiteral("double precision")
                                    : QStringLiteral("text");
}

// A value for a text column: a number in plain decimal, as a statement binding it sends it.
QString textOf(const QVariant& v) {
  return v.typeId() == QMetaType::Double ? QString::fromLatin1(clib::plainDecimal(v.toDouble())) : v.toString();
}

// One element of an array literal; null as JSON would carry it (a number that is none too).
void appendElement(QString& out, const QVariant& v, JsonType type) {
  if (v.isNull()) {
    out += QStringLiteral("NULL");
  } else if (type == JsonType::Text) {
    out += QLatin1Char('"');
    for (const QChar ch : textOf(v)) {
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
// A text as JSON, in UTF-8, as QJsonDocument writes it: quotes, backslashes and control characters
// escaped, the rest as it is. Text no box can show (a NUL, a lone surrogate) is refused with DbError.
void appendText(QByteArray& out, QStringView text) {
  // Escaped, a NUL would pass unseen here and be stored by one engine and refused by the other.
  textcheck::refuseUnsavable(text);
  static const char hex[] = "0123456789abcdef";
  // Written through a pointer into room made for the longest form (six bytes per unit).
  const qsizetype start = out.size();
  out.resize(start + 2 + text.size() * 6);
  char* p = out.data() + start;
  *p++ = '"';
  const char16_t* u = text.utf16();
  for (qsizetype i = 0, n = text.size(); i < n; ++i) {
    char32_t ch = u[i];
    if (ch < 0x80) {
      if (ch >= 0x20 && ch != u'"' && ch != u'\\') {
        *p++ = char(ch);
        continue;
      }
      *p++ = '\\';
      switch (ch) {
        case u'"': *p++ = '"'; break;
        case u'\\': *p++ = '\\'; break;
        case u'\b': *p++ = 'b'; break;
        case u'\f': *p++ = 'f'; break;
        case u'\n': *p++ = 'n'; break;
        case u'\r': *p++ = 'r'; break;
        case u'\t': *p++ = 't'; break;
        default:
          *p++ = 'u';
          *p++ = '0';
          *p++ = '0';
          *p++ = hex[ch >> 4];
          *p++ = hex[ch & 15];
      }
      continue;
    }
    if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(u[i + 1]))
      ch = QChar::surrogateToUcs4(char16_t(ch), u[++i]);
    else if (QChar::isSurrogate(ch))
      ch = 0xFFFD;
    if (ch < 0x800) {
      *p++ = char(0xC0 | (ch >> 6));
    } else if (ch < 0x10000) {
      *p++ = char(0xE0 | (ch >> 12));
      *p++ = char(0x80 | ((ch >> 6) & 0x3F));
    } else {
      *p++ = char(0xF0 | (ch >> 18));
      *p++ = char(0x80 | ((ch >> 12) & 0x3F));
      *p++ = char(0x80 | ((ch >> 6) & 0x3F));
    }
    *p++ = char(0x80 | (ch & 0x3F));
  }
  *p++ = '"';
  out.resize(p - out.data());
}

// Whole numbers as integers, others in their shortest exact form; a number JSON cannot hold
// (infinite, NaN) as null, as QJsonDocument writes them.
void appendNumber(QByteArray& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[32];
  const std::to_chars_result r = d == std::trunc(d) && std::fabs(d) <= 9007199254740992.0
                                     ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d))
                                     : std::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, r.ptr - buf);
}

// A value of an Any column as the SQLite driver binds it: a null text as '' (as Connection binds
// it), an int, bool or 64-bit integer as an integer, a double as a real (NaN as null, as SQLite
// stores it; an infinity by a number beyond a double's range, which reads back as one).
void appendAny(QByteArray& out, const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::LongLong: {
      char buf[24];
      const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v.toLongLong());
      out.append(buf, r.ptr - buf);
      return;
    }
    case QMetaType::Double: {
      const double d = v.toDouble();
      if (std::isnan(d)) {
        out += "null";
      } else if (std::isinf(d)) {
        out += d > 0 ? "1e999" : "-1e999";
      } else {
        char buf[32];
        const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, d);
        const std::string_view text(buf, size_t(r.ptr - buf));
        out.append(buf, r.ptr - buf);
        if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
      }
      return;
    }
    case QMetaType::QString:
      appendText(out, *static_cast<const QString*>(v.constData()));
      return;
    default:
      appendText(out, v.toString());
  }
}
}  // namespace

bool jsonCarries(const QVariant& v) {
  if (v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
      return true;
    default:
      return false;   // dates, bytes and the rest the driver binds in forms of its own
  }
}

namespace {
// The rows as one JSON array of objects, in UTF-8. Written directly: a save's lines make thousands
// of values, and a JSON object per row would cost more than the statement that reads them. With
// `numbered` the first column takes each row's index and the rows hold the other columns.
QByteArray jsonText(const QList<JsonColumn>& columns, const QList<QVariantList>& rows, bool numbered) {
  QList<QByteArray> keys;
  for (int i = 0; i < columns.size(); ++i) keys << (i ? ",\"" : "{\"") + columns[i].name.toUtf8() + "\":";
  QByteArray out;
  out.reserve(16 + rows.size() * columns.size() * 16);
  out += '[';
  const int first = numbered ? 1 : 0;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    if (r) out += ',';
    const QVariantList& row = rows[r];
    if (numbered && !columns.isEmpty()) {
      out += keys[0];
      appendNumber(out, double(r));
    }
    for (int i = first; i < columns.size(); ++i) {
      out += keys[i];
      const QVariant& v = row.at(i - first);
      if (v.isNull())
        out += "null";
      else if (columns[i].type == JsonType::Any)
        appendAny(out, v);
      else if (columns[i].type != JsonType::Text)
        appendNumber(out, v.toDouble());
      else if (v.typeId() == QMetaType::QString)
        appendText(out, *static_cast<const QString*>(v.constData()));
      else
        appendText(out, textOf(v));
    }
    out += columns.isEmpty() ? "{}" : "}";
  }
  out += ']';
  return out;
}
}  // namespace

QVariant jsonArray(const Connection& c, const QList<JsonColumn>& columns, const QList<QVariantList>& rows, bool numbered) {
  QByteArray json = jsonText(columns, rows, numbered);
  // Our table function reads the bytes as they are bound; json_each and PostgreSQL take text.
  if (c.isSqlite() && columns.size() <= kSqliteRowsColumns) return json;
  return QString::fromUtf8(json);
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

QVariantList arrayValues(const Connection& c, const QList<JsonColumn>& columns, const QList<QVariantList>& rows, bool numbered) {
  if (c.isSqlite()) return {jsonArray(c, columns, rows, numbered)};
  const int first = numbered ? 1 : 0;
  QVariantList out;
  for (int i = 0; i < columns.size(); ++i) {
    QString literal = QStringLiteral("{");
    literal.reserve(rows.size() * 12);
    for (int r = 0; r < rows.size(); ++r) {
      if (r) literal += QLatin1Char(',');
      if (i < first)
        literal += QString::number(r);
      else
        appendElement(literal, rows[r].at(i - first), columns[i].type);
    }
    literal += QLatin1Char('}');
    out << literal;
  }
  return out;
}

}  // namespace db::dialect
