#pragma once
// The PostgreSQL client programs that dump and restore a business database on a server.
#include <QString>
#include <QStringList>


namespace db {

struct Target;

// The program's full path, empty when it is not installed.
QString clientProgram(const QString& name);

// Why backup and restore cannot run for this business database; empty when they can.
QString backupUnavailable(const Target& business);

// The arguments that point a client program at a database: one connection string with host, port
// when set, database name and the network settings of the program's own connections, and no
// password prompt. Role and password come from the libpq settings of the environment (PGUSER,
// PGPASSWORD, ~/.pgpass), never from a command line.
QStringList serverArguments(const Target& target, const QString& database);

// Whoever shows a client program's run: told what it is at, asked whether the person stopped it.
class ProgramWatch {
public:
  virtual ~ProgramWatch() = default;
  // What is being done now: the program's latest line of progress, or a step of the caller's.
  virtual void step(const QString& text) = 0;
  virtual bool stopAsked() const = 0;
};

struct ProgramRun {
  enum class End { Done, Failed, Silent, Stopped };
  End end = End::Failed;
  QString reason;       // empty when done, else in Chinese with the program's error lines
  QString firstError;   // the program's first error line, without its name
  QString output;       // what it printed on its standard output
  bool ok() const { return end == End::Done; }
};

struct ProgramOptions {
  QString server;       // the host it talks to, named when it stays silent; empty: it reads a file
  QString outputFile;   // a file it writes, whose growth counts as progress
  ProgramWatch* watch = nullptr;
};

// Runs a client program with an argument list (no shell) while the thread's events go on. The
// program is stopped when the watch asks, or when it makes no progress (no input or output of its
// own, no line on its error output, no growth of its file) for the limit on silence.
ProgramRun runClientProgram(const QString& name, const QStringList& arguments, const ProgramOptions& options = {});

// Whether a client program's error says that its connection to the server broke.
bool connectionBroke(const QString& error);

}  // namespace db
