#pragma once
// PostgreSQL under a Connection, straight through libpq: each statement goes with its values in one
// round trip (an unnamed statement), nothing is prepared or freed on the server by name, no catalogue
// is read to describe a result, and the session's settings travel with the connection request.
// Values come back as Qt's own PostgreSQL driver gives them, so callers see no difference.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlDriver;
struct pg_conn;
struct pg_result;

namespace db::pg {

// A new driver for QSqlDatabase::addDatabase; QSqlDatabase takes it. Its sessions carry `name` as
// their application name, so a session it abandons can be found and ended.
QSqlDriver* newDriver(const QString& name);

// A transaction's BEGIN held back to go with the next statement through the driver, in its round
// trip; taken (and cleared) by that statement, or by the transaction's end when nothing was sent.
void deferBegin(const QSqlDriver* driver);
bool takeDeferredBegin(const QSqlDriver* driver);
bool beginDeferred(const QSqlDriver* driver);

// A value of a result as Qt's PostgreSQL driver reads it (a null as a null of the column's type).
QVariant value(const pg_result* r, int row, int column);

// Opens a lost connection again with the settings it was opened with; false with the reason.
bool reconnect(const QSqlDriver* driver, QString* reason);
// Ends the server session the connection had before it was opened again (it may still hold locks or
// still be committing) and waits until it has gone, within the limit on silence; false with the
// reason when that cannot be known. Free when no session was left behind.
bool endAbandoned(const QSqlDriver* driver, QString* reason);

// Round trips to a PostgreSQL server made by this process: one per statement sent and answered
// (a connection request counts one). For the tests and benches that count an action's cost.
qint64 roundTrips();
void countRoundTrip();

}  // namespace db::pg
