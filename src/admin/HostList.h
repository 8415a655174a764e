#pragma once
// This workstation's list of database hosts offered at login (LoginM in the working database):
// at most one row carries the default mark "√".
#include <QString>

namespace db {
class Connection;
}

namespace hosts {

constexpr int maxHostLength = 64;    // a PostgreSQL host's name or address
constexpr int maxNoteLength = 200;
const QString defaultMark = QStringLiteral("√");

struct Host {
  QString name, note;
  bool isDefault = false;
};

// Adds a row (`id` 0) or rewrites row `id`, trimmed; a default clears every other mark first. One
// transaction. Returns an empty string or the message to show.
QString save(db::Connection& work, qlonglong id, const Host& host);
// Returns an empty string once the row is gone, else the message to show.
QString remove(db::Connection& work, qlonglong id);

}  // namespace hosts
