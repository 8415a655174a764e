/*
 * Bridges Qt values to the C interfaces of SQLite and libpq. For PostgreSQL, numbered() rewrites
 * the placeholders and PgValues holds the texts that go with them, in the same order; for SQLite,
 * bindSqlite() sets one parameter at a time on a prepared statement.
 */
#include "platform/CLibrary.h"

#include <QSqlDriver>
#include <charconv>
#include <cmath>

#include "platform/Connection.h"

namespace db::clib {

namespace {
// The driver's handle of an open connection, by the names its type may carry.
template <typename Handle>
Handle* handleOf(Connection& c, std::initializer_list<const char*> types) {
  const QVariant h = c.database().driver()->handle();
  // The variant holds the pointer itself, so constData() is the address of a Handle* and is read
  // through once. A handle of the other engine matches no name and ends in the error below.
  if (c.isOpen())
    for (const char* type : types)
      if (qstrcmp(h.typeName(), type) == 0) return *static_cast<Handle* const*>(h.constData());
  throw DbError(QStringLiteral("数据库未连接"));
}
}  // namespace

sqlite3* sqliteOf(Connection& c) { return handleOf<sqlite3>(c, {"sqlite3*"}); }

PGconn* pgOf(Connection& c) { return handleOf<PGconn>(c, {"pg_conn*", "PGconn*"}); }

// For example, "a = ? and b = '?'" becomes "a = $1 and b = '?'".
QByteArray numbered(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  QChar quote;
  int n = 0;
  for (const QChar ch : sql) {
    if (!quote.isNull()) {
      // A doubled quote inside a text closes it and opens it again at once, so what follows still
      // counts as quoted.
      if (ch == quote) quote = QChar();
    } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
      quote = ch;
    } else if (ch == QLatin1Char('?')) {
      out += QLatin1Char('$') + QString::number(++n);
      continue;
    }
    out += ch;
  }
  return out.toUtf8();
}

namespace {
// Kept separate for float and double: 0.1f gives "0.1" here, but widened to double first it would
// give "0.10000000149011612".
template <typename Real>
QByteArray decimalText(Real d) {
  if (std::isnan(d)) return QByteArrayLiteral("NaN");
  if (std::isinf(d)) return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
  // The widest is the smallest subnormal double: a sign, "0." and 323 zeros before its digit.
  char buf[352];
  // to_chars writes no closing NUL, so the length is taken from where it stopped.
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  return QByteArray(buf, r.ptr - buf);
}
}  // namespace

QByteArray plainDecimal(double d) { return decimalText(d); }

PgValues::PgValues(const QVariantList& binds) {
  texts_.reserve(binds.size());
  for (const QVariant& v : binds) {
    switch (v.typeId()) {
      case QMetaType::Double: texts_ << plainDecimal(v.toDouble()); break;
      case QMetaType::Float: texts_ << decimalText(v.toFloat()); break;
      default: texts_ << v.toString().toUtf8();
    }
    // The pointers lead into texts_, so they last only as long as this object. A null still adds a
    // text, but its pointer is nullptr, which libpq sends as NULL; an empty text keeps a real
    // pointer and arrives as ''.
    values_.push_back(v.isNull() ? nullptr : texts_.last().constData());
  }
}

// Parameters count from 1, and the result is SQLite's own code for the caller to check.
int bindSqlite(sqlite3_stmt* stmt, int i, const QVariant& v) {
  if (v.isNull()) return sqlite3_bind_null(stmt, i);
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
      return sqlite3_bind_int64(stmt, i, v.toLongLong());
    case QMetaType::Double:
      return sqlite3_bind_double(stmt, i, v.toDouble());
    case QMetaType::QByteArray: {
      const QByteArray* bytes = static_cast<const QByteArray*>(v.constData());
      return sqlite3_bind_blob(stmt, i, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::QString: {
      // A text without characters is '', never NULL: a later "= ''" finds the row.
      const QString* text = static_cast<const QString*>(v.constData());
      // Lengths are in bytes, two for each UTF-16 unit: 工价 is 4.
      return text->isNull() ? sqlite3_bind_text(stmt, i, "", 0, SQLITE_STATIC)
                            : sqlite3_bind_text16(stmt, i, text->utf16(), int(text->size() * 2), SQLITE_STATIC);
    }
    default: {
      const QString text = v.toString();
      // This text is a local that ends with the return, so SQLite must take its own copy.
      return sqlite3_bind_text16(stmt, i, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
  }
}

}  // namespace db::clib
