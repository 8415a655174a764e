#pragma once
// Goods categories (table leibie): a tree of names with tree codes. Names are unique over the tree;
// a rename carries the new name to the goods and their stock rows in the same transaction.
#include <QList>
#include <QString>

#include "masterdata/StockMaster.h"

namespace db {
class Connection;
}

namespace categories {

constexpr int MaxNameLength = 40;

struct Category {
  QString name;   // as stored
  QString code;   // trimmed
};

// Every category in tree order (a category directly before its subcategories).
QList<Category> all(db::Connection& c);

stockmaster::Outcome addTop(db::Connection& c, const QString& name);
stockmaster::Outcome addChild(db::Connection& c, const QString& parentName, const QString& name);
stockmaster::Outcome remove(db::Connection& c, const QString& name);
stockmaster::Outcome rename(db::Connection& c, const QString& oldName, const QString& newName);

}  // namespace categories
