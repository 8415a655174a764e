#pragma once
// The unit-conversion rules (table DwHS): writing them, and their half of the unit window and of
// its entry dialog.
#include <QString>
#include <QVariantList>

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
