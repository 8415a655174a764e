#include "db/DatabaseFile.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/Connection.h"
#include "platform/PrivateFiles.h"
#include "platform/SqliteFile.h"


namespace db {

namespace {
std::function<qint64(const QString&)>& freeSpaceProbe() {
  static std::function<qint64(const QString&)> probe;
  return probe;
}

quint32 bigEndian(const QByteArray& b, int at, int bytes) {
  quint32 v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(b.at(at + i));
  return v;
}

// The header's own figures against the file's length: a copy cut short is refused before SQLite
// reads beyond its end.
QString headerFault(const QString& path, qint64 size) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("无法读取文件：") + f.errorString();
  const QByteArray head = f.read(100);
  if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
    return QStringLiteral("不是数据库文件：") + QFileInfo(path).fileName();
  qint64 pageSize = bigEndian(head, 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return QStringLiteral("数据库文件头已损坏");
  const qint64 pages = bigEndian(head, 28, 4);
  const bool pagesValid = pages > 0 && bigEndian(head, 24, 4) == bigEndian(head, 92, 4);
  if (size % pageSize != 0 || (pagesValid && size < pages * pageSize))
    return QStringLiteral("数据库文件不完整（%1 字节）").arg(size);
  return {};
}
QAtomicInt checks;

// The tables a file must hold: those of a store, or a list of our own.
using Wanted = std::function<bool(const TableDef&)>;
Wanted ofStore(Store store) {
  return [store](const TableDef& t) { return t.store == store; };
}
Wanted named(const QStringList& tables) {
  return [tables](const TableDef& t) { return tables.contains(t.name, Qt::CaseInsensitive); };
}

QString missingTables(const Wanted& wanted, const std::function<QStringList(const QString&)>& columnsOf) {
  for (const TableDef& t : allTables()) {
    if (!wanted(t)) continue;
    const QStringList have = columnsOf(t.name);
    if (have.isEmpty()) return QStringLiteral("缺少数据表 %1").arg(t.name);
    for (const ColumnDef& col : t.columns) {
      bool found = false;
      for (const QString& h : have) found = found || h.compare(col.name, Qt::CaseInsensitive) == 0;
      if (!found) return QStringLiteral("数据表 %1 缺少列 %2").arg(t.name, col.name);
    }
  }
  return {};
}

// The first column of every row of a statement, or nothing when it fails (with SQLite's reason in
// `error`, when given).
std::optional<QStringList> firstColumn(QSqlDatabase& db, const QString& sql, QString* error = nullptr) {
  QSqlQuery q(db);
  QStringList out;
  if (q.exec(sql))
    while (q.next()) out << q.value(0).toString();
  if (!q.lastError().isValid()) return out;
  if (error) *error = q.lastError().text();
  return std::nullopt;
}

// Sound, UTF-8 and with every table and column of the store. SQLite's own words, where it has
// any, follow the reason on a line of their own.
QString contentFault(QSqlDatabase& file, const Wanted& wanted) {
  QString error;
  const auto verdict = firstColumn(file, QStringLiteral("pragma integrity_check"), &error);
  // A page damaged past what the check can walk fails the statement itself.
  if (!verdict) return QStringLiteral("数据库文件已损坏，无法读取。\n") + error;
  if (*verdict != QStringList{QStringLiteral("ok")})
    return QStringLiteral("数据库文件已损坏。\n") + verdict->mid(0, 3).join(QStringLiteral("；"));
  const QString encoding = firstColumn(file, QStringLiteral("pragma encoding")).value_or(QStringList()).value(0);
  if (encoding != QLatin1String("UTF-8")) return QStringLiteral("数据库的文字编码是 %1，不是 UTF-8").arg(encoding);
  // pragma arguments cannot be bound: the names are our own table list.
  return missingTables(wanted, [&file](const QString& table) {
    return firstColumn(file, QStringLiteral("select name from pragma_table_info('%1')").arg(table)).value_or(QStringList());
  });
}

}  // namespace

QString missingSchema(Connection& c, Store store) {
  return missingTables(ofStore(store), [&c](const QString& table) { return existingColumns(c, table); });
}

QString roomFor(const QString& folder, qint64 bytes) {
  const qint64 free = freeSpaceProbe() ? freeSpaceProbe()(folder) : QStorageInfo(folder).bytesAvailable();
  if (free >= bytes) return {};
  return QStringLiteral("磁盘空间不足：需要 %1 MB，%2 只有 %3 MB 可用")
      .arg(QString::number(double(bytes) / 1048576.0, 'f', 1), folder,
           QString::number(double(qMax<qint64>(free, 0)) / 1048576.0, 'f', 1));
}

void setFreeSpaceProbe(std::function<qint64(const QString&)> probe) { freeSpaceProbe() = std::move(probe); }

namespace {
QString checkFile(const QString& path, const Wanted& wanted, const QString& targetFolder, int copies) {
  const QFileInfo info(path);
  if (!info.isFile()) return QStringLiteral("文件不存在：") + path;
  const qint64 size = info.size();
  QString fault = headerFault(path, size);
  if (fault.isEmpty()) {
    const QString name = QStringLiteral("lorvan-check-%1").arg(checks.fetchAndAddRelaxed(1));
    {
      // Read as it lies: read-only and immutable, so nothing is written into the file or beside it.
      QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
      url.setQuery(QStringLiteral("mode=ro&immutable=1"));
      file.setDatabaseName(url.toString(QUrl::FullyEncoded));
      file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
      fault = file.open() ? contentFault(file, wanted)
                          : QStringLiteral("无法打开数据库文件。\n") + file.lastError().text();
      file.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
  if (!fault.isEmpty()) return fault;
  return copies > 0 ? roomFor(targetFolder, size * copies) : QString();
}
}  // namespace

QString checkDatabaseFile(const QString& path, Store store, const QString& targetFolder, int copies) {
  return checkFile(path, ofStore(store), targetFolder, copies);
}

QString checkDatabaseFile(const QString& path, const QStringList& tables, const QString& targetFolder, int copies) {
  return checkFile(path, named(tables), targetFolder, copies);
}

void removeWithJournals(const QString& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

QString moveIntoPlace(const QString& from, const QString& to) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(to + QLatin1String(suffix));
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    return QStringLiteral("无法把 %1 改名为 %2：%3")
        .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), QString::fromLocal8Bit(std::strerror(errno)));
  return {};
}

QString rebuildFile(const QString& target, const std::function<QString(Connection&)>& fill, const QString& copyFrom) {
  Leftover fresh{target + QStringLiteral(".new")};
  removeWithJournals(fresh.path);
  if (!copyFrom.isEmpty())
    if (const QString reason = files::copyFile(copyFrom, fresh.path); !reason.isEmpty()) return reason;
  ownerOnly(fresh.path);
  {
    Connection c;
    // A disk without room is told as every write of the program tells it, naming the folder.
    const auto told = [&](const QString& reason) {
      const int room = sqlitefile::roomError(c, reason);
      return room ? files::writeFailure(target, room) + QLatin1Char('\n') + reason : reason;
    };
    try {
      if (!c.open({Engine::Sqlite, fresh.path, {}, -1}, true)) return c.lastError();
      const QString reason = fill(c);
      if (!reason.isEmpty()) return told(reason);
      // Closed with its journal folded in: the file alone is the database.
      c.execute(QStringLiteral("pragma journal_mode=delete"));
    } catch (const DbError& e) {
      return told(e.text);
    }
  }
  const QString reason = moveIntoPlace(fresh.path, target);
  fresh.keep = reason.isEmpty();
  if (fresh.keep) ownerOnly(target);
  return reason;
}

bool ownerOnly(const QString& path) { return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); }

}  // namespace db
