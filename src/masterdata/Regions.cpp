/*
 * Reads and changes the region rows of dequ, where a row's place in the tree is given only by its
 * tree code: a child's code is its parent's code plus one more group. Both ways of adding end in
 * one shared insert. Each change checks its conditions and writes inside a single transaction that
 * commits last, so a refusal or a database error leaves without a commit. Changes report database
 * errors as an Outcome, while the plain reads let db::DbError pass to the caller, except for the
 * combo box filler, which shows it.
 */
#include "masterdata/Regions.h"

#include <QComboBox>
#include <QSqlQuery>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "core/TreeCode.h"

namespace regions {

namespace {

// Trailing blanks are ignored on both sides. `exceptCode` has to be trimmed already, since it is
// compared with trimmed codes; rename passes the region's own code, so that keeping its name does
// not count as a duplicate.
bool nameTaken(db::Connection& c, const QString& name, const QString& exceptCode = {}) {
  QSqlQuery q = c.select(QStringLiteral("select tree from dequ where rtrim(地区名称) = rtrim(?)"), {name});
  while (q.next())
    if (exceptCode.isEmpty() || q.value(0).toString().trimmed() != exceptCode) return true;
  return false;
}

// Codes of the direct children of `parent` ("" for the top level).
QStringList childCodes(db::Connection& c, const QString& parent) {
  QStringList codes;
  // The length picks the level and the subtree condition picks the branch: below "0001" the wanted
  // codes have 4 + 4 = 8 digits, so the parent itself (4) and grandchildren (12) drop out. The
  // binds follow the placeholders: length first, then subtree.
  QSqlQuery q = parent.isEmpty()
                    ? c.select(QStringLiteral("select tree from dequ where length(rtrim(tree)) = ?"),
                               {treecode::GroupWidth})
                    : c.select(QStringLiteral("select tree from dequ where length(rtrim(tree)) = ? and ") +
                                   treecode::subtreeCondition(QStringLiteral("tree"), parent),
                               {parent.size() + treecode::GroupWidth, treecode::subtreeBind(parent)});
  while (q.next()) codes << q.value(0).toString().trimmed();
  return codes;
}

bool exists(db::Connection& c, const QString& code) {
  return c.scalar(QStringLiteral("select count(*) from dequ where rtrim(tree) = ?"), {code}).toInt() > 0;
}

// `parent` arrives trimmed, and empty means the top level. The first failing check decides the
// outcome, so a name in use is reported even when the parent is gone as well.
Result insert(db::Connection& c, const QString& parent, const QString& name) {
  Result r;
  try {
    db::Transaction tx(c);
    if (nameTaken(c, name)) return {Outcome::DuplicateName, {}, {}};
    if (!parent.isEmpty() && !exists(c, parent)) return {Outcome::Missing, {}, {}};
    if (parent.size() + treecode::GroupWidth > treecode::MaxLength) return {Outcome::TooDeep, {}, {}};
    // The children are read in the same transaction that inserts the row. No value means that the
    // level has no code left to give.
    const auto code = treecode::nextChild(parent, childCodes(c, parent));
    if (!code) return {Outcome::LevelFull, {}, {}};
    db::insertRow(c, QStringLiteral("dequ"), {{QStringLiteral("地区名称"), name}, {QStringLiteral("tree"), *code}});
    tx.commit();
    r.code = *code;
  } catch (const db::DbError& e) {
    return {Outcome::Failed, {}, e.text};
  }
  return r;
}

}  // namespace

QList<Region> all(db::Connection& c) {
  QList<Region> list;
  QSqlQuery q = c.select(QStringLiteral("select 地区名称, tree from dequ order by tree"));
  while (q.next()) list << Region{q.value(0).toString(), q.value(1).toString().trimmed()};
  return list;
}

Result addTop(db::Connection& c, const QString& name) { return insert(c, QString(), name); }

Result addChild(db::Connection& c, const QString& parentCode, const QString& name) {
  // An empty parent would make insert create a top-level region, so it is refused here.
  if (parentCode.trimmed().isEmpty()) return {Outcome::Missing, {}, {}};
  return insert(c, parentCode.trimmed(), name);
}

Result remove(db::Connection& c, const QString& code) {
  const QString root = code.trimmed();
  if (root.isEmpty()) return {Outcome::Missing, {}, {}};
  try {
    db::Transaction tx(c);
    if (!exists(c, root)) return {Outcome::Missing, {}, {}};
    // The subtree condition matches the region itself too, hence the `<> ?`: a leaf counts 0 and
    // may go, while a region with two children and one grandchild counts 3 and stays.
    const int below = c.scalar(QStringLiteral("select count(*) from dequ where rtrim(tree) <> ? and ") +
                                   treecode::subtreeCondition(QStringLiteral("tree"), root),
                               {root, treecode::subtreeBind(root)})
                          .toInt();
    if (below > 0) return {Outcome::HasChildren, {}, {}};
    c.execute(QStringLiteral("delete from dequ where rtrim(tree) = ?"), {root});
    tx.commit();
  } catch (const db::DbError& e) {
    return {Outcome::Failed, {}, e.text};
  }
  return {Outcome::Done, root, {}};
}

// The tree code does not change, so everything below the region keeps its place.
Result rename(db::Connection& c, const QString& code, const QString& newName) {
  const QString root = code.trimmed();
  try {
    db::Transaction tx(c);
    if (root.isEmpty() || !exists(c, root)) return {Outcome::Missing, {}, {}};
    if (nameTaken(c, newName, root)) return {Outcome::DuplicateName, {}, {}};
    // Has to be read before the update: afterwards dequ holds only the new name, but the partner
    // rows are found by the old one.
    const QString oldName = c.scalar(QStringLiteral("select 地区名称 from dequ where rtrim(tree) = ?"), {root}).toString();
    c.execute(QStringLiteral("update dequ set 地区名称 = ? where rtrim(tree) = ?"), {newName, root});
    // Partners name their region: they follow it, so the region filters still find them.
    for (const QString& table : {QStringLiteral("gonyin"), QStringLiteral("kehu")})
      c.execute(QStringLiteral("update %1 set 所属地区 = ? where ").arg(table) + db::dialect::rtrimEquals(QStringLiteral("所属地区")),
                {newName, oldName});
    tx.commit();
  } catch (const db::DbError& e) {
    return {Outcome::Failed, {}, e.text};
  }
  return {Outcome::Done, root, {}};
}

// A code of 4 digits gets 0 blanks, one of 8 gets 4 and one of 12 gets 8. The lower bound of 0
// keeps a code shorter than one group from giving a negative count.
QStringList indentedList(db::Connection& c) {
  QStringList entries;
  for (const Region& r : all(c))
    entries << QString(qMax<qsizetype>(0, r.code.size() - treecode::GroupWidth), QLatin1Char(' ')) + r.name.trimmed();
  return entries;
}

void appendIndentedList(db::Connection& c, QComboBox* combo) {
  try {
    combo->addItems(indentedList(c));
  } catch (const db::DbError& e) {
    // The combo stays as it was; the name can still be typed.
    ui::msgBox(QStringLiteral("读取地区资料失败：") + e.text, QStringLiteral("地区资料"));
  }
}

QString codeOfName(db::Connection& c, const QString& name) {
  return c.scalar(QStringLiteral("select tree from dequ where rtrim(地区名称) = rtrim(?) order by tree limit 1"),
                  {name})
      .toString()
      .trimmed();
}

// The column holds a region's name, not its code, so the subtree is turned into a set of names.
// Both sides are trimmed so that padding cannot prevent a match.
QString inSubtreeCondition(const QString& column, const QString& rootCode) {
  return QStringLiteral("rtrim(%1) in (select rtrim(地区名称) from dequ where %2)")
      .arg(column, treecode::subtreeCondition(QStringLiteral("tree"), rootCode));
}

}  // namespace regions
