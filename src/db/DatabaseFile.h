#pragma once
// Whether a database file may become one of ours: checked before a backup is kept, and before a
// restore or an installation copies a file in. Also the room a copy needs and the file modes of
// what the program writes.
#include <QString>
#include <functional>

#include "db/Schema.h"

namespace db {
class Connection;

// An SQLite file passes when it carries the SQLite header and is whole, opens read-only, its
// integrity check says "ok", its text is UTF-8, it holds every table and column of `store`, and
// `targetFolder` has room for `copies` copies of it (0: no room needed). Returns an empty string
// or the reason it does not pass. The file itself is never written.
QString checkDatabaseFile(const QString& path, Store store, const QString& targetFolder, int copies = 1);

// The first table or column of `store` an open database lacks, as the reason; empty when none.
QString missingSchema(Connection& c, Store store);

// An empty string when `folder` has `bytes` free, else the reason.
QString roomFor(const QString& folder, qint64 bytes);
// Tests put a probe in place of the file system's free-space figure; an empty function removes it.
void setFreeSpaceProbe(std::function<qint64(const QString&)> probe);

// A file that holds business data is its owner's alone: read and write for him, nothing for others.
bool ownerOnly(const QString& path);

}  // namespace db
