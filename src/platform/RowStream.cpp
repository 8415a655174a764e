#include "platform/RowStream.h"

#include <charconv>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

#include "platform/CLibrary.h"
#include "platform/Connection.h"
#include "platform/ConnectionPg.h"
#include "platform/PgWait.h"
#include "platform/TextCheck.h"

namespace db {

namespace {

// Rows per insert statement: enough to make the statement's own cost small beside its rows.
constexpr int kStreamBatch = 128;

// How a column's text from the server is stored, by its type: as the Qt driver would read it.
enum class Kind { Text, Integer, Real, Boolean };
Kind kindOf(Oid type) {
  switch (type) {
    case 16: return Kind::Boolean;                       // bool
    case 20: case 21: case 23: case 26: return Kind::Integer;   // int8, int2, int4, oid
    case 700: case 701: case 1700: return Kind::Real;      // float4, float8, numeric
    default: return Kind::Text;
  }
}

// The select on the server, read as it arrives. A read left early is read to its end, so that
// the connection takes statements again and a transaction it is in stays usable.
class Reading {
public:
  explicit Reading(PGconn* pg) : pg_(pg) {}
  ~Reading() {
    while (busy_)
      if (PGresult* r = next()) PQclear(r);
  }
  void start(const QByteArray& sql, const QVariantList& binds) {
    const clib::PgValues values(binds);
    pg::countRoundTrip();
    if (!PQsendQueryParams(pg_, sql.constData(), values.count(), nullptr, values.values(), nullptr, nullptr, 0)) {
      const pg::Failure f = pg::failureOf(pg_, nullptr);
      throw DbError(f.text, f.code);
    }
    busy_ = true;
#ifdef LIBPQ_HAS_CHUNK_MODE
    PQsetChunkedRowsMode(pg_, kStreamBatch);
#else
    PQsetSingleRowMode(pg_);
#endif
  }
  // The next result of the select, null once it has ended.
  PGresult* next() {
    pg::awaitResult(pg_);
    PGresult* r = PQgetResult(pg_);
    if (!r) busy_ = false;
    return r;
  }

private:
  PGconn* pg_;
  bool busy_ = false;
};

// The insert of a batch of rows: "(…), (…)", each column's SQL as it is. Its '?' marks stay bare:
// SQLite looks up each numbered mark among all the statement's marks while it compiles, a cost
// that grows with the square of a batch's values. A value used by several marks is bound to each.
QString insertText(const QString& table, const QList<StreamColumn>& columns, int rows) {
  QStringList names, stored;
  for (const StreamColumn& c : columns) {
    names << c.name;
    stored << c.stored;
  }
  const QString tuple = QLatin1Char('(') + stored.join(QLatin1Char(',')) + QLatin1Char(')');
  return QStringLiteral("insert into %1 (%2) values %3")
      .arg(table, names.join(QLatin1Char(',')), QStringList(rows, tuple).join(QLatin1Char(',')));
}

// The rows on their way into SQLite: held in the server's results, whose bytes the statement
// binds in place, until a batch is full.
class Writer {
public:
  Writer(Connection& into, const QString& table, const QList<StreamColumn>& columns)
      : into_(into), h_(clib::sqliteOf(into)), table_(table), columns_(columns), width_(int(columns.size())) {
    int perRow = 0;
    for (const StreamColumn& c : columns) perRow += marks_.emplace_back(int(c.stored.count(QLatin1Char('?'))));
    batch_ = std::max(1, std::min(kStreamBatch, sqlite3_limit(h_, SQLITE_LIMIT_VARIABLE_NUMBER, -1) / std::max(1, perRow)));
  }
  ~Writer() {
    for (PGresult* r : results_) PQclear(r);
    if (full_) sqlite3_clear_bindings(full_);
  }
  // Takes the rows of `r`, which it keeps until they are written.
  void add(PGresult* r) {
    results_.push_back(r);
    if (kinds_.empty()) {
      if (PQnfields(r) != width_) throw DbError(QStringLiteral("读出的列数不符：%1").arg(PQnfields(r)));
      for (int c = 0; c < width_; ++c) kinds_.push_back(kindOf(PQftype(r, c)));
    }
    const int rows = PQntuples(r);
    for (int i = 0; i < rows; ++i) {
      pending_.push_back({r, i});
      if (int(pending_.size()) == batch_) flush(r);
    }
  }
  // Writes the rows held; the results are freed but `keep`, whose further rows are still to come.
  void flush(PGresult* keep = nullptr) {
    const int rows = int(pending_.size());
    if (rows > 0) {
      const bool full = rows == batch_;
      if (full && !full_) {
        fullText_ = insertText(table_, columns_, rows);
        // Kept by the connection: a build streams batches of the same shape every time.
        full_ = into_.keptStatement(fullText_);
      }
      const QString sql = full ? fullText_ : insertText(table_, columns_, rows);
      Statement once{full ? nullptr : prepare(sql.toUtf8())};
      sqlite3_stmt* st = full ? full_ : once.st;
      into_.beforeStatement(sql);
      int k = 0;
      for (int i = 0; i < rows; ++i)
        for (int c = 0; c < width_; ++c)
          for (int m = 0; m < marks_[c]; ++m) bind(st, ++k, pending_[i].result, pending_[i].row, c);
      const int rc = sqlite3_step(st);
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      if (rc != SQLITE_DONE) fail();
      count_ += rows;
    }
    pending_.clear();
    for (PGresult* r : results_)
      if (r != keep) PQclear(r);
    results_.clear();
    if (keep) results_.push_back(keep);
  }
  int count() const { return count_; }

private:
  struct Row {
    const PGresult* result;
    int row;
  };
  void bind(sqlite3_stmt* st, int k, const PGresult* r, int row, int c) {
    if (PQgetisnull(r, row, c)) {
      sqlite3_bind_null(st, k);
      return;
    }
    const char* text = PQgetvalue(r, row, c);
    const int size = PQgetlength(r, row, c);
    switch (kinds_[c]) {
      case Kind::Integer: {
        qint64 v = 0;
        if (std::from_chars(text, text + size, v).ec == std::errc()) {
          sqlite3_bind_int64(st, k, v);
          return;
        }
        break;
      }
      case Kind::Real: {
        double v = 0;
        if (std::from_chars(text, text + size, v).ec == std::errc()) {
          sqlite3_bind_double(st, k, v);
          return;
        }
        break;
      }
      case Kind::Boolean:
        sqlite3_bind_int64(st, k, text[0] == 't' ? 1 : 0);
        return;
      case Kind::Text:
        break;
    }
    sqlite3_bind_text(st, k, text, size, SQLITE_STATIC);
  }
  struct Statement {
    sqlite3_stmt* st;
    ~Statement() { sqlite3_finalize(st); }
  };
  sqlite3_stmt* prepare(const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(h_, sql.constData(), int(sql.size()), 0, &st, nullptr) != SQLITE_OK) fail();
    return st;
  }
  [[noreturn]] void fail() {
    throw DbError(QString::fromUtf8(sqlite3_errmsg(h_)), QString::number(sqlite3_extended_errcode(h_)));
  }

  Connection& into_;
  sqlite3* h_;
  QString table_;
  QList<StreamColumn> columns_;
  int width_, batch_;
  std::vector<int> marks_;   // per column, the '?' marks of its SQL
  std::vector<Kind> kinds_;
  std::vector<PGresult*> results_;
  std::vector<Row> pending_;
  sqlite3_stmt* full_ = nullptr;
  QString fullText_;
  int count_ = 0;
};

}  // namespace

int streamRows(Connection& from, const QString& select, const QVariantList& binds, Connection& into, const QString& table,
               const QList<StreamColumn>& columns) {
  if (!from.isPostgres() || !into.isSqlite()) throw DbError(QStringLiteral("streamRows: PostgreSQL into SQLite"));
  Writer out(into, table, columns);
  Reading in(clib::pgOf(from));
  from.beforeStatement(select, binds);
  from.sendDeferredBegin();
  in.start(clib::numbered(select), binds);
  while (PGresult* r = in.next()) {
    switch (PQresultStatus(r)) {
      case PGRES_SINGLE_TUPLE:
#ifdef LIBPQ_HAS_CHUNK_MODE
      case PGRES_TUPLES_CHUNK:
#endif
      case PGRES_TUPLES_OK:
        out.add(r);
        break;
      default: {
        // A read that stops early is an error, never a shorter report.
        const pg::Failure f = pg::failureOf(clib::pgOf(from), r);
        PQclear(r);
        throw DbError(f.text.isEmpty() ? QStringLiteral("读取中断") : f.text, f.code);
      }
    }
  }
  out.flush();
  return out.count();
}

}  // namespace db
