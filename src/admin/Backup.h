#pragma once
// Backup and restore of the business database, on either engine. Each completes or changes
// nothing: a backup is written to a temporary file in the chosen folder, checked and only then
// given its name; a restore builds a new database from the backup, checks it and only then puts
// it in place of the live one. A backup restores on its own engine only.
#include <QString>

#include "platform/Connection.h"

namespace db {
class ProgramWatch;
}

namespace backup {

// "lorvan.db" for an SQLite business database, "lorvan.dump" for a PostgreSQL one.
QString fileName(const db::Target& business);

// Copies the business database into `folder` under fileName(), with its SHA-256 digest beside it
// (fileName() + ".sha256", as sha256sum writes it); an existing backup there is replaced, and what
// an earlier backup stopped part-way left there is removed. The new pair takes the old one's place
// only when both are whole: a failure at any step (a disk without room included) leaves the folder's
// files as they were. Returns an empty string or the reason.
// On a server, the client programs it runs report to `watch` and stop when it asks ("已取消").
QString backup(const db::Target& business, const QString& folder, db::ProgramWatch* watch = nullptr);

// Puts the content of the backup in `folder` in place of the business database's. A backup whose
// digest does not match is refused; one without a digest is checked as before. Refused while any
// other connection holds the database (every connection of the program must be closed). Returns an
// empty string or the reason. On a server, as backup() with `watch`; the server's work runs on a
// thread of its own, so a server that does not answer never holds the window.
QString restore(const db::Target& business, const QString& folder, db::ProgramWatch* watch = nullptr);

// Where a restore into the SQLite database file `database` builds the new database, beside it.
QString restoreLeftover(const QString& database);
// Removes what a restore or a backup stopped part-way left in the data folder; the program calls
// it as it starts, holding the folder.
void removeLeftovers(const QString& dataFolder);

}  // namespace backup
