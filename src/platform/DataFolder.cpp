#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/PrivateFiles.h"

namespace files {

QString lorvanDataFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lorvan");
  // The databases hold password digests: the folder is private, and an older one is tightened.
  makePrivateFolder(dir);
  return dir;
}

FolderLock::FolderLock(const QString& folder, Mode mode) {
  const QString path = QDir(folder).filePath(QStringLiteral("lorvan.lock"));
  // Read-only is enough for flock, and the file is never written: its bytes mean nothing.
  fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    reason_ = errno == ELOOP ? QStringLiteral("%1 是一个符号链接，已拒绝使用。").arg(QDir::toNativeSeparators(path))
                             : QStringLiteral("无法打开锁文件 %1：%2")
                                   .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
    return;
  }
  const int operation = mode == Mode::Running ? LOCK_SH : LOCK_EX | LOCK_NB;
  int rc;
  do {
    rc = ::flock(fd_, operation);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return;
  busy_ = errno == EWOULDBLOCK;
  reason_ = busy_ ? QStringLiteral("lorvan 正在使用数据文件夹 %1").arg(QDir::toNativeSeparators(folder))
                  : QStringLiteral("无法锁定锁文件 %1：%2")
                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
  ::close(fd_);
  fd_ = -1;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace files
