#include "platform/DataFolder.h"

#include <QStandardPaths>

#include "platform/PrivateFiles.h"

namespace files {

QString lorvanDataFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lorvan");
  // The databases hold password digests: the folder is private, and an older one is tightened.
  makePrivateFolder(dir);
  return dir;
}

}  // namespace files
