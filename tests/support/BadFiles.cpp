/*
 * Brings an SQLite file into a chosen bad or unusual state: three kinds work on it as plain bytes,
 * while utf16 deletes it and builds a new one by SQL, first through sqliteExec and then through a
 * db::Connection.
 */
#include "support/BadFiles.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "platform/Connection.h"

namespace testing {

void sqliteExec(const QString& path, const char* sql) {
  sqlite3* h = nullptr;
  sqlite3_open(QFile::encodeName(path).constData(), &h);
  sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
  sqlite3_close(h);
}

bool spoilDatabaseFile(const QString& path, const QString& kind, const std::function<QString(db::Connection&)>& schema) {
  if (kind == QLatin1String("text")) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("客户,代号\n甲,1\n") > 0;
  }
  if (kind == QLatin1String("truncated")) return QFile::resize(path, QFileInfo(path).size() * 6 / 10);
  if (kind == QLatin1String("damaged")) {
    // The page at the middle of the file, header and cells alike, as a bad sector gives it back.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const QByteArray head = f.read(100);
    // The header keeps the page size big-endian in bytes 16 and 17: 0x10 0x00 gives 4096.
    const int pageSize = head.size() == 100 ? (quint8(head.at(16)) << 8 | quint8(head.at(17))) : 0;
    if (pageSize < 512 || f.size() < 3 * pageSize) return false;
    // Page 0 holds the header, so it is spared: ten pages give index 5, three give 1.
    const qint64 page = qMax<qint64>(1, f.size() / pageSize / 2);
    return f.seek(page * pageSize) && f.write(QByteArray(pageSize, 'Z')) == pageSize;
  }
  if (kind != QLatin1String("utf16")) return false;
  QFile::remove(path);
  // SQLite fixes the encoding with the first table, so this must come before the schema.
  sqliteExec(path, "pragma encoding = 'UTF-16le'; create table first (x text)");
  db::Connection c;
  if (!c.open({db::Engine::Sqlite, path, {}, -1}, false) || !schema(c).isEmpty()) return false;
  c.execute(QStringLiteral("pragma journal_mode=delete"));
  return true;
}

}  // namespace testing
