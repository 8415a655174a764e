#pragma once
// The network settings every connection of the program to a PostgreSQL server carries, its own and
// those of the client programs (pg_dump, pg_restore): a dead host or a cut network is found within
// about 30 s, also while the connection idles or a statement waits.
#include <QByteArray>
#include <QList>
#include <QPair>

namespace db::pg {

// libpq connection keywords and their values.
QList<QPair<QByteArray, QByteArray>> networkSettings();

}  // namespace db::pg
