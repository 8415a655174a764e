#pragma once
// Whether a database file may become one of ours: checked before a backup is kept, and before a
// restore or an installation copies a file in. Also the room a copy needs and the file modes of
// what the program writes.
#include <QString>
#include <QStringList>
#include <functional>

#include "db/Schema.h"

namespace db {
class Connection;

// An SQLite file passes when it carries the SQLite header and is whole, opens read-only, its
// integrity check says "ok", its text is UTF-8, it holds every table and column of `store`, and
// `targetFolder` has room for `copies` copies of it (0: no room needed). Returns an empty string
// or the reason it does not pass. The file itself is never written; its header is read directly,
// so it must be a file this process holds no connection to (closing any descriptor of a file drops
// the process's SQLite locks on it).
QString checkDatabaseFile(const QString& path, Store store, const QString& targetFolder, int copies = 1);
// The same for a file that holds only some of our tables: it must hold each of `tables` whole.
QString checkDatabaseFile(const QString& path, const QStringList& tables, const QString& targetFolder, int copies = 1);

// The first table or column of `store` an open database lacks, as the reason; empty when none.
QString missingSchema(Connection& c, Store store);

// An empty string when `folder` has `bytes` free, else the reason.
QString roomFor(const QString& folder, qint64 bytes);
// Tests put a probe in place of the file system's free-space figure; an empty function removes it.
void setFreeSpaceProbe(std::function<qint64(const QString&)> probe);

// Removes a database file with its journals (-journal, -wal, -shm).
void removeWithJournals(const QString& path);

// A file of ours that is removed, with its journals, unless the work that made it succeeds.
struct Leftover {
  QString path;
  bool keep = false;
  ~Leftover() {
    if (!keep && !path.isEmpty()) removeWithJournals(path);
  }
};

// Puts the finished database file `from` (closed, its journal folded in) in place of `to` with one
// rename, so a reader finds the old file or the new one, never a part; the old file's journals go
// first, so none is applied to the new one. Returns an empty string or the reason.
QString moveIntoPlace(const QString& from, const QString& to);

// Makes the SQLite database file `target` anew: a temporary file beside it (a copy of `copyFrom`
// when given, else empty) is opened, filled by `fill` and closed, and takes the target's place only
// when all of that succeeded; until then the old file stays whole. `fill` returns an empty string
// or the reason (a DbError it throws counts as one). Returns an empty string or the reason.
QString rebuildFile(const QString& target, const std::function<QString(Connection&)>& fill, const QString& copyFrom = {});

// A file that holds business data is its owner's alone: read and write for him, nothing for others.
bool ownerOnly(const QString& path);

}  // namespace db
