#include "platform/WriteFaults.h"

#include <QAtomicInt>
#include <QFile>
#include <QMutex>
#include <cerrno>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

namespace files {

namespace {

QAtomicInt armed;   // the only thing the normal path reads
QMutex lock;
QByteArray prefix;
qint64 room = 0;
int failure = 0;

// The file an open descriptor writes to, by its path.
QByteArray pathOf(int fd) {
  char buffer[4096];
  const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), buffer, sizeof buffer);
  return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
}

// SQLite's unix file system calls, each through writable() while a fault is armed.
using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
using Write = ssize_t (*)(int, const void*, size_t);
Pwrite sqlitePwrite = nullptr;
Write sqliteWrite = nullptr;

ssize_t pwriteWithFaults(int fd, const void* data, size_t bytes, off_t at) {
  const qint64 n = writable(fd, qint64(bytes));
  return n > 0 ? sqlitePwrite(fd, data, size_t(n), at) : -1;
}
ssize_t writeWithFaults(int fd, const void* data, size_t bytes) {
  const qint64 n = writable(fd, qint64(bytes));
  return n > 0 ? sqliteWrite(fd, data, size_t(n)) : -1;
}

void routeSqlite(bool on) {
  sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
  if (!vfs || vfs->iVersion < 3) return;
  if (!on) {
    vfs->xSetSystemCall(vfs, nullptr, nullptr);   // every call back to its default
    return;
  }
  // SQLite writes through pwrite64 where it was built to (of the same shape on 64-bit systems), else pwrite.
  for (const char* name : {"pwrite64", "pwrite"}) {
    if (sizeof(off_t) != 8 && name[6] == '6') continue;
    if (const sqlite3_syscall_ptr real = vfs->xGetSystemCall(vfs, name)) {
      sqlitePwrite = reinterpret_cast<Pwrite>(real);
      vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(&pwriteWithFaults));
      break;
    }
  }
  sqliteWrite = reinterpret_cast<Write>(vfs->xGetSystemCall(vfs, "write"));
  if (sqliteWrite) vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&writeWithFaults));
}

}  // namespace

qint64 writable(int fd, qint64 bytes) {
  if (!armed.loadAcquire()) return bytes;
  const QByteArray path = pathOf(fd);
  QMutexLocker guard(&lock);
  if (prefix.isEmpty() || !path.startsWith(prefix)) return bytes;
  const qint64 n = qMin(bytes, room);
  room -= n;
  if (n == 0 && bytes > 0) errno = failure;
  return n;
}

void failWrites(const QString& pathPrefix, qint64 bytes, int error) {
  {
    QMutexLocker guard(&lock);
    prefix = QFile::encodeName(pathPrefix);
    room = bytes;
    failure = error;
  }
  const bool on = !pathPrefix.isEmpty();
  if (on != bool(armed.loadAcquire())) routeSqlite(on);
  armed.storeRelease(on ? 1 : 0);
}

}  // namespace files
