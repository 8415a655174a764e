#pragma once
// A read sent ahead on a PostgreSQL connection (Connection::readLater), while its answer is on the way.
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

#include "platform/Connection.h"

struct pg_conn;

namespace db {

struct PendingRead {
  pg_conn* conn = nullptr;
  Connection::ReadDone done;
  std::unique_ptr<QSocketNotifier> notifier;
  // Ends the wait when the server stays silent past the limit.
  std::unique_ptr<QTimer> silence;
  // Reads out what is left of the answer (within the limit), so the connection takes statements again.
  ~PendingRead();
};

}  // namespace db
