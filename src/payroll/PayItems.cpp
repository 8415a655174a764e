/*
 * Manages the pay item slots of Gdinyi, where a blank name marks a slot as free. Adding, renaming
 * and removing are therefore all updates of the name, and the readers leave blank slots out. The
 * two read functions let DbError through, while the functions that write catch it and report it in
 * their result.
 */
#include "payroll/PayItems.h"

#include <QRegularExpression>

#include "core/NumberFormat.h"
#include "core/PayFormula.h"
#include "platform/Connection.h"

namespace payroll {

namespace {

// `where` is pasted into the statement as it is, so callers must pass fixed text beginning with "
// and", never user input. A name of spaces alone counts as blank.
QList<PayItem> readItems(db::Connection& c, const QString& where) {
  QSqlQuery q = c.select(QStringLiteral("select 工资项目, 公式, 代码, ID from Gdinyi where rtrim(工资项目) <> ''%1 order by ID").arg(where));
  QList<PayItem> out;
  while (q.next()) out << PayItem{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
  return out;
}

// Only a user item's slot changes its name, whatever the window believed.
const QString kUserSlot = QStringLiteral(" and substr(代码, 1, 1) = 'A'");

}  // namespace

QList<PayItem> itemsInUse(db::Connection& business) { return readItems(business, {}); }

QList<PayItem> otherWageItems(db::Connection& business) {
  QList<PayItem> out;
  // Slots 3 to 15 are asked for by ID, and the code is still tested, because the column comes from
  // the code and not from the slot number.
  for (const PayItem& i : readItems(business, QStringLiteral(" and ID > 2 and ID < 16")))
    if (boxOf(i.code) > 0) out << i;
  return out;
}

int boxOf(const QString& code) {
  // Anchored at both ends and case-sensitive: "A13" gives 13, while "A0", "A14", "A01" and "a3"
  // give 0. As no box is 0, callers can use the result as a condition.
  static const QRegularExpression re(QStringLiteral("^A([1-9]|1[0-3])$"));
  const auto m = re.match(code);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

Added addItem(db::Connection& c, const QString& name) {
  try {
    // The update names the slot only while it is still free; a slot taken meanwhile by another
    // workstation leaves nothing changed, and the next free one is tried.
    for (int attempt = 0; attempt < 25; ++attempt) {
      const QVariant slot = c.scalar(QStringLiteral("select min(ID) from Gdinyi where rtrim(工资项目) = ''"));
      // min() over no rows is null, which happens both when every slot is named and when the table
      // is empty; the count tells the two apart.
      if (slot.isNull() || !slot.isValid()) {
        const int rows = c.scalar(QStringLiteral("select count(*) from Gdinyi")).toInt();
        return {rows == 0 ? AddOutcome::NoSlots : AddOutcome::Full, {}, -1};
      }
      if (c.execute(QStringLiteral("update Gdinyi set 工资项目 = ? where ID = ? and rtrim(工资项目) = ''"), {name, slot.toInt()}) == 1)
        return {AddOutcome::Added, {}, slot.toInt()};
    }
    // Losing the slot on all 25 tries is reported as Full too.
    return {AddOutcome::Full, {}, -1};
  } catch (const db::DbError& e) {
    return {AddOutcome::Failed, e.text, -1};
  }
}

QString renameItem(db::Connection& c, int id, const QString& name) {
  try {
    c.execute(QStringLiteral("update Gdinyi set 工资项目 = ? where ID = ?") + kUserSlot, {name, id});
    return {};
  } catch (const db::DbError& e) {
    return e.text;
  }
}

// The blank name makes the slot available to addItem() again; its code and formula stay as they
// are.
QString removeItem(db::Connection& c, int id) { return renameItem(c, id, QStringLiteral("")); }

bool storeFormula(db::Connection& business, db::Connection& work, int id, const QString& formula) {
  try {
    // Clearing needs neither the grammar nor the working database.
    if (formula.trimmed().isEmpty()) {
      business.execute(QStringLiteral("update Gdinyi set 公式 = '' where ID = ?"), {id});
      return true;
    }
    const std::optional<QString> sql = payformula::toSql(formula);
    if (!sql) return false;
    // The rebuilt expression is one expression over known columns: it reads and changes nothing else.
    work.select(QStringLiteral("select (%1) as xxx from gmain where 1=1").arg(*sql));
    // What is stored is the text as typed, not the rebuilt SQL, so the sheet compiles it again at
    // each run. A failed trial select jumps to the catch and never gets here; an unknown ID
    // changes no row and gives false.
    return business.execute(QStringLiteral("update Gdinyi set 公式 = ? where ID = ?"), {formula, id}) == 1;
  } catch (const db::DbError&) {
    return false;
  }
}

bool isRefusedName(const QString& name) {
  // Tested without surrounding spaces, so " 12 " is refused just like "12".
  const QString t = name.trimmed();
  return t.isEmpty() || fmt::parse(t).has_value();
}

}  // namespace payroll
