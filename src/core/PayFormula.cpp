/*
 * Compiles a typed formula to SQL in two passes. The first cuts the text into tokens, replacing
 * codes and function names by their canonical spelling and giving up at the first thing it does
 * not know. The second is a parser that checks the grammar and appends to one output text as it
 * goes, setting that text aside whenever it needs a divisor or an argument on its own. Divisors
 * are collected along the way and become the zero-divisor condition.
 */
#include "core/PayFormula.h"

namespace payformula {

namespace {

enum class Kind { Number, Code, Function, Symbol };
struct Token {
  Kind kind;
  QString text;   // rebuilt text: the canonical code or function name, the digits, the symbol
};

bool isNameChar(QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_'); }

// Splits the text and drops white space. Empty input gives an empty list, not nullopt; compile()
// refuses it.
std::optional<QList<Token>> tokens(const QString& s) {
  static const QString symbols = QStringLiteral("+-*/(),");
  static const QStringList functions = {QStringLiteral("coalesce"), QStringLiteral("abs"), QStringLiteral("round")};
  QList<Token> out;
  int i = 0;
  while (i < s.size()) {
    const QChar ch = s.at(i);
    if (ch.isSpace()) {
      ++i;
    } else if (symbols.contains(ch)) {
      out << Token{Kind::Symbol, QString(ch)};
      ++i;
    } else if (ch.isDigit() || ch == QLatin1Char('.')) {
      // Unsigned decimal: digits with at most one point, at least one digit, ASCII only.
      int j = i, digits = 0, points = 0;
      for (; j < s.size() && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')); ++j) {
        if (s.at(j) == QLatin1Char('.')) ++points;
        else if (s.at(j).unicode() < '0' || s.at(j).unicode() > '9') return std::nullopt;
        else ++digits;
      }
      // Accepts "5", ".5" and "5."; refuses ".", "1.2.3" and "12A", which would otherwise split
      // into a number and a name.
      if (digits == 0 || points > 1 || (j < s.size() && isNameChar(s.at(j)))) return std::nullopt;
      out << Token{Kind::Number, s.mid(i, j - i)};
      i = j;
    } else if (isNameChar(ch)) {
      int j = i;
      while (j < s.size() && isNameChar(s.at(j))) ++j;
      const QString word = s.mid(i, j - i);
      // Yields the table's own spelling, so "a3" goes on as "A3".
      const QString code = sheetCode(word);
      if (!code.isEmpty()) {
        out << Token{Kind::Code, code};
      } else if (functions.contains(word.toLower())) {
        out << Token{Kind::Function, word.toLower()};
      } else {
        return std::nullopt;
      }
      i = j;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Recursive descent over the tokens; writes the rebuilt SQL as it accepts them.
class Parser {
public:
  explicit Parser(const QList<Token>& t) : t_(t) {}
  // Tokens left over mean no formula: "A1 A2" stops after A1 and is refused. Position and output
  // are never reset, so a parser serves one run.
  std::optional<Sql> run() {
    if (!expression() || pos_ != t_.size()) return std::nullopt;
    QStringList zero;
    // "A1/A2" gives the expression "A1 / nullif(A2, 0)" and the condition "(A2) = 0".
    for (const QString& d : divisors_) zero << QStringLiteral("(%1) = 0").arg(d);
    return Sql{out_.trimmed(), zero.join(QStringLiteral(" or "))};
  }

private:
  bool at(const char* symbol) const {
    return pos_ < t_.size() && t_[pos_].kind == Kind::Symbol && t_[pos_].text == QLatin1String(symbol);
  }
  // The blank after each token matters: "1--2" becomes "1 - - 2", while "--" would start an SQL
  // comment.
  void take() { out_ += t_[pos_++].text + QLatin1Char(' '); }
  bool expression() {
    if (!term()) return false;
    while (at("+") || at("-")) {
      take();
      if (!term()) return false;
    }
    return true;
  }
  bool term() {
    if (!factor()) return false;
    while (at("*") || at("/")) {
      // Read before take() moves past the operator.
      const bool dividing = at("/");
      take();
      if (!dividing) {
        if (!factor()) return false;
        continue;
      }
      // A zero divisor gives null on every engine (SQLite's own answer; PostgreSQL would fail the
      // whole statement), and is noted so the sheet can tell which formula met one.
      const QString before = out_;
      // Lends the output to the divisor so its text can be wrapped, then puts the earlier text
      // back in front. A nested divisor is noted first: "A1/(A2/A3)" notes A3, then the
      // parenthesis.
      out_.clear();
      if (!factor()) return false;
      const QString divisor = out_.trimmed();
      divisors_ << divisor;
      out_ = before + QStringLiteral("nullif(%1, 0) ").arg(divisor);
    }
    return true;
  }
  // Signs, parentheses and function arguments all nest through here, so one counter bounds them
  // together. A refusal leaves the counter raised, which is harmless as the whole parse then
  // fails.
  bool factor() {
    if (++depth_ > 64) return false;   // no stack exhaustion on "((((...."
    const bool ok = factorBody();
    --depth_;
    return ok;
  }
  bool factorBody() {
    if (pos_ >= t_.size()) return false;
    if (at("+") || at("-")) {
      take();
      return factor();
    }
    const Token& tok = t_[pos_];
    if (tok.kind == Kind::Number || tok.kind == Kind::Code) {
      take();
      return true;
    }
    if (at("(")) {
      take();
      if (!expression() || !at(")")) return false;
      take();
      return true;
    }
    if (tok.kind == Kind::Function) return call();
    return false;
  }
  // Name and parentheses are skipped rather than taken, because the call is written only once its
  // arguments are known. An empty argument list fails in expression().
  bool call() {
    const QString name = t_[pos_++].text;
    if (!at("(")) return false;
    ++pos_;
    // round(x, n) runs on both engines only over an exact number.
    const bool rounding = name == QLatin1String("round");
    QStringList args;
    for (;;) {
      const QString before = out_;
      out_.clear();
      if (!expression()) return false;
      args << out_.trimmed();
      out_ = before;
      if (at(",")) {
        ++pos_;
        continue;
      }
      break;
    }
    if (!at(")")) return false;
    ++pos_;
    if (name == QLatin1String("abs") && args.size() != 1) return false;
    if (rounding && args.size() > 2) return false;
    // "round(A1*2, 1)" becomes "round(cast(A1 * 2 as numeric), 1)"; with one argument no cast is
    // added.
    if (rounding && args.size() == 2) args[0] = QStringLiteral("cast(%1 as numeric)").arg(args[0]);
    out_ += name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QStringLiteral(") ");
    return true;
  }

  // Only a reference: the token list must outlive the parser, as it does in compile().
  const QList<Token>& t_;
  int pos_ = 0;
  int depth_ = 0;
  QString out_;
  QStringList divisors_;
};

}  // namespace

// Built once, on the first call. The tokenizer accepts just these names as columns, so a code
// missing here makes its formulas refused.
const QStringList& sheetCodes() {
  static const QStringList codes = [] {
    QStringList c = {QStringLiteral("基本工资"), QStringLiteral("计件工资"), QStringLiteral("计时工资")};
    for (int k = 1; k <= 13; ++k) c << QStringLiteral("A%1").arg(k);
    c << QStringLiteral("应发工资") << QStringLiteral("应扣工资") << QStringLiteral("实发工资");
    return c;
  }();
  return codes;
}

// An empty result doubles as "not a code", which the tokenizer relies on to try function names
// next.
QString sheetCode(const QString& text) {
  for (const QString& c : sheetCodes())
    if (c.compare(text, Qt::CaseInsensitive) == 0) return c;
  return {};
}

std::optional<Sql> compile(const QString& formula) {
  const auto t = tokens(formula);
  if (!t || t->isEmpty()) return std::nullopt;
  return Parser(*t).run();
}

std::optional<QString> toSql(const QString& formula) {
  const std::optional<Sql> sql = compile(formula);
  if (!sql) return std::nullopt;
  return sql->expression;
}

}  // namespace payformula
