/*
 * Empties a work table and writes its new rows, choosing between two ways of inserting when the
 * writer is built. On SQLite a row goes straight to a prepared insert; elsewhere rows wait in a
 * list and leave as one insert with many tuples. Whoever uses a writer directly must call flush at
 * the end, as refill does, or the waiting rows are lost.
 */
#include "reports/WorkTable.h"

#include <algorithm>

#include "db/Schema.h"
#include "platform/Connection.h"
#include "platform/DirectRows.h"
#include "platform/Transaction.h"

namespace worktable {

namespace {
// Bound values per statement, within every engine's limit.
constexpr int MaxValues = 999;

// Rows counted as one statement when they are stepped one by one.
constexpr int DirectBatch = 4096;

void checkTable(const QString& table) {
  // The name goes into SQL text: only the working database's own tables are written.
  if (!db::isKnownTable(table, db::Store::Work)) throw db::DbError(QStringLiteral("不是工作表：") + table);
}
}  // namespace

// The batch is as many whole rows as fit in MaxValues: 10 columns give 99 rows, 990 values. The
// inner max avoids division by zero, the outer one keeps at least one row.
Writer::Writer(db::Connection& c, const QString& table, const QStringList& columns)
    : conn_(c), width_(int(columns.size())), batch_(std::max(1, MaxValues / std::max(1, int(columns.size())))) {
  checkTable(table);
  head_ = QStringLiteral("insert into %1 (%2) values ").arg(table, columns.join(QLatin1Char(',')));
  QStringList marks;
  for (int i = 0; i < width_; ++i) marks << QStringLiteral("?");
  tuple_ = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  if (conn_.isSqlite() && width_ > 0) direct_ = std::make_unique<db::DirectInsert>(conn_, head_ + tuple_, DirectBatch);
  else pending_.reserve(batch_);
}

// Defined here, where DirectInsert is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Writer::~Writer() = default;

void Writer::add(const QVariantList& row) {
  ++count_;
  if (direct_) {
    direct_->insert(row);
    return;
  }
  pending_ << row;
  if (pending_.size() >= batch_) flush();
}

void Writer::add(const db::Cell* row) {
  if (direct_) {
    // Counted only in this branch, since the other one ends in add(values), which counts the row
    // itself.
    ++count_;
    direct_->insert(row, width_);
    return;
  }
  QVariantList values;
  values.reserve(width_);
  for (int i = 0; i < width_; ++i) {
    const db::Cell& v = row[i];
    switch (v.kind) {
      case db::Cell::Null: values << QVariant(); break;
      case db::Cell::Integer: values << QVariant(v.integer); break;
      case db::Cell::Real: values << QVariant(v.real); break;
      case db::Cell::Text: values << QVariant(QString::fromUtf8(v.text)); break;
    }
  }
  add(values);
}

void Writer::flush() {
  for (qsizetype first = 0; first < pending_.size(); first += batch_) {
    const qsizetype rows = std::min<qsizetype>(batch_, pending_.size() - first);
    QVariantList values;
    values.reserve(rows * width_);
    QStringList tuples;
    tuples.reserve(rows);
    for (qsizetype r = first; r < first + rows; ++r) {
      // Appends the row's values singly, so the binds follow the order of the question marks.
      values << pending_[r];
      tuples << tuple_;
    }
    conn_.execute(head_ + tuples.join(QLatin1Char(',')), values);
  }
  pending_.clear();
}

void refill(db::Connection& work, const QString& table, const QStringList& columns,
            const std::function<void(Writer&)>& fill) {
  checkTable(table);
  db::Transaction tx(work);
  work.execute(QStringLiteral("delete from %1").arg(table));
  Writer out(work, table, columns);
  fill(out);
  // Must come before the commit, or the last partial batch would be missing.
  out.flush();
  tx.commit();
}

}  // namespace worktable
