#pragma once
// The unit-conversion rules (table DwHS): writing them, their half of the unit window, and what
// that half and the rule face of its entry dialog `CydwE` hand each other.
#include <QString>
#include <QVariantList>

#include "widgets/form/EditDialog.h"

class QGroupBox;
class QHBoxLayout;
class QWidget;
namespace db {
class Connection;
}

namespace unitrules {

// A rule as the dialog holds it (texts as typed).
struct Rule {
  QString baseQuantity, baseUnit, code, name, process, quantity, unit;
};

// How the rule half opens the entry dialog: a new rule (the dialog stays open for the next), a
// change of one rule (closes once written), or a search by the filled fields (closes at once).
enum class EditMode { Add, Change, Find };
struct Entry {
  Rule rule;
  qlonglong id = -1;   // Change: the rule it writes into, whatever row is current meanwhile
};
using Target = edits::Target<Entry, EditMode>;
using Dialog = edits::Dialog<Entry, EditMode>;

// Adds a rule unless one with the same base unit, goods, name, process and unit exists;
// returns "" or the message to show.
QString add(db::Connection& c, const Rule& r);
// Writes the rule into the row with this ID; "" or the message.
QString change(db::Connection& c, qlonglong id, const Rule& r);
// Deletes the row with this ID; "" or the message.
QString remove(db::Connection& c, qlonglong id);
// The where clause (" where ...", or "") and its values for a search by the filled fields.
QString searchCondition(const Rule& r, QVariantList& binds);

// Builds the rule half of the unit window `window` into `frame` and puts the four rule buttons at
// the start of `buttons` (before 关闭).
void buildRulesHalf(QWidget* window, QGroupBox* frame, QHBoxLayout* buttons);

}  // namespace unitrules
