#pragma once
// The users who may log in (ksdl) and what the administrator does with them: add, rename, delete,
// clear a password, and the operator's own password change. Every change is one transaction on the
// user's ID; a user's rights rows (ksjc, keyed by name) follow a rename and go with a delete.
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace users {

constexpr int administratorId = 1;

struct User {
  int id = 0;
  QString name;
};

// The verdict of a change: empty `message` when it was stored, else what to show under `title`.
struct Outcome {
  QString message;
  QString title;
  int id = 0;   // the user added or changed
  bool ok() const { return message.isEmpty(); }
};

// Every user in ID order. Throws db::DbError.
QList<User> list(db::Connection& business);

// A new user with the largest ID + 1; the password is stored as its digest. Empty names and names
// already present (trailing blanks ignored) are refused.
Outcome add(db::Connection& business, const QString& name, const QString& plainPassword);
Outcome rename(db::Connection& business, int id, const QString& newName);
// Never the administrator; the user's rights rows go in the same transaction.
Outcome remove(db::Connection& business, int id);
Outcome clearPassword(db::Connection& business, int id);

// The operator's own change: the old password must open the stored one and both new ones agree.
enum class Change { Changed, Refused, NoSuchUser, Failed };
struct ChangeOutcome {
  Change result = Change::Failed;
  QString reason;   // why it failed (Failed only)
};
ChangeOutcome changePassword(db::Connection& business, int id, const QString& oldPassword, const QString& newPassword,
                             const QString& repeated);

}  // namespace users
