#include "db/Databases.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

#include "db/Schema.h"
#include "platform/PrivateFiles.h"

namespace db {

QString dataFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // The databases hold password digests: the folder is private, and an older one is tightened.
  // A folder that cannot be made shows its reason when its database is opened.
  files::makePrivateFolder(dir);
  return dir;
}

Target workTarget() { return {Engine::Sqlite, dataFolder() + QStringLiteral("/Lv_T.db"), {}, -1}; }

Target localBusinessTarget() { return {Engine::Sqlite, dataFolder() + QStringLiteral("/lorvan.db"), {}, -1}; }

Target businessTarget(const QString& host, const QString& computer) {
  if (host == computer) return localBusinessTarget();
  return {Engine::Postgres, host.trimmed(), QStringLiteral("lorvan"), -1};
}

QString computerName() { return QSysInfo::machineHostName().trimmed(); }

QString openAndPrepare(Connection& connection, const Target& target, Store store) {
  if (!connection.open(target, true)) return connection.lastError();
  return createDatabase(connection, store);
}

}  // namespace db
