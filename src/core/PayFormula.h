#pragma once
// Pay item formulas: arithmetic over the pay sheet's columns, typed by users and evaluated by the
// database. A formula is read into tokens and its SQL rebuilt from them, so no typed text reaches
// a statement: column codes of the sheet, unsigned decimals, + - * / ( ) ",", and the functions
// coalesce, abs and round. Anything else is refused.
#include <QString>
#include <QStringList>
#include <optional>

namespace payformula {

// The pay sheet's numeric columns, the codes a formula may name, as the table has them.
const QStringList& sheetCodes();
// The code as the table spells it when `text` names one (letters in any case), else empty.
QString sheetCode(const QString& text);

// A formula rebuilt from its tokens: its expression, in which a division by zero gives null, and
// the condition that holds on a row where one of its divisors is 0 (empty: it divides by nothing).
struct Sql {
  QString expression;
  QString zeroDivisor;
};
std::optional<Sql> compile(const QString& formula);

// The formula's SQL expression rebuilt from its tokens, or nullopt when it is not a formula.
std::optional<QString> toSql(const QString& formula);

}  // namespace payformula
