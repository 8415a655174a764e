#include "db/ClientPrograms.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "platform/Connection.h"
#include "platform/PgSettings.h"
#include "platform/PgWait.h"
#include "platform/ProcessIo.h"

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

namespace {

// A libpq connection string's "keyword='value'", the value quoted as libpq reads it.
QString setting(const QString& keyword, QString value) {
  value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return keyword + QStringLiteral("='") + value + QLatin1Char('\'');
}

// How long a client program waits for its server to take the connection: the limit on silence in
// whole seconds (libpq takes no less than 2), so a server that does not answer is told as silent.
int connectSeconds() { return int(std::max<qint64>((pg::silenceLimit().count() + 999) / 1000, 2)); }

}  // namespace

QStringList serverArguments(const Target& target, const QString& database) {
  QStringList settings{setting(QStringLiteral("host"), target.location)};
  if (target.port > 0) settings << setting(QStringLiteral("port"), QString::number(target.port));
  settings << setting(QStringLiteral("dbname"), database);
  for (const auto& [key, value] : pg::networkSettings()) settings << setting(QString::fromLatin1(key), QString::fromLatin1(value));
  settings << setting(QStringLiteral("connect_timeout"), QString::number(connectSeconds()));
  return {QStringLiteral("--no-password"), QStringLiteral("--dbname=") + settings.join(QLatin1Char(' '))};
}

bool connectionBroke(const QString& error) {
  // libpq's own words for a connection that ended or could not carry a message.
  static const QRegularExpression broke(QStringLiteral("server closed the connection|could not receive data from server|"
                                                       "could not send data to server|no connection to the server|"
                                                       "connection to server .* failed|terminating connection|"
                                                       "SSL SYSCALL error|SSL connection has been closed"),
                                        QRegularExpression::CaseInsensitiveOption);
  return broke.match(error).hasMatch();
}

namespace {

// What a client program writes on its error output, line by line: with --verbose, "name: <what it
// is doing>"; its errors as "name: error: …" (with warning, detail and hint lines, and unprefixed
// lines that carry on the one before).
class ErrorOutput {
public:
  explicit ErrorOutput(const QString& name) : prefix_(name + QStringLiteral(": ")) {}
  // Takes a chunk; returns the last progress line it completed, if any.
  QString take(const QByteArray& chunk) {
    bytes_ += chunk.size();
    pending_ += chunk;
    QString progress;
    for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
      const QString line = QString::fromLocal8Bit(pending_.left(end)).trimmed();
      pending_.remove(0, end + 1);
      if (const QString said = sort(line); !said.isEmpty()) progress = said;
    }
    return progress;
  }
  void finish() {
    if (!pending_.isEmpty()) sort(QString::fromLocal8Bit(pending_).trimmed());
    pending_.clear();
  }
  QString errors() const { return errors_.join(QLatin1Char('\n')); }
  QString first() const { return first_; }
  qint64 bytes() const { return bytes_; }

private:
  // Keeps an error line; returns a progress line's text.
  QString sort(const QString& line) {
    if (line.isEmpty()) return {};
    static const QRegularExpression kind(QStringLiteral("^(error|warning|detail|hint|fatal): ?"));
    if (!line.startsWith(prefix_)) {
      if (inError_) errors_ << line;
      return {};
    }
    const QString rest = line.mid(prefix_.size());
    const QRegularExpressionMatch m = kind.match(rest);
    inError_ = m.hasMatch();
    if (!inError_) return rest;
    errors_ << line;
    if (first_.isEmpty() && m.captured(1) != QLatin1String("warning")) first_ = rest.mid(m.capturedLength());
    return {};
  }
  QString prefix_;
  QByteArray pending_;
  QStringList errors_;
  QString first_;
  qint64 bytes_ = 0;
  bool inError_ = false;
};

}  // namespace

ProgramRun runClientProgram(const QString& name, const QStringList& arguments, const ProgramOptions& options) {
  ProgramRun run;
  const QString program = clientProgram(name);
  if (program.isEmpty()) {
    run.reason = QStringLiteral("没有找到程序 ") + name;
    return run;
  }
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Its messages untranslated: a broken connection is told from other failures by libpq's words.
  if (env.contains(QStringLiteral("LC_ALL"))) env.insert(QStringLiteral("LANG"), env.value(QStringLiteral("LC_ALL")));
  env.remove(QStringLiteral("LC_ALL"));
  env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
  p.setProcessEnvironment(env);
  ErrorOutput errors(name);
  QByteArray output;
  QEventLoop loop;
  bool failedToStart = false;
  QObject::connect(&p, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;
    failedToStart = true;
    loop.quit();
  });
  QObject::connect(&p, &QProcess::readyReadStandardOutput, &loop, [&] { output += p.readAllStandardOutput(); });
  QObject::connect(&p, &QProcess::readyReadStandardError, &loop, [&] {
    const QString said = errors.take(p.readAllStandardError());
    if (!said.isEmpty() && options.watch) options.watch->step(said);
  });
  QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
  p.start(program, arguments);
  p.closeWriteChannel();

  using Clock = std::chrono::steady_clock;
  const qint64 pid = p.processId();
  const auto progress = [&] {
    const qint64 io = proc::ioBytes(pid);
    return std::max<qint64>(io, 0) + errors.bytes() + output.size() +
           (options.outputFile.isEmpty() ? 0 : QFileInfo(options.outputFile).size());
  };
  qint64 seen = progress();
  Clock::time_point movedAt = Clock::now();
  ProgramRun::End forced = ProgramRun::End::Done;
  QTimer watchdog;
  watchdog.setInterval(100);
  QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
    if (forced != ProgramRun::End::Done) return;   // killed: its end is on its way
    if (options.watch && options.watch->stopAsked()) forced = ProgramRun::End::Stopped;
    const qint64 now = progress();
    if (now != seen) {
      seen = now;
      movedAt = Clock::now();
    } else if (forced == ProgramRun::End::Done && Clock::now() - movedAt >= pg::silenceLimit()) {
      forced = ProgramRun::End::Silent;
    }
    if (forced != ProgramRun::End::Done) p.kill();
  });
  watchdog.start();
  if (p.state() != QProcess::NotRunning && !failedToStart) loop.exec();
  watchdog.stop();
  if (failedToStart || p.error() == QProcess::FailedToStart) {
    run.reason = name + QStringLiteral(" 无法启动：") + p.errorString();
    return run;
  }

  output += p.readAllStandardOutput();
  errors.take(p.readAllStandardError());
  errors.finish();
  run.output = QString::fromLocal8Bit(output);
  run.firstError = errors.first();
  const QString told = errors.errors().left(600);
  const bool succeeded = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (forced == ProgramRun::End::Stopped) {
    run.end = forced;
    run.reason = QStringLiteral("已取消");
  } else if (forced == ProgramRun::End::Silent ||
             (!succeeded && !options.server.isEmpty() && run.firstError.contains(QLatin1String("timeout expired")))) {
    // Its own wait for the server (connect_timeout, as long as the limit) ran out first.
    run.end = ProgramRun::End::Silent;
    const qint64 seconds = (pg::silenceLimit().count() + 999) / 1000;
    run.reason = options.server.isEmpty() ? QStringLiteral("%1 在 %2 秒内没有进展，已停止").arg(name).arg(seconds)
                                          : pg::silentMessage(options.server);
  } else if (succeeded) {
    run.end = ProgramRun::End::Done;
  } else if (p.exitStatus() == QProcess::CrashExit) {
    run.reason = QStringLiteral("%1 异常终止：%2").arg(name, told);
  } else {
    run.reason = QStringLiteral("%1 出错（%2）：%3").arg(name).arg(p.exitCode()).arg(told);
  }
  return run;
}

}  // namespace db
