#pragma once
// Backup and restore of the business database, on either engine. Each completes or changes
// nothing: a backup is written to a temporary file in the chosen folder, checked and only then
// given its name; a restore builds a new database from the backup, checks it and only then puts
// it in place of the live one. A backup restores on its own engine only.
#include <QString>

#include "platform/Connection.h"

namespace backup {

// "lorvan.db" for an SQLite business database, "lorvan.dump" for a PostgreSQL one.
QString fileName(const db::Target& business);

// Copies the business database into `folder` under fileName(); an existing file there is
// replaced. Returns an empty string or the reason.
QString backup(const db::Target& business, const QString& folder);

// Puts the content of the backup in `folder` in place of the business database's. Every
// connection to it must be closed. Returns an empty string or the reason.
QString restore(const db::Target& business, const QString& folder);

}  // namespace backup
