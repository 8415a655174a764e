#pragma once
// lorvan's data folder, the same for every program of the system (lorvan itself and the
// installer), whatever the asking program is called, and the lock that tells them apart.
#include <QString>

namespace files {

// $XDG_DATA_HOME/lorvan (or the platform's equivalent), made private; a folder that cannot be
// made shows its reason when a database in it is opened.
QString lorvanDataFolder();

// An advisory lock on the file lorvan.lock of a data folder (made 0600, never through a link).
// Every running lorvan holds it shared for its whole run; the installer replaces a database only
// while it holds it exclusive, which it gets only while no lorvan runs on the folder. It is a
// flock(), owned by its own open file alone: no other open or close in the process drops it, and
// the end of the process, however it ends, releases it.
class FolderLock {
public:
  enum class Mode {
    Running,     // shared; waits while an installer replaces a database
    Replacing,   // exclusive; refused at once while anyone holds the folder
  };
  FolderLock(const QString& folder, Mode mode);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Not held because another program holds the folder (as opposed to a failure).
  bool busy() const { return busy_; }
  // Why it is not held, in Chinese; empty when held.
  const QString& reason() const { return reason_; }

private:
  int fd_ = -1;
  bool busy_ = false;
  QString reason_;
};

}  // namespace files
