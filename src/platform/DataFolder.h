#pragma once
// lorvan's data folder, the same for every program of the system (lorvan itself and the installer),
// whatever the asking program is called, and the guard that keeps one program on it.
#include <QString>
#include <memory>

namespace files {

// $XDG_DATA_HOME/lorvan (or the platform's equivalent), made private; a folder that cannot be made shows
// its reason when a database in it is opened. The folder this program holds is left as it is.
QString lorvanDataFolder();
// The same path, with nothing made or changed.
QString lorvanDataFolderPath();

// A flock() on a folder itself, through a descriptor of the folder (opened without following a link): no
// file in it that is deleted or replaced can undo it, no other open or close in the process drops it, and
// the end of the process, however it ends, releases it.
class HeldFolder {
public:
  // Exclusive; a folder another holds is refused at once.
  explicit HeldFolder(const QString& folder);
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  bool held() const { return held_; }
  // Not held because another holds the folder (as opposed to a failure).
  bool busy() const { return busy_; }
  // Why it is not held, in Chinese; empty when held.
  const QString& reason() const { return reason_; }
  int descriptor() const { return fd_; }

private:
  int fd_ = -1;
  bool held_ = false;
  bool busy_ = false;
  QString reason_;
};

// The data folder held for a whole run. Every running lorvan holds it alone, so a second lorvan on the
// folder is refused before it touches any file; the installer replaces a database only while it holds it,
// which it gets only while no lorvan runs there. The lock file lorvan.lock (made 0600, never a link) tells
// a starting lorvan that an installer is at work (it then waits for it) and keeps older installers out;
// the guard itself is the folder.
class FolderLock {
public:
  enum class Mode {
    Running,     // a lorvan: refused while another holds the folder, waits while an installer does
    Replacing,   // the installer: refused at once while anyone holds the folder
  };
  FolderLock(const QString& folder, Mode mode);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0 && folder_ && folder_->held(); }
  // Not held because another program holds the folder (as opposed to a failure).
  bool busy() const { return busy_; }
  // Why it is not held, in Chinese; empty when held.
  const QString& reason() const { return reason_; }

private:
  std::unique_ptr<HeldFolder> folder_;
  int fd_ = -1;
  bool busy_ = false;
  QString reason_;
};

// Why the databases of the data folder `folder` cannot be opened now, in Chinese; empty when they can.
// Refused: a link or anything else than a folder in its place, a folder this program may not write
// (a read-only mount among them), and, while this program holds its data folder, any folder at that
// path other than the one it took at start (moved, or replaced by a copy another lorvan may hold).
QString dataFolderRefusal(const QString& folder);

// What a second lorvan on a folder in use is told.
extern const QString kAlreadyRunning;

}  // namespace files
