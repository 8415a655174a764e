#pragma once
// A read sent ahead on a PostgreSQL connection (Connection::readLater), while its answer is on the way.
#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <thread>

#include "platform/Connection.h"

struct pg_conn;

namespace db {

struct PendingRead {
  pg_conn* conn = nullptr;
  Connection::ReadDone done;
  std::unique_ptr<QSocketNotifier> notifier;
  // Ends the wait when the server stays silent past the limit.
  std::unique_ptr<QTimer> silence;
  // A read whose connection the gate must open again has it opened on a thread of its own (the
  // window goes on meanwhile), then passes the gate again and is sent. Nothing else touches the
  // connection meanwhile: whatever would, on the window's thread, first settles the read, which
  // waits for that thread to end (so does closing the connection).
  QString sql;
  QVariantList binds;
  std::thread reconnect;
  QString reconnectFailure;          // set by that thread: empty when the connection is back
  std::unique_ptr<QObject> context;  // where the thread says it has ended
  // Waits for the reconnect, or reads out what is left of the answer (within the limit), so the
  // connection takes statements again.
  ~PendingRead();
};

}  // namespace db
