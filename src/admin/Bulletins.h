#pragma once
// The company bulletins (gsxx): newest first, publishing and deleting, each in one transaction.
// Every call throws db::DbError.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace bulletins {

struct Bulletin {
  int id = 0;
  QString title;       // as stored: "☆  " and the title as typed
  QString date;        // "yyyy/mm/dd"
  QString body;
  QString publisher;
};

// What the title is stored with in front of it.
inline QString titleMark() { return QStringLiteral("☆  "); }

// Every bulletin, newest first (the body included).
QList<Bulletin> list(db::Connection& c);
// One bulletin by its ID; nullopt when it is gone.
std::optional<Bulletin> find(db::Connection& c, int id);
// Empty: stored. Otherwise the message to show (a missing field, before anything is written).
QString publish(db::Connection& c, const QString& title, const QDate& date, const QString& body,
                const QString& publisher);
void remove(db::Connection& c, int id);

}  // namespace bulletins
