#include "reports/WorkTable.h"

#include <algorithm>

#include "db/Schema.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace worktable {

namespace {
// Bound values per statement, within every engine's limit.
constexpr int MaxValues = 999;

// Rows held for one statement when they travel as one value.
constexpr int JsonRows = 4096;

QList<db::dialect::JsonColumn> jsonColumns(int width) {
  QList<db::dialect::JsonColumn> out;
  for (int i = 0; i < width; ++i) out << db::dialect::JsonColumn{QStringLiteral("c%1").arg(i), db::dialect::JsonType::Any};
  return out;
}

void checkTable(const QString& table) {
  // The name goes into SQL text: only the working database's own tables are written.
  if (!db::isKnownTable(table, db::Store::Work)) throw db::DbError(QStringLiteral("不是工作表：") + table);
}
}  // namespace

Writer::Writer(db::Connection& c, const QString& table, const QStringList& columns)
    : conn_(c), width_(int(columns.size())), batch_(std::max(1, MaxValues / std::max(1, int(columns.size())))) {
  checkTable(table);
  head_ = QStringLiteral("insert into %1 (%2) values ").arg(table, columns.join(QLatin1Char(',')));
  QStringList marks;
  for (int i = 0; i < width_; ++i) marks << QStringLiteral("?");
  tuple_ = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  if (conn_.isSqlite() && width_ > 0) {
    QStringList picked;
    for (int i = 0; i < width_; ++i) picked << QStringLiteral("d.c%1").arg(i);
    fromJson_ = QStringLiteral("insert into %1 (%2) select %3 from %4")
                    .arg(table, columns.join(QLatin1Char(',')), picked.join(QLatin1Char(',')),
                         db::dialect::jsonRows(conn_, jsonColumns(width_)));
  }
  pending_.reserve(held());
}

int Writer::held() const { return fromJson_.isEmpty() ? batch_ : JsonRows; }

void Writer::add(const QVariantList& row) {
  pending_ << row;
  ++count_;
  if (pending_.size() >= held()) flush();
}

void Writer::flush() {
  if (pending_.isEmpty()) return;
  const bool asJson = !fromJson_.isEmpty() && std::all_of(pending_.cbegin(), pending_.cend(), [](const QVariantList& row) {
                        return std::all_of(row.cbegin(), row.cend(), db::dialect::jsonCarries);
                      });
  if (asJson) {
    conn_.execute(fromJson_, {db::dialect::jsonArray(conn_, jsonColumns(width_), pending_)});
  } else {
    for (qsizetype first = 0; first < pending_.size(); first += batch_) {
      const qsizetype rows = std::min<qsizetype>(batch_, pending_.size() - first);
      QVariantList values;
      values.reserve(rows * width_);
      QStringList tuples;
      tuples.reserve(rows);
      for (qsizetype r = first; r < first + rows; ++r) {
        values << pending_[r];
        tuples << tuple_;
      }
      conn_.execute(head_ + tuples.join(QLatin1Char(',')), values);
    }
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
  out.flush();
  tx.commit();
}

}  // namespace worktable
