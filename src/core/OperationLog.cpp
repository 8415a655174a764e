#include "core/OperationLog.h"

#include <QSqlQuery>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"

namespace {
constexpr int kMaxRows = 10000;
constexpr int kKeptBelowNewest = 9000;
}  // namespace

void WriteLog(db::Connection& c, const QString& operatorName, const QString& object, const QString& action,
              const QString& docNo) {
  db::Transaction tx(c);
  QSqlQuery size = c.select(QStringLiteral("select count(*), max(ID) from Rzhi"));
  if (size.next() && size.value(0).toLongLong() > kMaxRows) {
    const qint64 newest = size.value(1).toLongLong();
    c.execute(QStringLiteral("delete from Rzhi where ID < ?"), {newest - kKeptBelowNewest});
  }
  c.execute(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"),
            {operatorName, object, action, docNo, Clock::stamp(Clock::now())});
  tx.commit();
}
