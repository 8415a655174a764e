#pragma once
// What the tests that start lorvan a second time share: a child program's lines to its parent, a
// start on the data folder under a given home, and a picture of every file under a folder.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPair>
#include <QStringList>
#include <cstdio>

namespace program_support {

// One line to the parent, at once.
inline void say(const QByteArray& line) {
  std::fputs(line.constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Starts this test program again on the data folder under `home`, with `variable` set to `value`.
inline void startOn(QProcess& p, const QString& home, const char* variable, const QString& value) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), home);
  env.insert(QString::fromLatin1(variable), value);
  p.setProcessEnvironment(env);
  p.start(QCoreApplication::applicationFilePath(), {});
}

// The same, waited for: its exit code and what it said (-1 when it did not end within a minute).
inline QPair<int, QString> runOn(const QString& home, const char* variable, const QString& value) {
  QProcess p;
  startOn(p, home, variable, value);
  if (!p.waitForFinished(60000)) return {-1, {}};
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed()};
}

// Every file and folder under `root`: its name, size, time and a digest of its bytes.
inline QStringList filesUnder(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo f(it.next());
    QByteArray digest;
    QFile file(f.filePath());
    if (f.isFile() && file.open(QIODevice::ReadOnly)) digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(f.filePath())
               .arg(f.size())
               .arg(f.lastModified().toMSecsSinceEpoch())
               .arg(QString::fromLatin1(digest));
  }
  out << QStringLiteral("%1 %2").arg(root).arg(QFileInfo(root).lastModified().toMSecsSinceEpoch());
  out.sort();
  return out;
}

}  // namespace program_support
