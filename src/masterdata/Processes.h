#pragma once
// Production processes (table gxset): each owns the stock column "A" + its slot (1 to 40) in kuchun
// and FCkuchun. A new process takes the smallest free slot; a rename keeps the slot and so the stock.
#include <QList>
#include <QString>

#include "masterdata/StockMaster.h"

namespace db {
class Connection;
}

namespace processes {

constexpr int MaxProcesses = 40;

// What the entry dialog refuses before anything else: an empty or numeric name.
bool isAcceptableEntry(const QString& name);
// Whether the name could stand as a column alias in a select (a regular SQL identifier that is not a
// reserved word), so a list can show a process column under its process's name.
bool isUsableName(const QString& name);
// The smallest slot not in `used`; 0 when all 40 are taken.
int freeSlot(const QList<int>& used);

stockmaster::Outcome add(db::Connection& c, const QString& name);
stockmaster::Outcome rename(db::Connection& c, int slot, const QString& name);
stockmaster::Outcome remove(db::Connection& c, int slot);

}  // namespace processes
