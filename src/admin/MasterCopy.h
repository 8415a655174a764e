#pragma once
// The master data (goods, stock, warehouses, units, partners, staff, quotas, payroll operations,
// tool loans) copied whole between the business database and the holding database, an SQLite
// file kept in the data folder. Each direction completes or changes nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace mastercopy {

// One step of the copy, in the order both directions run: the table, and the percentage the bar
// shows after it (-1: it stays where it is). A table listed twice is copied once.
struct Step {
  QString table;
  int percent;
};
const QList<Step>& plan();
QStringList tables();   // the distinct tables of the plan, in its order

QString holdingPath();  // tesp.db in the data folder

using Progress = std::function<void(int percent)>;

// Makes the holding file with the tables of the plan and no rows, when it does not exist yet.
// Returns an empty string or the reason.
QString ensureHolding(const QString& holdingFile);

// Every column of every table of the plan, IDs included, from the business database into a new
// holding file, which takes the old one's place only once it is complete.
QString exportTo(db::Connection& business, const QString& holdingFile, const Progress& progress = {});

// The holding file's tables in place of the business database's, in one transaction, after the
// file has passed its check and every text in it has proved to be UTF-8. The database's ID
// counters end past the largest ID copied.
QString importFrom(db::Connection& business, const QString& holdingFile, const Progress& progress = {});

}  // namespace mastercopy
