#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/WriteFaults.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString linkRefused(const QString& path) {
  return QStringLiteral("%1 是一个符号链接，为防止文件被写到别处，已拒绝写入。").arg(native(path));
}

QString systemError() { return systemReason(errno); }

// What lies at `path` without following a link: 0 when nothing, else the stat mode.
mode_t kindAt(const QByteArray& path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return 0;
  return st.st_mode;
}

}  // namespace

QString systemReason(int error) {
  const QString text = QString::fromLocal8Bit(std::strerror(error));
  QString words;
  switch (error) {
    case EACCES:
    case EPERM: words = QStringLiteral("没有权限"); break;
    case EROFS: words = QStringLiteral("文件系统是只读的"); break;
    case ENOSPC:
    case EDQUOT: words = QStringLiteral("磁盘空间不足"); break;
    case ENOENT: words = QStringLiteral("文件或文件夹不存在"); break;
    case EEXIST: words = QStringLiteral("文件已经存在"); break;
    case ENOTDIR: words = QStringLiteral("不是文件夹"); break;
    case EISDIR: words = QStringLiteral("是一个文件夹"); break;
    case ELOOP: words = QStringLiteral("是一个符号链接"); break;
    case EIO: words = QStringLiteral("读写出错"); break;
    case EBUSY:
    case ETXTBSY: words = QStringLiteral("文件正被使用"); break;
    case ENAMETOOLONG: words = QStringLiteral("文件名太长"); break;
    case EFBIG: words = QStringLiteral("文件超过系统允许的大小"); break;
    default: return text;
  }
  return QStringLiteral("%1（%2）").arg(words, text);
}

bool noRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

QString writeFailure(const QString& path, int error) {
  const QString text = QString::fromLocal8Bit(std::strerror(error));
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (error == ENOSPC || error == EDQUOT)
    return QStringLiteral("磁盘空间不足：无法写入文件夹 %1（%2）").arg(native(QFileInfo(absolute).absolutePath()), text);
  if (error == EFBIG) return QStringLiteral("文件超过系统允许的大小：无法写入 %1（%2）").arg(native(absolute), text);
  return QStringLiteral("无法写入 %1：%2").arg(native(absolute), systemReason(error));
}

bool writeAll(int fd, const QByteArray& data) {
  const char* p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    const qint64 room = writable(fd, left);
    if (room == 0) return false;
    const ssize_t n = ::write(fd, p, size_t(room));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;   // the system took nothing and said nothing: it has no room
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

int createFresh(const QString& folder, const QString& stem, QString& path) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 16; ++attempt) {
    QString tail;
    for (int i = 0; i < 6; ++i) tail += QLatin1Char(letters[QRandomGenerator::system()->bounded(62)]);
    path = QDir(folder).filePath(stem + tail);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 && ::fchmod(fd, 0600) == 0) return fd;
    const int error = errno;
    if (fd >= 0) {
      ::close(fd);
      ::unlink(QFile::encodeName(path).constData());
    }
    errno = error;
    if (fd >= 0 || error != EEXIST) break;
  }
  path.clear();
  return -1;
}

QString writeFresh(const QString& folder, const QString& stem, const QByteArray& data, QString& path, const QString& toldAs) {
  const int fd = createFresh(folder, stem, path);
  if (fd < 0) return writeFailure(toldAs, errno);
  const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (written) return {};
  ::unlink(QFile::encodeName(path).constData());
  path.clear();
  return writeFailure(toldAs, error);
}

QString copyFile(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly))
    return QStringLiteral("无法读取 %1：%2").arg(native(from), source.errorString());
  const QByteArray local = QFile::encodeName(to);
  const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == ELOOP ? linkRefused(to) : writeFailure(to, errno);
  QString reason;
  while (reason.isEmpty()) {
    const QByteArray chunk = source.read(1 << 20);
    if (chunk.isEmpty()) {
      if (source.error() != QFileDevice::NoError)
        reason = QStringLiteral("无法读取 %1：%2").arg(native(from), source.errorString());
      break;
    }
    if (!writeAll(fd, chunk)) reason = writeFailure(to, errno);
  }
  if (reason.isEmpty() && ::fsync(fd) != 0) reason = writeFailure(to, errno);
  ::close(fd);
  if (!reason.isEmpty()) ::unlink(local.constData());
  return reason;
}

QString makePrivateFolder(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const QByteArray local = QFile::encodeName(absolute);
  const mode_t kind = kindAt(local);
  if (S_ISLNK(kind)) return linkRefused(absolute);
  if (kind == 0) {
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !QDir().mkpath(parent))
      return QStringLiteral("无法建立文件夹 %1").arg(native(parent));
    if (::mkdir(local.constData(), 0700) != 0 && errno != EEXIST)
      return QStringLiteral("无法建立文件夹 %1：%2").arg(native(absolute), systemError());
  } else if (!S_ISDIR(kind)) {
    return QStringLiteral("%1 不是文件夹").arg(native(absolute));
  }
  // Opened without following a link, so only the folder itself is ever tightened.
  const int fd = ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (S_ISLNK(kindAt(local))) return linkRefused(absolute);
    return QStringLiteral("无法打开文件夹 %1：%2").arg(native(absolute), systemError());
  }
  const bool ok = ::fchmod(fd, 0700) == 0;
  ::close(fd);
  if (!ok) return QStringLiteral("无法设置文件夹 %1 的权限：%2").arg(native(absolute), systemError());
  return {};
}

// Never opens a file that already exists: on Linux closing any descriptor of a file drops every
// lock the process holds on it, so a database this process has open elsewhere would lose its
// SQLite locks silently. Existing files are tightened by path instead.
QString prepareDatabaseFile(const QString& path, bool create) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const QString file = path + QLatin1String(suffix);
    const QByteArray local = QFile::encodeName(file);
    mode_t kind = kindAt(local);
    if (S_ISLNK(kind)) return linkRefused(file);
    const bool main = *suffix == '\0';
    if (kind == 0 && main && create) {
      // A new file: nobody can hold it yet. SQLite gives the journals it creates this file's mode.
      const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        const bool ok = ::fchmod(fd, 0600) == 0;
        ::close(fd);
        if (!ok) return QStringLiteral("无法设置文件 %1 的权限：%2").arg(native(file), systemError());
        continue;
      }
      if (errno == ELOOP) return linkRefused(file);
      if (errno != EEXIST) return QStringLiteral("无法建立数据库文件 %1：%2").arg(native(file), systemError());
      kind = kindAt(local);   // another program made it meanwhile: tightened below like any other
      if (S_ISLNK(kind)) return linkRefused(file);
    }
    if (kind == 0) continue;
    if (!S_ISREG(kind)) return QStringLiteral("%1 不是普通文件，不能作为数据库打开。").arg(native(file));
    if ((kind & 07777) == 0600) continue;
    if (::fchmodat(AT_FDCWD, local.constData(), 0600, AT_SYMLINK_NOFOLLOW) == 0) continue;
    // Where the C library cannot refuse links itself, the check above stands and the mode is set by path.
    if ((errno == EOPNOTSUPP || errno == ENOTSUP) && !S_ISLNK(kindAt(local)) && ::chmod(local.constData(), 0600) == 0)
      continue;
    if (S_ISLNK(kindAt(local))) return linkRefused(file);
    return QStringLiteral("无法设置文件 %1 的权限：%2").arg(native(file), systemError());
  }
  return {};
}

QString writePrivateFile(const QString& path, const QByteArray& data, bool replace) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const QByteArray local = QFile::encodeName(absolute);
  const mode_t kind = kindAt(local);
  if (S_ISLNK(kind)) return linkRefused(absolute);
  if (kind != 0 && !S_ISREG(kind)) return QStringLiteral("%1 不是普通文件，不能写入。").arg(native(absolute));
  if (kind != 0 && !replace) return QStringLiteral("文件 %1 已经存在。").arg(native(absolute));

  // Written under a fresh name beside the target and renamed into place: a reader never sees half
  // a file, and the target's name is taken in one step.
  const QString dir = QFileInfo(absolute).absolutePath();
  QString fresh;
  if (QString reason = writeFresh(dir, QStringLiteral(".%1.tmp-").arg(QFileInfo(absolute).fileName()), data, fresh, absolute);
      !reason.isEmpty())
    return reason;
  const QByteArray temp = QFile::encodeName(fresh);
  int placed;
  if (replace) {
    placed = ::rename(temp.constData(), local.constData());
  } else {
    // link() never replaces: a name that appeared meanwhile is not taken twice.
    placed = ::link(temp.constData(), local.constData());
    if (placed != 0 && (errno == EPERM || errno == EOPNOTSUPP) && kindAt(local) == 0)
      placed = ::rename(temp.constData(), local.constData());   // a file system without hard links
    const int linkErrno = errno;
    ::unlink(temp.constData());
    errno = linkErrno;
    if (placed != 0 && errno == EEXIST) return QStringLiteral("文件 %1 已经存在。").arg(native(absolute));
  }
  if (placed != 0) {
    const int error = errno;
    ::unlink(temp.constData());
    return writeFailure(absolute, error);
  }
  return {};
}

}  // namespace files
