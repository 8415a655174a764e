#pragma once
// A disk that runs out of room, and a limit on a file's size, for as long as the object lives.
#include <sys/resource.h>

#include <QString>
#include <cerrno>

#include "platform/WriteFaults.h"

namespace testing {

// Files whose path begins with `pathPrefix` take `room` more bytes, then refuse every write with
// ENOSPC, as a full disk does (the program's own writes and SQLite's).
struct FullDisk {
  FullDisk(const QString& pathPrefix, qint64 room, int error = ENOSPC) { files::failWrites(pathPrefix, room, error); }
  ~FullDisk() { files::failWrites({}, 0, 0); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};

// The system's limit on the size of any file this process and the programs it starts write
// (RLIMIT_FSIZE): a write past it fails with EFBIG, the program ignoring SIGXFSZ.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  rlimit before{};
};

}  // namespace testing
