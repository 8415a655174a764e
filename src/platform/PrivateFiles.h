#pragma once
// What the program writes to disk is its owner's alone: folders it makes for itself are 0700,
// files it writes are 0600, and nothing is ever written through a symbolic link.
#include <QByteArray>
#include <QString>

namespace files {

// A system error number as a person reads it: what it means in Chinese words, then the system's own
// text, e.g. "没有权限（Permission denied）".
QString systemReason(int error);

// Makes the folder (with any missing parents) and leaves it readable by its owner only; an
// existing folder is tightened too. Returns an empty string or the reason, in Chinese.
QString makePrivateFolder(const QString& path);

// Before a database file is opened: a missing one is created empty with mode 0600 (when
// `create`), an existing one and its journals (-wal, -shm, -journal) are set to 0600 by path,
// never opened, so the locks of connections this process already holds stay in place. A link in
// place of any of them is refused. Returns an empty string or the reason.
QString prepareDatabaseFile(const QString& path, bool create);

// Writes `data` as the file `path`, mode 0600, never through a link. An existing regular file is
// replaced only when `replace` (the user chose that name in a save dialog); otherwise an existing
// name is refused. Nothing is left half-written. Returns an empty string or the reason.
QString writePrivateFile(const QString& path, const QByteArray& data, bool replace);

}  // namespace files
