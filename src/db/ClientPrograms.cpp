#include "db/ClientPrograms.h"

#include <QProcess>
#include <QStandardPaths>

namespace db {

QString clientProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

QString backupUnavailable(const Target& business) {
  if (business.engine != Engine::Postgres) return {};
  QStringList missing;
  for (const QString& name : {QStringLiteral("pg_dump"), QStringLiteral("pg_restore")})
    if (clientProgram(name).isEmpty()) missing << name;
  if (missing.isEmpty()) return {};
  return QStringLiteral("备份和恢复需要 PostgreSQL 客户端程序 %1，本机没有安装").arg(missing.join(QStringLiteral("、")));
}

QStringList serverArguments(const Target& target, const QString& database) {
  QStringList args{QStringLiteral("--no-password"), QStringLiteral("--host=") + target.location};
  if (target.port > 0) args << QStringLiteral("--port=%1").arg(target.port);
  args << QStringLiteral("--dbname=") + database;
  return args;
}

QString runClientProgram(const QString& name, const QStringList& arguments, QString* output) {
  const QString program = clientProgram(name);
  if (program.isEmpty()) return QStringLiteral("没有找到程序 ") + name;
  QProcess p;
  p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  p.start(program, arguments);
  if (!p.waitForStarted()) return name + QStringLiteral(" 无法启动：") + p.errorString();
  p.closeWriteChannel();
  p.waitForFinished(-1);
  if (output) *output = QString::fromLocal8Bit(p.readAllStandardOutput());
  const QString errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
  if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
  if (p.exitStatus() == QProcess::CrashExit) return QStringLiteral("%1 异常终止：%2").arg(name, errors.left(600));
  return QStringLiteral("%1 出错（%2）：%3").arg(name).arg(p.exitCode()).arg(errors.left(600));
}

}  // namespace db
