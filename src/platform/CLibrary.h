#pragma once
// The engines' C libraries under a connection, for the platform's own direct paths.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace db {

class Connection;

namespace clib {

// The open connection's handles; DbError when it is not open or of the other engine.
sqlite3* sqliteOf(Connection& c);
PGconn* pgOf(Connection& c);

// A statement as libpq numbers its values: each '?' outside quotes becomes $1, $2, …
QByteArray numbered(const QString& sql);

// A number as text for the server: its shortest digits that read back as the same double, in plain
// decimal ("100000", "0.00001", never "1e+05"), so a text column stores it as people write it.
// SQLite is handed the real itself and, in a text column, stores its own text of it ("100000.0",
// "1.0e-05"), as it always has: bound as text there, a number would compare as text in expressions.
QByteArray plainDecimal(double d);

// Bound values as libpq takes them: each one's text (a number in plain decimal), a null as none.
class PgValues {
public:
  explicit PgValues(const QVariantList& binds);
  int count() const { return int(values_.size()); }
  const char* const* values() const { return values_.data(); }

private:
  QList<QByteArray> texts_;
  std::vector<const char*> values_;
};

// A value bound as the Qt SQLite driver binds it (a null text as ''). Bytes and text are bound in
// place: the statement's values are cleared, or bound anew, before `v` goes.
int bindSqlite(sqlite3_stmt* stmt, int i, const QVariant& v);

}  // namespace clib
}  // namespace db
