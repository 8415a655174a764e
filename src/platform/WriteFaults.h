#pragma once
// Writes that fail as a full disk fails them, for tests. The program's own writes of whole files
// (files::writeAll) and SQLite's writes pass through here; nothing is changed while no fault is armed.
#include <QString>

namespace files {

// How many of the `bytes` a write to `fd` may put down now: all of them while no fault is armed for
// its file, fewer as the armed room runs out, and 0 with errno set once it has.
qint64 writable(int fd, qint64 bytes);

// Tests: files whose path begins with `pathPrefix` take `room` more bytes between them, then each
// further write to them fails with `error` (ENOSPC: the disk is full). An empty prefix disarms.
void failWrites(const QString& pathPrefix, qint64 room, int error);

}  // namespace files
