#pragma once
// Where the two databases of this workstation live, and how a chosen host becomes a business target.
#include <QString>

#include "db/Schema.h"
#include "platform/Connection.h"

namespace db {

QString dataFolder();             // the application data folder (created when missing)
Target workTarget();              // Lv_T.db in the data folder
Target localBusinessTarget();     // lorvan.db in the data folder
// This computer's host: the local business database; any other host: PostgreSQL database
// "lorvan" on that host (port, role and password from the libpq settings).
Target businessTarget(const QString& host, const QString& computerName);
QString computerName();           // this computer's name, trimmed

// Opens a database of either kind (a missing one is made when `create`); returns an empty string or the
// reason. A file of the data folder is opened only while files::dataFolderRefusal() lets it: never
// through a link, never in a folder this program cannot write, and while the program holds its data
// folder, only in that very folder, wherever its path leads now.
QString openDatabase(Connection& connection, const Target& target, bool create);
// The same, and creates what the database lacks.
QString openAndPrepare(Connection& connection, const Target& target, Store store);

}  // namespace db
