#include "reports/WorkTable.h"

#include "db/Schema.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"

namespace worktable {

namespace {
// Bound values per statement, within every engine's limit.
constexpr int MaxValues = 999;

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
  pending_.reserve(batch_ * width_);
}

void Writer::add(const QVariantList& row) {
  pending_ << row;
  ++count_;
  if (pending_.size() / width_ >= batch_) flush();
}

void Writer::flush() {
  const int rows = int(pending_.size()) / width_;
  if (rows == 0) return;
  QStringList tuples;
  tuples.reserve(rows);
  for (int i = 0; i < rows; ++i) tuples << tuple_;
  conn_.execute(head_ + tuples.join(QLatin1Char(',')), pending_);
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
