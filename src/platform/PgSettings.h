#pragma once
// The network settings every connection of the program to a PostgreSQL server carries, its own and
// those of the client programs (pg_dump, pg_restore): a dead host or a cut network is found within
// about 30 s, also while the connection idles or a statement waits. The server probes its side of
// the program's own sessions with the same numbers.
#include <QByteArray>
#include <QList>
#include <QPair>

namespace db::pg {

// libpq connection keywords and their values.
QList<QPair<QByteArray, QByteArray>> networkSettings();
// The same numbers as the server's settings for a session, as libpq's "options" carries them
// ("-c tcp_keepalives_idle=10 …").
QByteArray serverNetworkOptions();

}  // namespace db::pg
