/*
 * Decides where a database lives and opens it. A target built here goes to the opening functions,
 * which report failure as text and success as an empty string; preparing the schema follows only a
 * successful open.
 */
#include "db/Databases.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include "db/Schema.h"
#include "platform/DataFolder.h"

namespace db {

QString dataFolder() { return files::lorvanDataFolder(); }

Target workTarget() { return {Engine::Sqlite, dataFolder() + QStringLiteral("/Lv_T.db"), {}, -1}; }

Target localBusinessTarget() { return {Engine::Sqlite, dataFolder() + QStringLiteral("/lorvan.db"), {}, -1}; }

Target businessTarget(const QString& host, const QString& computer) {
  if (host == computer) return localBusinessTarget();
  // Port -1 means unset: serverArguments passes a port only when it is above 0.
  return {Engine::Postgres, host.trimmed(), QStringLiteral("lorvan"), -1};
}

QString computerName() { return QSysInfo::machineHostName().trimmed(); }

namespace {
// The data folder when `target` is a file in it, else "".
QString dataFolderOf(const Target& target) {
  if (target.engine != Engine::Sqlite) return {};
  const QString folder = QDir::cleanPath(QFileInfo(target.location).absolutePath());
  // Cleaning both paths makes "data/x/../lorvan.db" match the folder "data". A file in a subfolder
  // does not match and yields "".
  return folder == QDir::cleanPath(QDir(files::lorvanDataFolderPath()).absolutePath()) ? folder : QString();
}
}  // namespace

QString openDatabase(Connection& connection, const Target& target, bool create) {
  // Empty for a server or a file elsewhere, which skips both folder checks.
  const QString folder = dataFolderOf(target);
  QString refused = folder.isEmpty() ? QString() : files::dataFolderRefusal(folder);
  if (!refused.isEmpty()) return refused;
  if (!connection.open(target, create)) return connection.lastError();
  // Looked at again once open: a folder swapped meanwhile may have given a file of another folder.
  refused = folder.isEmpty() ? QString() : files::dataFolderRefusal(folder);
  // Closed so that the caller is not left with an open connection alongside a refusal.
  if (!refused.isEmpty()) connection.close();
  return refused;
}

QString openAndPrepare(Connection& connection, const Target& target, Store store) {
  const QString failure = openDatabase(connection, target, true);
  return failure.isEmpty() ? createDatabase(connection, store) : failure;
}

}  // namespace db
