#pragma once
// Hierarchical codes of the category and region trees: one group of four digits per level, the
// first child "1001", a new child the highest sibling group plus one, at most 12 levels.
#include <QString>
#include <QStringList>
#include <optional>

namespace treecode {

constexpr int GroupWidth = 4;
constexpr int MaxLength = 48;

QString parentOf(const QString& code);        // "" for a top-level code
int level(const QString& code);               // 1 for a top-level code
// The code a new child of `parent` gets, given the codes of its existing children (any order,
// untrimmed). nullopt when the level is full (group 9999 taken) or the code would pass 48 characters.
std::optional<QString> nextChild(const QString& parent, const QStringList& siblingCodes);
// Whether `code` lies in the subtree of `root` (itself included): the prefix rule.
bool inSubtree(const QString& code, const QString& root);
// SQL condition selecting the subtree of `root` in `column`; bind subtreeBind(root) to its one value.
QString subtreeCondition(const QString& column, const QString& root);
QString subtreeBind(const QString& root);

}  // namespace treecode
