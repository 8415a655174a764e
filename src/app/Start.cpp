/*
 * Takes the running lock on the data folder, clears leftovers there and hands the lock to the
 * caller.
 */
#include "app/Start.h"

#include "admin/Backup.h"
#include "platform/Dialogs.h"

namespace app {

std::unique_ptr<files::FolderLock> holdDataFolder() {
  const QString folder = files::lorvanDataFolderPath();
  auto running = std::make_unique<files::FolderLock>(folder, files::FolderLock::Mode::Running);
  if (!running->held()) {
    ui::msgBox(running->busy() ? running->reason() : QStringLiteral("lorvan 无法启动：\n") + running->reason(),
               QStringLiteral("lorvan"));
    return nullptr;
  }
  // Only once the lock is held: another lorvan might still be using these files.
  backup::removeLeftovers(folder);
  return running;
}

}  // namespace app
