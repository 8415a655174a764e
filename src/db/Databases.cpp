#include "db/Databases.h"

#include <QDir>
#include <QSysInfo>

#include "db/Schema.h"
#include "platform/DataFolder.h"

namespace db {

QString dataFolder() { return files::lorvanDataFolder(); }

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
