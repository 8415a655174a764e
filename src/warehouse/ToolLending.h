#pragma once
// Lending, issuing, returning and scrapping tools, and the queries of the three tool lists.
// Each action is one transaction: the warehouse row, the loan row and the journal row together.
#include <QString>
#include <QVariantList>
#include <optional>

struct ToolsDialogValues;
namespace db {
class Connection;
}

namespace tools {

// The rows of a tool list: what follows "select <its columns> from".
struct Query {
  QString rowsFrom;
  QVariantList binds;
};

// What an action tells the user; `done`: it was written.
struct Outcome {
  bool done = false;
  QString text, title;
};

// A quantity as the tools dialog takes it: a whole number of at most 15 significant digits, digits
// only; nullopt for anything else.
std::optional<double> wholeQuantity(const QString& text);

// Lends or issues the tool; the loan's key 借出时间 is the first free second at or after now.
Outcome lend(db::Connection& c, const ToolsDialogValues& v);
// Returns or scraps part or all of the loan whose key is v.loanTime.
Outcome settle(db::Connection& c, const ToolsDialogValues& v);

// The condition on 货品类别 that keeps the tools (every category in the subtree of "工具类"), its
// value appended to `binds`; nullopt when there is no category "工具类". Throws db::DbError.
std::optional<QString> toolsCondition(db::Connection& c, QVariantList& binds);
// Whether `category` names exactly one category of the tools subtree; nullopt when there is no
// category "工具类". Throws db::DbError.
std::optional<bool> isToolCategory(db::Connection& c, const QString& category);

// The tools on hand per warehouse, narrowed to a code or else to a name when one is given.
Query stockList(const QString& toolsCondition, const QVariantList& toolsBinds, const QString& code = {},
                const QString& name = {});
Query openLoans();
Query loanSearch(const ToolsDialogValues& v);
// Every movement of one loan, in time order.
Query loanJournal(const QString& loanTime);
Query journalSearch(const ToolsDialogValues& v);

}  // namespace tools
