#pragma once
// The pay item slots (Gdinyi): names users give the slots, the formulas the pay sheet evaluates and
// the codes that name the slots' columns. Slots are never inserted or deleted: an add names the
// lowest free slot, a delete blanks the name again. Names never enter SQL text; a formula is
// stored only after the grammar rebuilt it and the working database ran it.
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace payroll {

struct PayItem {
  QString name, formula, code;   // 工资项目, 公式, 代码 as stored
  int id = 0;                    // the slot
  // A user item's code starts with an upper-case "A"; any other item is fixed.
  bool isFixed() const { return !code.startsWith(QLatin1Char('A')); }
};

// The named slots in slot order. Throws db::DbError.
QList<PayItem> itemsInUse(db::Connection& business);
// The named other-wage slots (3 to 15) whose code is one of A1…A13, in slot order; others are skipped.
QList<PayItem> otherWageItems(db::Connection& business);
// The box (1…13) of an other-wage code, 0 for any other code.
int boxOf(const QString& code);

enum class AddOutcome { Added, Full, NoSlots, Failed };
struct Added {
  AddOutcome outcome = AddOutcome::Added;
  QString error;
  int id = -1;   // the slot named
};
// Names the lowest free slot with `name` as typed. Two workstations adding at once get two slots.
Added addItem(db::Connection& business, const QString& name);
// Empty, or the database's reason. Renaming or blanking a slot that holds a fixed item is refused.
QString renameItem(db::Connection& business, int id, const QString& name);
QString removeItem(db::Connection& business, int id);

// Stores `formula` for slot `id`: a blank formula clears it; any other must pass the grammar and
// run as "select (…) as xxx from gmain where 1=1" on the working database, and is stored untrimmed.
// False when the formula was refused or could not be stored (the stored one is then unchanged).
bool storeFormula(db::Connection& business, db::Connection& work, int id, const QString& formula);

// The text a name check refuses: blank, or a number as a whole.
bool isRefusedName(const QString& name);

}  // namespace payroll
