#pragma once
// Initialisation of the business database and the check and repair of the per-warehouse stock
// rows. Each runs in one transaction: it completes or changes nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace cleardata {

enum class Scope { KeepMasterData, Everything };

// One group of tables emptied together, and the percentage the progress shows after it
// (-1: it stays where it is).
struct Group {
  QStringList tables;
  int percent;
};
const QList<Group>& groups(Scope scope);

using Progress = std::function<void(int percent)>;

// Empties the scope's tables; an empty string or the reason nothing was emptied.
QString initialise(db::Connection& c, Scope scope, const Progress& progress = {});

// The entries of the stock check, in order: "总库存 " + code for every goods with fewer warehouse
// rows than there are warehouses, then "分仓库 " + code for every warehouse row whose goods has not
// exactly one goods row. The check stops early (without its closing message) when there are no
// goods rows or no warehouse rows.
struct CheckResult {
  QStringList entries;
  bool noWarehouse = false;   // shop is empty: the notice is shown and the check goes on
  bool complete = false;      // both passes ran
  QString error;              // the reason the check failed; then nothing else is set
};
CheckResult check(db::Connection& c, const Progress& progress = {});

// Repairs the entries of a check, each in turn, without deleting stock: "总库存" adds the goods'
// missing warehouse rows (in warehouse name order), the first added one taking the difference
// between the goods row and the sum of its warehouse rows in 库存数量 and every process column;
// "分仓库" makes the goods row anew from its warehouse rows' sums and adds the missing warehouse
// rows. An entry already repaired changes nothing. An empty string or the reason nothing changed.
QString repair(db::Connection& c, const QStringList& entries, const Progress& progress = {});

// The percentage shown after `done` of `total` steps, rounded half to even.
int percent(int done, int total);

}  // namespace cleardata
