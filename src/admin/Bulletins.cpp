/*
 * Reads, adds and deletes the bulletin rows of gsxx. Both readers share one column list and one
 * row mapper, and both writers work inside a transaction that they commit as their last step.
 */
#include "admin/Bulletins.h"

#include <QSqlQuery>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"

namespace bulletins {

namespace {
// read() takes these columns by position, so a change of order here needs the same change there.
const QString columns = QStringLiteral("select ID, 主题, 日期, 内容, 发布者 from gsxx");

Bulletin read(const QSqlQuery& q) {
  return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
          q.value(4).toString()};
}
}  // namespace

QList<Bulletin> list(db::Connection& c) {
  QList<Bulletin> all;
  QSqlQuery q = c.select(columns + QStringLiteral(" order by ID desc"));
  while (q.next()) all << read(q);
  return all;
}

std::optional<Bulletin> find(db::Connection& c, int id) {
  QSqlQuery q = c.select(columns + QStringLiteral(" where ID = ?"), {id});
  if (!q.next()) return std::nullopt;
  return read(q);
}

QString publish(db::Connection& c, const QString& title, const QDate& date, const QString& body,
                const QString& publisher) {
  // Title and body are trimmed for this test only; they are stored with their blanks as typed.
  if (title.trimmed().isEmpty() || body.trimmed().isEmpty() || publisher.isEmpty())
    return QStringLiteral("请添写完整！");
  db::Transaction t(c);
  db::insertRow(c, QStringLiteral("gsxx"),
                {{QStringLiteral("主题"), titleMark() + title},
                 {QStringLiteral("日期"), date.toString(QStringLiteral("yyyy/MM/dd"))},
                 {QStringLiteral("内容"), body},
                 {QStringLiteral("发布者"), publisher}});
  t.commit();
  return {};
}

void remove(db::Connection& c, int id) {
  db::Transaction t(c);
  // An ID that is already gone matches no row, and the call still ends normally.
  c.execute(QStringLiteral("delete from gsxx where ID = ?"), {id});
  t.commit();
}

}  // namespace bulletins
