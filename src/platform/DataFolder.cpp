#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <mutex>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PrivateFiles.h"

namespace files {

const QString kAlreadyRunning = QStringLiteral("lorvan 已经在运行，请使用已打开的窗口！");

namespace {

QString nativeName(const QString& path) { return QDir::toNativeSeparators(path); }

const char* const kLockName = "lorvan.lock";
// How often a held folder without a sign on lorvan.lock is looked at, 50 ms apart, before it is
// taken for another lorvan's.
constexpr int kUnsignedLooks = 40;

// flock() through interruptions by signals.
int lockFile(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

QString refusedAsLink(const QString& path) { return QStringLiteral("%1 是一个符号链接，已拒绝使用。").arg(nativeName(path)); }

// The folder open as `dir` (or `name` under it) cannot be written by this program; empty when it can.
QString notWritable(int dir, const char* name, const QString& folder) {
  if (::faccessat(dir, name, W_OK | X_OK, AT_EACCESS) == 0) return {};
  return QStringLiteral("数据文件夹 %1 不能写入：%2").arg(nativeName(folder), systemReason(errno));
}

// The same path either way: absolute, without "." or "..", without a trailing separator.
QString cleanAbsolute(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

// The data folder a running lorvan holds, as it was when taken: databases are opened there only.
struct HeldDataFolder {
  const FolderLock* owner;
  QString path;
  dev_t device;
  ino_t inode;
};
std::mutex heldMutex;
std::optional<HeldDataFolder> heldDataFolder;

std::optional<HeldDataFolder> heldAt(const QString& folder) {
  const std::lock_guard<std::mutex> guard(heldMutex);
  if (heldDataFolder && heldDataFolder->path == cleanAbsolute(folder)) return heldDataFolder;
  return std::nullopt;
}

// Who holds lorvan.lock: an installer holds it exclusive while it holds the folder, a lorvan shared.
enum class Sign { Nobody, Installer, Lorvan };
Sign signAt(const QString& folder) {
  const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kLockName))).constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Sign::Nobody;
  struct stat st;
  Sign sign = Sign::Nobody;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (lockFile(fd, LOCK_SH | LOCK_NB) != 0)
      sign = errno == EWOULDBLOCK ? Sign::Installer : Sign::Nobody;
    else if (lockFile(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
      sign = Sign::Lorvan;   // shared by another: never taken exclusive here
  }
  ::close(fd);
  return sign;
}

}  // namespace

QString lorvanDataFolderPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lorvan");
}

QString lorvanDataFolder() {
  const QString dir = lorvanDataFolderPath();
  // The databases hold password digests: the folder is private, and an older one is tightened. The
  // held folder was made private when taken; whatever stands at its path now is not this program's.
  if (!heldAt(dir)) makePrivateFolder(dir);
  return dir;
}

QString dataFolderRefusal(const QString& folder) {
  const QByteArray local = QFile::encodeName(folder);
  const std::optional<HeldDataFolder> held = heldAt(folder);
  const QString moved =
      QStringLiteral("数据文件夹 %1 在 lorvan 运行时被移走或替换，已不是 lorvan 启动时使用的文件夹，"
                     "其中的数据库不会被打开。请重新启动 lorvan。")
          .arg(nativeName(folder));
  struct stat st;
  if (::lstat(local.constData(), &st) != 0) {
    if (errno == ENOENT) return held ? moved : QString();   // a folder not there yet is made when opened
    return QStringLiteral("无法打开文件夹 %1：%2").arg(nativeName(folder), systemReason(errno));
  }
  if (S_ISLNK(st.st_mode)) return refusedAsLink(folder);
  if (!S_ISDIR(st.st_mode)) return QStringLiteral("%1 不是文件夹").arg(nativeName(folder));
  if (held && (st.st_dev != held->device || st.st_ino != held->inode)) return moved;
  return notWritable(AT_FDCWD, local.constData(), folder);
}

HeldFolder::HeldFolder(const QString& folder) {
  fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    // A link refused by O_NOFOLLOW is told ENOTDIR beside O_DIRECTORY: what stands there says which.
    const int error = errno;
    struct stat st;
    const bool link = error == ELOOP || (::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISLNK(st.st_mode));
    reason_ = link               ? refusedAsLink(folder)
              : error == ENOTDIR ? QStringLiteral("%1 不是文件夹").arg(nativeName(folder))
                                 : QStringLiteral("无法打开文件夹 %1：%2").arg(nativeName(folder), systemReason(error));
    return;
  }
  if (lockFile(fd_, LOCK_EX | LOCK_NB) == 0) {
    held_ = true;
    return;
  }
  busy_ = errno == EWOULDBLOCK;
  if (!busy_) reason_ = QStringLiteral("无法锁定文件夹 %1：%2").arg(nativeName(folder), systemReason(errno));
}

HeldFolder::~HeldFolder() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::FolderLock(const QString& folder, Mode mode) {
  struct stat st;
  // A folder that is not there yet is nobody's: it is made, private.
  if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 && errno == ENOENT) {
    reason_ = makePrivateFolder(folder);
    if (!reason_.isEmpty()) return;
  }
  folder_ = std::make_unique<HeldFolder>(folder);
  // A lorvan started while the installer works waits for the installer, and only for it: a folder
  // held by another lorvan (its sign shared) is refused at once, not waited for. Whoever takes the
  // folder takes lorvan.lock a moment later, a moment a busy machine stretches, so a busy folder
  // without any sign is looked at again for a while before the refusal.
  int unsignedLooks = 0;
  while (!folder_->held() && folder_->busy() && mode == Mode::Running) {
    const Sign sign = signAt(folder);
    if (sign == Sign::Lorvan || (sign == Sign::Nobody && ++unsignedLooks > kUnsignedLooks)) break;
    ::usleep(50 * 1000);
    folder_ = std::make_unique<HeldFolder>(folder);
  }
  auto fail = [this](const QString& reason) {
    reason_ = reason;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    folder_.reset();
  };
  if (!folder_->held()) {
    busy_ = folder_->busy();
    fail(!busy_                  ? folder_->reason()
         : mode == Mode::Running ? kAlreadyRunning
                                 : QStringLiteral("lorvan 正在使用数据文件夹 %1").arg(nativeName(folder)));
    return;
  }
  const int dir = folder_->descriptor();
  // Private to its owner; an older folder is tightened, and only by taking rights away.
  if (::fstat(dir, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(dir, st.st_mode & 0700);
  // A lorvan keeps its line buffers in the folder: one it cannot write is refused now, not at the
  // first statement.
  if (mode == Mode::Running) {
    const QString refused = notWritable(dir, ".", folder);
    if (!refused.isEmpty()) {
      fail(refused);
      return;
    }
  }

  const QString path = QDir(folder).filePath(QString::fromLatin1(kLockName));
  // Read-only is enough for flock, and the file is never written: its bytes mean nothing.
  fd_ = ::openat(dir, kLockName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    fail(errno == ELOOP ? refusedAsLink(path)
                        : QStringLiteral("无法打开锁文件 %1：%2").arg(nativeName(path), systemReason(errno)));
    return;
  }
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    fail(QStringLiteral("%1 不是普通文件，已拒绝使用。").arg(nativeName(path)));
    return;
  }
  // A second name of another file (a database among them) is a link as well.
  if (st.st_nlink != 1) {
    fail(QStringLiteral("%1 是另一个文件的链接，已拒绝使用。").arg(nativeName(path)));
    return;
  }
  if (lockFile(fd_, mode == Mode::Running ? LOCK_SH : LOCK_EX | LOCK_NB) != 0) {
    busy_ = errno == EWOULDBLOCK;   // a lorvan of an older kind, which holds only this file
    fail(busy_ ? QStringLiteral("lorvan 正在使用数据文件夹 %1").arg(nativeName(folder))
               : QStringLiteral("无法锁定锁文件 %1：%2").arg(nativeName(path), systemReason(errno)));
    return;
  }
  if (mode == Mode::Replacing) {
    const QString refused = notWritable(dir, ".", folder);
    if (!refused.isEmpty()) fail(refused);
    return;
  }
  if (::fstat(dir, &st) != 0) {
    fail(QStringLiteral("无法打开文件夹 %1：%2").arg(nativeName(folder), systemReason(errno)));
    return;
  }
  const std::lock_guard<std::mutex> guard(heldMutex);
  heldDataFolder = HeldDataFolder{this, cleanAbsolute(folder), st.st_dev, st.st_ino};
}

FolderLock::~FolderLock() {
  {
    const std::lock_guard<std::mutex> guard(heldMutex);
    if (heldDataFolder && heldDataFolder->owner == this) heldDataFolder.reset();
  }
  // The folder goes first: a lorvan waiting for the installer then finds the folder free while
  // lorvan.lock still shows the installer, never the other way round.
  folder_.reset();
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace files
