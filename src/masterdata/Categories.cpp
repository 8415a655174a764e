/*
 * Reads and changes the category tree in table leibie, where a row's place follows from its code.
 * The writing functions open a transaction and commit it only once everything has succeeded; a
 * return before that leaves without a commit. The adding functions share insertUnder, which picks
 * the next free code under a parent. Results, including database errors, go back as an Outcome,
 * except in all, which lets the error pass to its caller.
 */
#include "masterdata/Categories.h"

#include <QSqlQuery>
#include <optional>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "core/TreeCode.h"

namespace categories {

namespace {

using stockmaster::Outcome;

const QString TitleHint = QStringLiteral("提示");

Outcome duplicate() { return Outcome::refused(QStringLiteral("货品类别不能重复！"), TitleHint); }
Outcome full() { return Outcome::refused(QStringLiteral("该级类别已满，不能再增加！"), TitleHint); }
Outcome failed(const db::DbError& e) { return Outcome::failure(QStringLiteral("保存失败：") + e.text, TitleHint); }

// No value means the name can be used. It expects a trimmed name: an empty one ends silently, 40
// characters pass and 41 are refused with a message.
std::optional<Outcome> nameFault(const QString& name) {
  if (name.isEmpty()) return Outcome::silent();
  if (name.size() > MaxNameLength)
    return Outcome::refused(QStringLiteral("类别名称不能超过%1个字符！").arg(MaxNameLength), TitleHint);
  return std::nullopt;
}

// Counts over the whole table, not just among siblings, since a name may occur once in the entire
// tree.
bool nameTaken(db::Connection& c, const QString& name) {
  return c.scalar(QStringLiteral("select count(*) from leibie where ") + db::dialect::rtrimEquals(QStringLiteral("货品类别")),
                  {name})
             .toInt() > 0;
}

// The codes of the categories bearing the name, in tree order.
QStringList codesOf(db::Connection& c, const QString& name) {
  // Gives a list because the table itself may hold a name twice; addChild then takes the first
  // code, while remove insists on exactly one.
  QSqlQuery q = c.select(QStringLiteral("select tree from leibie where %1 order by tree")
                             .arg(db::dialect::rtrimEquals(QStringLiteral("货品类别"))),
                         {name});
  QStringList codes;
  while (q.next()) codes << q.value(0).toString().trimmed();
  return codes;
}

// The codes of the subtree of `root` (root included), or of the top level for an empty root.
QStringList subtree(db::Connection& c, const QString& root) {
  // For an empty root the code length picks out the top level alone, without deeper rows. For a
  // real root the whole branch comes back, so a category without subcategories yields one code.
  QSqlQuery q = root.isEmpty()
                    ? c.select(QStringLiteral("select tree from leibie where length(rtrim(tree)) = ?"), {treecode::GroupWidth})
                    : c.select(QStringLiteral("select tree from leibie where ") + treecode::subtreeCondition(QStringLiteral("tree"), root),
                               {treecode::subtreeBind(root)});
  QStringList codes;
  while (q.next()) codes << q.value(0).toString().trimmed();
  return codes;
}

// Reads the codes in use and inserts the next one, so it must run inside the caller's transaction,
// and the commit is left to the caller. When nextChild finds no free code, nothing is written and
// the level is reported full.
Outcome insertUnder(db::Connection& c, const QString& parent, const QString& name) {
  const auto code = treecode::nextChild(parent, subtree(c, parent));
  if (!code) return full();
  db::insertRow(c, QStringLiteral("leibie"), {{QStringLiteral("货品类别"), name}, {QStringLiteral("tree"), *code}});
  return Outcome::ok();
}

}  // namespace

// The name as second sort key gives rows with equal codes a fixed order.
QList<Category> all(db::Connection& c) {
  QList<Category> list;
  QSqlQuery q = c.select(QStringLiteral("select 货品类别, tree from leibie order by tree, 货品类别"));
  while (q.next()) list << Category{q.value(0).toString(), q.value(1).toString().trimmed()};
  return list;
}

Outcome addTop(db::Connection& c, const QString& entered) {
  const QString name = entered.trimmed();
  // Checked before the transaction begins, so an unusable name never reaches the database.
  if (auto fault = nameFault(name)) return *fault;
  try {
    db::Transaction tx(c);
    if (nameTaken(c, name)) return duplicate();
    const Outcome o = insertUnder(c, {}, name);
    // A full level also arrives here as an outcome, not as an exception, hence the test before the
    // commit.
    if (o.done) tx.commit();
    return o;
  } catch (const db::DbError& e) {
    return failed(e);
  }
}

Outcome addChild(db::Connection& c, const QString& parentName, const QString& entered) {
  const QString name = entered.trimmed();
  if (auto fault = nameFault(name)) return *fault;
  try {
    db::Transaction tx(c);
    if (nameTaken(c, name)) return duplicate();
    // The parent is looked up by name inside the transaction, so one that has disappeared in the
    // meantime ends the call silently with nothing stored.
    const QStringList parents = codesOf(c, parentName);
    if (parents.isEmpty()) return Outcome::silent();
    // A category on the last level takes no subcategory.
    if (parents.first().size() + treecode::GroupWidth > treecode::MaxLength) return Outcome::silent();
    const Outcome o = insertUnder(c, parents.first(), name);
    if (o.done) tx.commit();
    return o;
  } catch (const db::DbError& e) {
    return failed(e);
  }
}

Outcome remove(db::Connection& c, const QString& name) {
  try {
    db::Transaction tx(c);
    const QStringList codes = codesOf(c, name);
    // The caller gives a name but the row is deleted by code. With no match or several there is no
    // single row to pick, so nothing is deleted.
    if (codes.size() != 1) return Outcome::silent();
    // The subtree includes the category itself: a size of 1 is a leaf that may go, a size of 2
    // means one subcategory, and the deletion is refused.
    if (subtree(c, codes.first()).size() > 1)
      return Outcome::refused(QStringLiteral("该目录已有子分类，不能删除！"), QStringLiteral("删除"));
    c.execute(QStringLiteral("delete from leibie where rtrim(tree) = ?"), {codes.first()});
    tx.commit();
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return Outcome::refused(QStringLiteral("删除失败：") + e.text, QStringLiteral("删除"));
  }
}

Outcome rename(db::Connection& c, const QString& oldName, const QString& entered) {
  const QString name = entered.trimmed();
  if (auto fault = nameFault(name)) return *fault;
  // Must come before nameTaken, which would find the category itself and report an unchanged name
  // as a duplicate.
  if (name == oldName.trimmed()) return Outcome::ok();
  try {
    db::Transaction tx(c);
    if (nameTaken(c, name)) return duplicate();
    const QString match = db::dialect::rtrimEquals(QStringLiteral("货品类别"));
    // The new name binds to the first mark and the old one to the condition. No row changed means
    // the category is gone, and the goods tables are then left alone.
    if (c.execute(QStringLiteral("update leibie set 货品类别 = ? where ") + match, {name, oldName}) == 0)
      return Outcome::silent();
    // The goods keep their category: they carry its name, not its code.
    c.execute(QStringLiteral("update kuchun set 货品类别 = ? where ") + match, {name, oldName});
    c.execute(QStringLiteral("update FCkuchun set 货品类别 = ? where ") + match, {name, oldName});
    tx.commit();
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return failed(e);
  }
}

}  // namespace categories
