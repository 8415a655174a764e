/*
 * Sums the rchar and wchar counters of /proc/<pid>/io, so 300 read and 50 written give 350.
 */
#include "platform/ProcessIo.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace proc {

qint64 ioBytes(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/io").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  qint64 sum = 0;
  bool any = false;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("rchar:") || line.startsWith("wchar:")) {
      sum += line.mid(6).trimmed().toLongLong();
      any = true;
    }
  // Zero thus means counters were found, not missing.
  return any ? sum : -1;
}

}  // namespace proc
