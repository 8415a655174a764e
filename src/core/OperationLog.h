#pragma once
// The operation log: who logged in or out, and who saved or deleted which numbered document.
#include <QString>

namespace db {
class Connection;
}

// Appends one row to Rzhi, stamped with Clock::now(). A log above 10000 rows is first cut back to
// the rows whose ID is at least the newest ID minus 9000. Runs inside the caller's transaction
// so the entry stands or falls with the work it records (alone, the trim and the row are one unit);
// on PostgreSQL it is one statement, one round trip. Throws db::DbError.
void WriteLog(db::Connection& c, const QString& operatorName, const QString& object, const QString& action,
              const QString& docNo);
