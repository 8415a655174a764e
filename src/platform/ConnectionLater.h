#pragma once
// A read sent ahead on a PostgreSQL connection (Connection::readLater), while its answer is on the way.
#include <QSocketNotifier>
#include <memory>

#include "platform/Connection.h"

struct pg_conn;

namespace db {

struct PendingRead {
  pg_conn* conn = nullptr;
  Connection::ReadDone done;
  std::unique_ptr<QSocketNotifier> notifier;
  // Reads out what is left of the answer, so the connection takes statements again.
  ~PendingRead();
};

}  // namespace db
