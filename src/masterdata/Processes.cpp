/*
 * Maintains the process definitions in table gxset, where each process occupies a numbered slot
 * stored in eef. Names must be usable as SQL column aliases, so adding and renaming check them
 * against identifier rules and reserved words before the database is touched. Adding, renaming and
 * removing each run in one transaction and answer with an Outcome: refused when a rule is broken,
 * failure when the database reports an error.
 */
#include "masterdata/Processes.h"

#include <QSet>
#include <QSqlQuery>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "core/NumberFormat.h"

namespace processes {

namespace {

using stockmaster::Outcome;

// Reserved words that cannot stand as a column alias.
const QSet<QString>& reservedWords() {
  static const QSet<QString> words = [] {
    QSet<QString> s;
    // The pieces join into one string that is split at blanks, so each piece except the last must
    // end in a blank or two words would fuse. Words must be in capitals, because the lookup
    // converts the name to upper case.
    const char* list =
        "ADD ALL ALTER AND ANY AS ASC AUTHORIZATION BACKUP BEGIN BETWEEN BREAK BROWSE BULK BY CASCADE CASE CHECK "
        "CHECKPOINT CLOSE CLUSTERED COALESCE COLLATE COLUMN COMMIT COMPUTE CONSTRAINT CONTAINS CONTAINSTABLE CONTINUE "
        "CONVERT CREATE CROSS CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR DATABASE DBCC "
        "DEALLOCATE DECLARE DEFAULT DELETE DENY DESC DISK DISTINCT DISTRIBUTED DOUBLE DROP DUMP ELSE END ERRLVL "
        "ESCAPE EXCEPT EXEC EXECUTE EXISTS EXIT EXTERNAL FETCH FILE FILLFACTOR FOR FOREIGN FREETEXT FREETEXTTABLE FROM "
        "FULL FUNCTION GOTO GRANT GROUP HAVING HOLDLOCK IDENTITY IDENTITY_INSERT IDENTITYCOL IF IN INDEX INNER INSERT "
        "INTERSECT INTO IS JOIN KEY KILL LEFT LIKE LINENO LOAD MERGE NATIONAL NOCHECK NONCLUSTERED NOT NULL NULLIF "
        "OF OFF OFFSETS ON OPEN OPENDATASOURCE OPENQUERY OPENROWSET OPENXML OPTION OR ORDER OUTER OVER PERCENT "
        "PIVOT PLAN PRECISION PRIMARY PRINT PROC PROCEDURE PUBLIC RAISERROR READ READTEXT RECONFIGURE REFERENCES "
        "REPLICATION RESTORE RESTRICT RETURN REVERT REVOKE RIGHT ROLLBACK ROWCOUNT ROWGUIDCOL RULE SAVE SCHEMA SELECT "
        "SESSION_USER SET SETUSER SHUTDOWN SOME STATISTICS SYSTEM_USER TABLE TABLESAMPLE TEXTSIZE THEN TO TOP TRAN "
        "TRANSACTION TRIGGER TRUNCATE TSEQUAL UNION UNIQUE UNPIVOT UPDATE UPDATETEXT USE USER VALUES VARYING VIEW "
        "WAITFOR WHEN WHERE WHILE WITH WRITETEXT";
    for (const QString& w : QString::fromLatin1(list).split(' ')) s.insert(w);
    return s;
  }();
  return words;
}

QList<int> usedSlots(db::Connection& c) {
  QList<int> used;
  QSqlQuery q = c.select(QStringLiteral("select eef from gxset order by eef"));
  while (q.next()) used << q.value(0).toInt();
  return used;
}

bool nameTaken(db::Connection& c, const QString& name) {
  return c.scalar(QStringLiteral("select count(*) from gxset where ") + db::dialect::rtrimEquals(QStringLiteral("工序名称")),
                  {name})
             .toInt() > 0;
}

const QString TitleDefine = QStringLiteral("工序定义");

}  // namespace

bool isAcceptableEntry(const QString& name) {
  const QString t = name.trimmed();
  bool number = false;
  t.toDouble(&number);
  return !t.isEmpty() && !number && !fmt::isNumeric(t);
}

// Expects a trimmed name, since a blank anywhere is refused. Chinese characters count as letters,
// so 打磨2 passes, while 2打磨 fails on its first character, A-1 on the hyphen and Order as a reserved
// word.
bool isUsableName(const QString& name) {
  if (name.isEmpty() || name.size() > 128) return false;
  const QChar first = name.at(0);
  if (!first.isLetter() && first != '_') return false;
  for (const QChar ch : name) {
    // isDigit alone would also accept digits of other scripts, such as full-width ones.
    const bool digit = ch.unicode() < 128 && ch.isDigit();
    if (!ch.isLetter() && !digit && ch != '_' && ch != '@' && ch != '#' && ch != '$') return false;
  }
  return !reservedWords().contains(name.toUpper());
}

// Returns the lowest unused number, so slots 1, 2 and 4 in use give 3. Counting starts at 1, which
// leaves 0 free to mean that nothing is available.
int freeSlot(const QList<int>& used) {
  for (int slot = 1; slot <= MaxProcesses; ++slot)
    if (!used.contains(slot)) return slot;
  return 0;
}

Outcome add(db::Connection& c, const QString& entered) {
  const QString name = entered.trimmed();
  if (!isUsableName(name)) return Outcome::refused(QStringLiteral("您定义的名称不成立！"), TitleDefine);
  try {
    db::Transaction tx(c);
    // Refusals inside the transaction return before the commit and before anything has been
    // written.
    if (nameTaken(c, name)) return Outcome::refused(QStringLiteral("工序名称重复!"), QStringLiteral("添加工序"));
    const QList<int> used = usedSlots(c);
    // The row count is tested as well as the numbers: rows with repeated or out-of-range numbers
    // still use up the limit, even if a number in range is free.
    const int slot = used.size() >= MaxProcesses ? 0 : freeSlot(used);
    if (!slot) return Outcome::refused(QStringLiteral("定义已到极限!"), TitleDefine);
    // mincen is derived from the slot, so slot 3 is stored with A3. Renaming touches neither of
    // the two.
    db::insertRow(c, QStringLiteral("gxset"),
                  {{QStringLiteral("eef"), slot},
                   {QStringLiteral("工序名称"), name},
                   {QStringLiteral("mincen"), QStringLiteral("A%1").arg(slot)}});
    tx.commit();
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return Outcome::failure(QStringLiteral("保存失败：") + e.text, TitleDefine);
  }
}

Outcome rename(db::Connection& c, int slot, const QString& entered) {
  const QString name = entered.trimmed();
  // Prepared first because two cases share it: an unusable name and a slot that holds no process.
  const Outcome failed = Outcome::refused(QStringLiteral("修改工序失败或名称定义不成立!"), QStringLiteral("修改工序"));
  if (!isUsableName(name)) return failed;
  try {
    db::Transaction tx(c);
    // Checked against every process, its own included: a rename to the same name is refused too.
    if (nameTaken(c, name)) return Outcome::refused(QStringLiteral("工序名称重复!"), QStringLiteral("添加工序"));
    // The row is found by its slot, not by its old name, so the slot and everything tied to it in
    // the row stay as they are.
    if (c.execute(QStringLiteral("update gxset set 工序名称 = ? where eef = ?"), {name, slot}) != 1) return failed;
    tx.commit();
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return Outcome::failure(QStringLiteral("保存失败：") + e.text, QStringLiteral("修改工序"));
  }
}

Outcome remove(db::Connection& c, int slot) {
  const Outcome none = Outcome::refused(QStringLiteral("请选择工序!"), TitleDefine);
  try {
    db::Transaction tx(c);
    // An empty slot deletes nothing and brings up the request to select a process. The other
    // processes keep their numbers, and the freed one can be given out again by freeSlot.
    if (c.execute(QStringLiteral("delete from gxset where eef = ?"), {slot}) != 1) return none;
    tx.commit();
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return Outcome::failure(none.text + e.text, none.title);
  }
}

}  // namespace processes
