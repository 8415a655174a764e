/*
 * Resolves paths on the medium, names the databases to install, puts one in place and starts
 * programs. Setup_ walks databases(), builds the source path with Medium::database and passes it
 * on to installDatabase, which checks a source that exists before it rebuilds the target.
 */
#include "launcher/Install.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "db/DatabaseFile.h"

namespace install {

QString Medium::installer() const { return QDir(root).filePath(QStringLiteral("Personal/Pellago")); }
QString Medium::setup() const { return QDir(folder).filePath(QStringLiteral("Q&m/setup")); }
QString Medium::readMe() const { return QDir(folder).filePath(QStringLiteral("ReadMe.htm")); }
QString Medium::database(const QString& name) const { return QDir(folder).filePath(name); }

const QList<Database>& databases() {
  // The positions matter: Setup_ starts at index 1 to install Lv_T.db and leave lorvan.db alone.
  static const QList<Database> list{{QStringLiteral("lorvan.db"), db::Store::Business},
                                    {QStringLiteral("Lv_T.db"), db::Store::Work}};
  return list;
}

QString installDatabase(const QString& source, const QString& target, db::Store store) {
  const QString folder = QFileInfo(target).absolutePath();
  const bool fromMedium = QFileInfo::exists(source);
  if (fromMedium) {
    // Room for the temporary copy while the old file is still there.
    const QString fault = db::checkDatabaseFile(source, store, folder, 2);
    if (!fault.isEmpty()) return fault;
  }
  return db::rebuildFile(target, [store](db::Connection& c) { return db::createDatabase(c, store); },
                         fromMedium ? source : QString());
}

bool start(const QString& program) {
  // A missing path and a folder are both refused here; true from the next line means only that the
  // process started.
  if (!QFileInfo(program).isFile()) return false;
  return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

}  // namespace install
