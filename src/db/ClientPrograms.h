#pragma once
// The PostgreSQL client programs that dump and restore a business database on a server.
#include <QString>
#include <QStringList>

#include "platform/Connection.h"

namespace db {

// The program's full path, empty when it is not installed.
QString clientProgram(const QString& name);

// Why backup and restore cannot run for this business database; empty when they can.
QString backupUnavailable(const Target& business);

// The arguments that point a client program at a database: host, port when set, database name.
// Role and password come from the libpq settings of the environment (PGUSER, PGPASSWORD,
// ~/.pgpass), never from a command line.
QStringList serverArguments(const Target& target, const QString& database);

// Runs a client program with an argument list (no shell) and waits for it; an empty string when
// it succeeded, else the reason with its error output. `output` receives what it printed.
QString runClientProgram(const QString& name, const QStringList& arguments, QString* output = nullptr);

}  // namespace db
