/*
 * Builds the list statements for GqitaB and writes, changes and deletes its rows. The statements,
 * the grid captions and the row read back after a write all pick their item columns by the same
 * boxOf() test, so they agree in number and order. Database errors in the three write functions
 * are caught and returned as text; the callers never see the exception.
 */
#include "payroll/OtherWages.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/NumberFormat.h"
#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace payroll {

namespace {

const QString kDay = QStringLiteral("yyyy/MM/dd");

// The item columns by code; a code that is no amount column never reaches the statement.
QString itemColumns(const QList<PayItem>& items) {
  // Each column brings its own leading comma, so the result fits straight after 日期: codes A2 and
  // A7 give ",A2,A7", and no items give an empty text.
  QString out;
  for (const QString& column : otherWageColumns(items)) out += QLatin1Char(',') + column;
  return out;
}

// A null text and an empty one are written alike.
QString orEmpty(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// Text that cannot be parsed is stored as 0, not refused.
QVariant amount(const QString& text) { return fmt::roundMoney(fmt::parse(text).value_or(0)); }

// The row as it is written: an amount for each of the boxes 1-13 the row holds.
db::Row writtenRow(const OtherWage& row) {
  db::Row out{{QStringLiteral("部门"), orEmpty(row.department)},
              {QStringLiteral("姓名"), orEmpty(row.employee)},
              {QStringLiteral("日期"), row.date.toString(kDay)}};
  // A box missing from the map adds no field, so an update does not name its column. With amounts
  // for boxes 2 and 14, A2 is written and 14 is dropped.
  for (auto it = row.amounts.begin(); it != row.amounts.end(); ++it)
    if (it.key() >= 1 && it.key() <= 13) out.append({QStringLiteral("A%1").arg(it.key()), amount(it.value())});
  return out;
}

// The row as it is read back for the list.
QVariantList storedRow(db::Connection& c, const QList<PayItem>& items, qlonglong id) {
  // Uses the list's column order, so the result can stand as a list row; it is empty when the ID
  // is not found.
  QSqlQuery q = c.select(QStringLiteral("select ID,部门,姓名,日期%1 from GqitaB where ID = ?").arg(itemColumns(items)), {id});
  QVariantList row;
  if (q.next())
    for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
  return row;
}

}  // namespace

ListSql otherWageList(const QList<PayItem>& items, const QDate& from, const QDate& to, const QString& department,
                      const QString& employee) {
  ListSql l = periodLines(QStringLiteral("select ID,部门,姓名,日期%1 from GqitaB").arg(itemColumns(items)), from, to, department,
                          employee);
  l.sql += QStringLiteral(" order by 日期, 部门, 姓名, ID");
  return l;
}

ListSql emptyOtherWageList(const QList<PayItem>& items) {
  return {QStringLiteral("select ID,部门,姓名,日期%1 from GqitaB where 1=0").arg(itemColumns(items)), {}};
}

// An item without a box gets no caption, just as it gets no column; otherwise every later caption
// would stand over the wrong amounts.
QString otherWageFormat(const QList<PayItem>& items) {
  QString f = QStringLiteral("<ID|<　　　部门　|<　姓名　　|<　日期　　");
  for (const PayItem& i : items)
    if (boxOf(i.code)) f += QStringLiteral("　|>　 　") + i.name;
  return f;
}

QStringList otherWageColumns(const QList<PayItem>& items) {
  QStringList out;
  for (const PayItem& i : items)
    if (const int box = boxOf(i.code)) out << QStringLiteral("A%1").arg(box);
  return out;
}

Written addOtherWage(db::Connection& c, const OtherWage& row, const QList<PayItem>& shown, QVariantList& stored) {
  try {
    db::Transaction tx(c);
    db::insertRow(c, QStringLiteral("GqitaB"), writtenRow(row));
    // The new key is asked for on the same connection directly after the insert, before another
    // insert can replace it.
    const qlonglong id = c.scalar(db::dialect::lastInsertedKey(c)).toLongLong();
    // Filled before the commit, so the caller may use it only when the outcome is Done.
    stored = storedRow(c, shown, id);
    tx.commit();
    return {Outcome::Done, {}, id};
  } catch (const db::DbError& e) {
    return {Outcome::Failed, e.text, 0};
  }
}

Written changeOtherWage(db::Connection& c, qlonglong id, const OtherWage& row, const QList<PayItem>& shown,
                        QVariantList& stored) {
  try {
    db::Transaction tx(c);
    // No row changed means the ID is gone; the return leaves the transaction uncommitted.
    if (db::updateRow(c, QStringLiteral("GqitaB"), id, writtenRow(row)) != 1) return {Outcome::Missing, {}, id};
    stored = storedRow(c, shown, id);
    tx.commit();
    return {Outcome::Done, {}, id};
  } catch (const db::DbError& e) {
    return {Outcome::Failed, e.text, id};
  }
}

QString removeOtherWage(db::Connection& c, qlonglong id) {
  try {
    db::Transaction tx(c);
    // The number of rows deleted is not looked at: a row already gone counts as removed.
    c.execute(QStringLiteral("delete from GqitaB where ID = ?"), {id});
    tx.commit();
  } catch (const db::DbError& e) {
    return e.text;
  }
  return {};
}

}  // namespace payroll
