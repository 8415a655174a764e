#pragma once
// The outsourced-processing summary: what the processing department sent out to each outside
// processor, what came back, and the balance, per processor and goods since the last closing; and
// the month's closing of it. No widgets: the form WxjgHz calls these.
#include <QDate>
#include <QString>

#include "reports/MonthlySummary.h"

namespace outsourced {

// The department whose lines count, and the closing table.
QString department();
inline QString closingTable() { return QStringLiteral("FwxJS"); }

// Rebuilds Fwx_TT (the lines: carried balances, then goods-in, completion, material returns and
// requisitions) and FwxJS_T (their sums per processor and goods), both emptied first. The last
// closing is the one with the greatest date before the month. Returns its date ("" for none).
// Throws db::DbError; both tables are then left empty.
QString rebuild(db::Connection& business, db::Connection& work, const QDate& reportDate,
                const monthly::Progress& progress = {});

// Records a loss on the FwxJS_T row `id` and recomputes its 期末结存 from the sums. A text that is
// not a number changes nothing (false); throws db::DbError.
bool setLoss(db::Connection& work, int id, const QString& loss);

// Saves FwxJS_T as the month's closing, replacing the month's rows up to the report date in one
// transaction that serialises closings. Returns the rows stored; throws db::DbError (old kept).
int close(db::Connection& business, db::Connection& work, const QDate& reportDate);

}  // namespace outsourced
