#pragma once
// Piece-rate wage lines: a production document saved with wages asked for pays its people per
// piece of every line made with a rated process.
#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}
namespace docs {
struct DocumentLine;
}

namespace production {

// Who made the lines, and when.
struct WageSource {
  QDate date;           // 日期, stored "yyyy/mm/dd"
  QString department;   // 部门
  QString person;       // 姓名
};

// Writes one GjjLL row for every line with a goods code, a process and a quantity other than 0
// whose goods code and process have a rate in Gjjgx (the first row by ID, whatever its type):
// 计件数量 the line's quantity, 工价 the rate, 合计金额 their product rounded to cents. Lines
// without a rate get none. Texts are stored trimmed. Runs inside the caller's transaction and
// throws db::DbError; returns the rows written. The rows are not tied to the document: its delete
// leaves them to payroll.
int writeWageLines(db::Connection& c, const WageSource& source, const QList<docs::DocumentLine>& lines);

}  // namespace production
