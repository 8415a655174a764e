#pragma once
// The online rows (Zxyh) as the message centre and the short messages use them: the list, the
// log-off of a row, and each row's one-message mailbox. Every call throws db::DbError.
#include <QList>
#include <optional>

#include "admin/AdminProtocols.h"

namespace db {
class Connection;
}

namespace online {

// Every online row, in ID order.
QList<OnlineUser> list(db::Connection& c);
// Removes the row; the program of that login ends at its next poll. Returns the rows removed.
int logOff(db::Connection& c, int id);

// The own row as a poll reads it: nullopt when the row is gone; else its mailbox ("" when empty).
std::optional<QString> mailbox(db::Connection& c, int id);
// Removes the own row as the login ends, and returns its mailbox as mailbox() reads it.
std::optional<QString> leave(db::Connection& c, int id);
// A message is waiting when the mailbox is neither missing nor empty text (blanks count).
inline bool holdsMessage(const QString& mailbox) { return !mailbox.isEmpty(); }
// Writes the message into the row's mailbox only while it is empty (missing or blanks); true when
// it was written. One statement, so two senders never both fill one mailbox.
bool deliver(db::Connection& c, int id, const QString& message);
// Empties the mailbox when it still holds `message` (a newer one stays).
void takeMessage(db::Connection& c, int id, const QString& message);

}  // namespace online
