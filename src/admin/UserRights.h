#pragma once
// A user's stored rights (ksjc): one row per module 0 to 92, read for the rights window and
// replaced as a whole by its save.
#include <QList>

namespace db {
class Connection;
}

namespace userrights {

// One flag per module 0 to 92. A user without rows has every module, as the login gives him;
// otherwise a module is allowed when its row says 1 (the later row of a module decides).
// Throws db::DbError.
QList<bool> read(db::Connection& business, int userId);

// Replaces the user's rows by one per module in one transaction, the new IDs following the largest
// in the table. Returns an empty string, or the message to show ("保存失败：" and the reason); on
// failure the old rows stay.
QString save(db::Connection& business, int userId, const QList<bool>& allowed);

}  // namespace userrights
