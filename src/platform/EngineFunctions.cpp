#include "platform/EngineFunctions.h"

#include <sqlite3.h>

#include "platform/CLibrary.h"
#include "platform/Connection.h"

namespace db::engine {

namespace {
sqlite3_value* valueOf(void* v) { return static_cast<sqlite3_value*>(v); }

void call(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto fn = reinterpret_cast<Function>(sqlite3_user_data(ctx));
  const QVariant out = fn(Argument(argv[0]));
  switch (out.typeId()) {
    case QMetaType::UnknownType: sqlite3_result_null(ctx); return;
    case QMetaType::LongLong:
    case QMetaType::Int: sqlite3_result_int64(ctx, out.toLongLong()); return;
    default: {
      const QByteArray text = out.toString().toUtf8();
      sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
  }
}

// Makes a function known to a SQLite connection once: a function created again would expire
// every statement the connection keeps. Returns the call over `sql`.
QString sqliteCall(Connection& c, const char* name, Function fn, const QString& sql) {
  sqlite3* h = clib::sqliteOf(c);
  sqlite3_stmt* probe = nullptr;
  const QByteArray test = QByteArray("select ") + name + "(0)";
  const bool known = sqlite3_prepare_v2(h, test.constData(), -1, &probe, nullptr) == SQLITE_OK;
  sqlite3_finalize(probe);
  if (!known && sqlite3_create_function_v2(h, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                           reinterpret_cast<void*>(fn), call, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
  return QString::fromLatin1(name) + QLatin1Char('(') + sql + QLatin1Char(')');
}
}  // namespace

bool Argument::isNull() const { return sqlite3_value_type(valueOf(value_)) == SQLITE_NULL; }

bool Argument::isText() const { return sqlite3_value_type(valueOf(value_)) == SQLITE_TEXT; }

double Argument::toDouble() const { return sqlite3_value_double(valueOf(value_)); }

QString Argument::text() const {
  // The text first, then its length: the order SQLite asks for.
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(valueOf(value_)));
  return QString::fromUtf8(t, sqlite3_value_bytes(valueOf(value_)));
}

QString cents(Connection& c, const QString& amount, const char* name, Function sqlite) {
  if (c.isSqlite()) return sqliteCall(c, name, sqlite, amount);
  // A double's text is its shortest decimal; numeric rounds it half away from zero.
  return QStringLiteral("coalesce(cast(round(cast(cast(%1 as text) as numeric), 2) * 100 as bigint), 0)").arg(amount);
}

QString quantityText(Connection& c, const QString& quantity, const char* name, Function sqlite) {
  if (c.isSqlite()) return sqliteCall(c, name, sqlite, quantity);
  // Four places always show a point: the zeros after it go, then the point if nothing is left.
  return QStringLiteral("rtrim(rtrim(cast(round(cast(cast(%1 as text) as numeric), 4) as text), '0'), '.')").arg(quantity);
}

QString plainText(Connection& c, const QString& value, const char* name, Function sqlite) {
  return sqliteCall(c, name, sqlite, value);
}

QString centsText(Connection& c, const QString& cents) {
  if (c.isPostgres()) return QStringLiteral("cast(cast(cast(%1 as numeric) / 100 as numeric(20, 2)) as text)").arg(cents);
  return QStringLiteral("printf('%s%d.%02d', case when ") + cents + QStringLiteral(" < 0 then '-' else '' end, abs(") + cents +
         QStringLiteral(") / 100, abs(") + cents + QStringLiteral(") % 100)");
}

QString streamedInteger(Connection& c, const QString& integer) {
  return c.isPostgres() ? QStringLiteral("cast(%1 as double precision)").arg(integer) : integer;
}

}  // namespace db::engine
