#pragma once
// The region tree of table dequ: names with tree codes (four digits per level). Every change runs
// in one transaction; names are unique among regions.
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;

namespace db {
class Connection;
}

namespace regions {

struct Region {
  QString name;   // as stored
  QString code;   // trimmed tree code
};

enum class Outcome {
  Done,
  DuplicateName,   // "地区名称不能重复！"
  TooDeep,         // the parent already is on the twelfth level: nothing, no message
  LevelFull,       // group 9999 is taken
  HasChildren,     // "该目录已有子分类，不能删除！"
  Missing,         // the region is gone (changed elsewhere)
  Failed           // database error; `error` holds the reason
};

struct Result {
  Outcome outcome = Outcome::Done;
  QString code;    // the new region's code
  QString error;
};

// Every region in tree order (parents before children).
QList<Region> all(db::Connection& c);
Result addTop(db::Connection& c, const QString& name);
Result addChild(db::Connection& c, const QString& parentCode, const QString& name);
Result remove(db::Connection& c, const QString& code);
Result rename(db::Connection& c, const QString& code, const QString& newName);

// The indented region list: each name trimmed, preceded by one blank per code character past the
// fourth. Appended to `combo` (not cleared first).
QStringList indentedList(db::Connection& c);
void appendIndentedList(db::Connection& c, QComboBox* combo);

// The trimmed code of the first region (in tree order) with this name; empty when none.
QString codeOfName(db::Connection& c, const QString& name);
// SQL condition: `column` names a region in the subtree of `rootCode` (the region itself included).
// Bind subtreeBind(rootCode) to its one placeholder.
QString inSubtreeCondition(const QString& column, const QString& rootCode);

}  // namespace regions
