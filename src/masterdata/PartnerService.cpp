/*
 * Reads and writes the supplier and customer tables. Table and column names come from PartnerKind
 * and are put into the SQL text, since a placeholder cannot stand for an identifier. The three
 * writing functions each use one transaction and turn a database error into text, while the
 * reading functions let the exception through to the caller.
 */
#include "masterdata/PartnerService.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSqlQuery>

#include "db/RowWrite.h"
#include "masterdata/Regions.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "core/TreeCode.h"

namespace partners {

namespace {

bool codeTaken(db::Connection& c, const PartnerKind& kind, const QString& code) {
  return c.scalar(QStringLiteral("select count(*) from %1 where rtrim(代号) = rtrim(?)").arg(kind.table), {code})
             .toInt() > 0;
}

QString rtrimEq(const QString& column) { return QStringLiteral("rtrim(%1) = rtrim(?)").arg(column); }

}  // namespace

QString nextCode(db::Connection& c, const PartnerKind& kind) {
  // Eighteen digits at most keep both toLongLong and the later plus one within 64 bits.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
  qlonglong highest = 0;
  bool any = false;
  QSqlQuery q = c.select(QStringLiteral("select 代号 from %1").arg(kind.table));
  while (q.next()) {
    // Codes are compared as numbers, not as text, so 10000 ranks above 9999. With 10001, A7 and
    // 10005 in the table the result is 10006. Leading zeros are lost: 00012 leads to 13.
    const QString code = q.value(0).toString().trimmed();
    if (!digits.match(code).hasMatch()) continue;
    highest = any ? qMax(highest, code.toLongLong()) : code.toLongLong();
    any = true;
  }
  // The flag separates a table whose highest code is 0, which gives 1, from one without any
  // numeric code.
  return any ? QString::number(highest + 1) : QStringLiteral("10001");
}

AddResult add(db::Connection& c, const PartnerKind& kind, const Values& values) {
  AddResult r;
  try {
    // Checking the code, choosing the next one and inserting have to share this transaction,
    // because the PostgreSQL table lock taken below is held until it ends.
    db::Transaction tx(c);
    // Two workstations adding at once must not both take the same next code.
    if (c.isPostgres()) c.execute(QStringLiteral("lock table %1 in share row exclusive mode").arg(kind.table));
    Values v = values;
    QString code = v.value(QStringLiteral("代号"));
    // If 10007 was proposed but is taken and 10009 is the highest, the partner gets 10010. The
    // caller must therefore go on with the returned code, not the one it sent.
    if (code.trimmed().isEmpty() || codeTaken(c, kind, code)) code = nextCode(c, kind);
    v.insert(QStringLiteral("代号"), code);
    db::insertRow(c, kind.table, v);
    tx.commit();
    // Set after the commit, so a filled code means the row is stored.
    r.code = code;
  } catch (const db::DbError& e) {
    r.error = e.text;
  }
  return r;
}

QString update(db::Connection& c, const PartnerKind& kind, qlonglong id, const Values& values) {
  try {
    db::Transaction tx(c);
    // No row with this ID was changed, so someone else has deleted it; the return skips the
    // commit.
    if (db::updateRow(c, kind.table, id, values) != 1) return QStringLiteral("该记录已被删除！");
    tx.commit();
  } catch (const db::DbError& e) {
    return e.text;
  }
  return {};
}

QString remove(db::Connection& c, const PartnerKind& kind, qlonglong id) {
  try {
    db::Transaction tx(c);
    // The number of deleted rows is not checked: a row that is already gone counts as success.
    c.execute(QStringLiteral("delete from %1 where ID = ?").arg(kind.table), {id});
    tx.commit();
  } catch (const db::DbError& e) {
    return e.text;
  }
  return {};
}

Query listQuery(const PartnerKind& kind) { return {QStringLiteral("select * from %1 order by ID").arg(kind.table), {}}; }

Query searchQuery(db::Connection& c, const PartnerKind& kind, const Criteria& criteria) {
  const QString code = criteria.code.trimmed(), name = criteria.name.trimmed(),
                region = criteria.regionText.trimmed(), contact = criteria.contact.trimmed(),
                phone = criteria.phone.trimmed();
  // The region is tested untrimmed. A box holding only blanks skips this shortcut, yet adds no
  // condition below, so the whole list comes back either way.
  if (criteria.regionText.isEmpty() && code.isEmpty() && name.isEmpty() && contact.isEmpty() && phone.isEmpty())
    return listQuery(kind);
  // The condition that is always true lets every later one begin with "and", whichever fields are
  // filled.
  Query q{QStringLiteral("select * from %1 where 1=1").arg(kind.table), {}};
  if (!code.isEmpty()) {
    q.sql += QStringLiteral(" and rtrim(代号) = ?");
    q.binds << code;
  }
  if (!name.isEmpty()) {
    q.sql += QStringLiteral(" and (%1 or %2)").arg(rtrimEq(kind.nameColumn), rtrimEq(QStringLiteral("全称")));
    // Binds match the question marks by position, so each block adds them together with its SQL.
    // The name is bound twice because it is compared with both the short and the full name.
    q.binds << name << name;
  }
  if (!region.isEmpty()) {
    // The region and every region below it; an unknown region name adds no condition.
    const QString root = regions::codeOfName(c, region);
    if (!root.isEmpty()) {
      q.sql += QStringLiteral(" and ") + regions::inSubtreeCondition(QStringLiteral("所属地区"), root);
      q.binds << treecode::subtreeBind(root);
    }
  }
  if (!contact.isEmpty()) {
    q.sql += QStringLiteral(" and ") + rtrimEq(QStringLiteral("联系人"));
    q.binds << contact;
  }
  if (!phone.isEmpty()) {
    q.sql += QStringLiteral(" and (%1 or %2)").arg(rtrimEq(QStringLiteral("手机")), rtrimEq(QStringLiteral("电话")));
    q.binds << phone << phone;
  }
  q.sql += QStringLiteral(" order by ID");
  return q;
}

QStringList comboEntries(db::Connection& c, const PartnerKind& kind) {
  QStringList entries{kind.newEntry, QStringLiteral("---------------------")};
  // ID settles the order of partners that share a code. Partners start at index 2, after the
  // new-partner entry and the separator.
  QSqlQuery q = c.select(QStringLiteral("select %1 from %2 order by 代号, ID").arg(kind.nameColumn, kind.table));
  while (q.next()) entries << q.value(0).toString().trimmed();
  return entries;
}

void fillPartnerCombo(db::Connection& c, const PartnerKind& kind, QComboBox* combo) {
  // Read before the combo is cleared, so a failing query leaves the old entries in place.
  const QStringList entries = comboEntries(c, kind);
  combo->clear();
  combo->addItems(entries);
  // Without this the combo would show the new-partner entry as if it had been chosen.
  combo->setCurrentIndex(-1);
}

bool isBalance(const QString& text) {
  // Takes 12, -12.5, 12. and .5, but refuses empty text, a lone dot, a plus sign and thousands
  // separators.
  static const QRegularExpression number(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
  return number.match(text.trimmed()).hasMatch();
}

}  // namespace partners
