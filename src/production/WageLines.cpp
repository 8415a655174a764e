#include "production/WageLines.h"

#include <QSqlQuery>

#include "core/DocumentLine.h"
#include "core/NumberFormat.h"
#include "core/WageLines.h"
#include "platform/Connection.h"

namespace production {

int writeWageLines(db::Connection& c, const WageSource& source, const QList<docs::DocumentLine>& lines) {
  int written = 0;
  for (const docs::DocumentLine& line : lines) {
    const QString code = line.code.trimmed(), process = line.process.trimmed();
    if (code.isEmpty() || process.isEmpty() || line.quantity == 0) continue;
    QSqlQuery rate = c.select(QStringLiteral("select 工价 from Gjjgx where rtrim(所属工种) = ? and rtrim(工序名称) = ? "
                                             "order by ID"),
                              {code, process});
    if (!rate.next()) continue;
    const double price = rate.value(0).toDouble();
    wages::insertLine(c, PayKind::Piece,
                      {source.department.trimmed(), source.person.trimmed(), source.date, code, process, line.quantity, price,
                       line.quantity * price});
    ++written;
  }
  return written;
}

}  // namespace production
