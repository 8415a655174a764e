#pragma once
// Creating some of our tables in a database of their own (a holding copy of a few tables).
#include <QString>
#include <QStringList>

namespace db {
class Connection;

// Creates each named table of our lists with its indexes, in one transaction, as createDatabase
// does for a whole store. An unknown name is refused. Returns an empty string or the reason.
QString createTables(Connection& connection, const QStringList& names);

}  // namespace db
