#pragma once
// The line buffer of a document form: a table of the working database ("CsouhuoA", ...) holding
// the lines being edited, each with an ID the form gives it; every other column is text. And the
// arithmetic of one line: counts through the unit factor, quantities, prices, amounts and totals.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace docs {

// What a buffer column means to the line routines.
enum class LineRole {
  Code, Name, Category, Attribute, Unit, Count, Quantity, Price, Amount, Remark, Source, SourceLine, Process, Warehouse
};

struct BufferLayout {
  QString table;                      // "CsouhuoA"
  QStringList columns;                // text columns after ID; empty: every column the table has
  QHash<LineRole, QString> roles;     // role -> column name
  QHash<QString, QString> blanks;     // column -> the text a blank line starts with (default empty)
  bool renumberOnRemove = false;      // after lines are removed the lines are numbered 1, 2, … again
  // An integer column keeping the order lines were added in, for a buffer whose IDs may change
  // (renumber); lines are read in its order. Empty: lines are read in ID order.
  QString orderColumn;
  QString column(LineRole r) const { return roles.value(r); }
};

// The roles of the standard goods line: 货品编码, 品名规格, 货品类别, 货品属性, 单位, 件数, 数量,
// 单价, 金额, 备注. A document type changes only the roles its buffer names otherwise.
QHash<LineRole, QString> goodsLineRoles();

// A figure as a line takes it: the number, and how its buffer text is spelt. The text is what the
// print reads; the number is what the grid, the total and the save use.
struct Figure {
  double value = 0;
  QString pattern = {};   // empty: the role's own pattern (figurePattern)
  bool asTyped = false;   // the text is the number as a person types it (plainNumber), unrounded
};

// The pattern a figure role's text is kept in: prices "##0.00", amounts "#,##0.00", counts and
// quantities "##0.####"; empty for the roles that are not figures.
QString figurePattern(LineRole role);
bool isFigure(LineRole role);

// What a write puts into a line: texts of its columns, and figures by role.
struct LineValues {
  QHash<QString, QString> texts;
  QHash<LineRole, Figure> figures;
  LineValues() = default;
  explicit LineValues(QHash<QString, QString> t) : texts(std::move(t)) {}
  LineValues& set(LineRole role, double value, const QString& pattern = {}) {
    figures.insert(role, Figure{value, pattern});
    return *this;
  }
};

// One buffer line as read: its ID, every text column by name, and the numbers of its figures.
struct Line {
  qint64 id = 0;
  QHash<QString, QString> values;
  QHash<LineRole, double> numbers;   // a figure whose cell holds no number is absent
  QString get(const QString& column) const { return values.value(column); }
  std::optional<double> number(LineRole role) const {
    const auto it = numbers.constFind(role);
    return it == numbers.cend() ? std::nullopt : std::optional<double>(*it);
  }
  // A line counts when it has both a goods code and a name (check pass, post pass, rows written, totals).
  bool counts(const BufferLayout& l) const {
    return !get(l.column(LineRole::Code)).trimmed().isEmpty() && !get(l.column(LineRole::Name)).trimmed().isEmpty();
  }
  bool hasGoods(const BufferLayout& l) const { return !get(l.column(LineRole::Name)).trimmed().isEmpty(); }
  bool hasCode(const BufferLayout& l) const { return !get(l.column(LineRole::Code)).trimmed().isEmpty(); }
};

// A number as a person types it, without a trailing point or zeros ("10", "2.5").
QString plainNumber(double value);

// A buffer line as a value, its figures as the line holds them.
DocumentLine toDocumentLine(const Line& line, const BufferLayout& layout);
// What a value line writes, for every role the layout names: its texts, and its count (when it has
// one), quantity, price and amount as figures in their roles' patterns.
LineValues lineValues(const DocumentLine& line, const BufferLayout& layout);

class LineBuffer {
public:
  // Without columns in the layout, the buffer takes the table's own columns.
  LineBuffer(db::Connection& work, BufferLayout layout);
  const BufferLayout& layout() const { return layout_; }
  db::Connection& connection() const { return work_; }

  void clear();                        // every line goes
  void prefill(int blanks = kBlankLines);   // empties the buffer and adds blank lines
  void topUp(int count);               // appends blank lines
  // A buffer kept between openings: an empty one gets `blanks` blank lines, one holding lines
  // stays as it is.
  void keepOrPrefill(int blanks);
  // Empties the buffer and fills it with these lines, then tops it up with blank ones; returns
  // every line as the buffer now holds it, in order (as `lines()` would read them).
  QList<Line> replace(const QList<LineValues>& lines, int blanks);
  QList<Line> replace(const QList<QHash<QString, QString>>& lines, int blanks);
  qint64 addBlank();                   // one blank line with the next ID
  qint64 addLine(const LineValues& values);   // a filled line with the next ID
  QList<Line> lines() const;           // in ID order, or in the order they were added
  // Gives the line the next ID, keeping its place among the lines; returns the new ID.
  qint64 renumber(qint64 id);
  QList<DocumentLine> documentLines() const;
  Line line(qint64 id) const;
  // Writes these values into the line. A figure column given as text (typed, or copied from a
  // text) is read as a number here, once.
  void set(qint64 id, const LineValues& values);
  void set(qint64 id, const QHash<QString, QString>& texts) { set(id, LineValues(texts)); }
  // The number of a figure as this buffer last wrote it into the line; none where it wrote none or
  // the figure's text holds no number.
  std::optional<double> heldNumber(qint64 id, LineRole role) const;
  // Removes these lines (with `refill`, as many blank ones come back at the end); returns how many went.
  int remove(const QList<qint64>& ids, bool refill = false);

  static constexpr int kBlankLines = 8;

private:
  db::Connection& work_;
  BufferLayout layout_;
  qint64 lastId();          // the last ID given, read from the table once
  qint64 nextLineId_ = -1;  // the last ID given; only grows while the form lives (-1: not read yet)
  Line insert(const LineValues& values);   // a line with the next ID, as stored
  QString insertSql_;
  const QString& insertSql();
  // The figures this buffer wrote, by line: the text it wrote and the number that text stands for.
  // A line read back takes the number while its text is still the one written.
  struct Held {
    QString text;
    std::optional<double> value;
  };
  QHash<qint64, QHash<LineRole, Held>> held_;
  // The texts of `values` for the layout's columns, with its figures spelt; records what is held.
  QHash<QString, QString> write(qint64 id, const LineValues& values, bool whole);
  void attachNumbers(Line& line) const;
};

// Line arithmetic. Quantities are kept to four decimals, prices and amounts to two; the amount is
// always the stored quantity times the stored price, so the two agree.
namespace line {
// A line's figures as numbers, rounded as they are kept.
struct Values {
  std::optional<double> count;
  double quantity = 0, price = 0, amount = 0;
};
// The same figures as the buffer spells them.
struct Figures {
  QString count;      // "##0.####" or empty
  QString quantity;   // "##0.####"
  QString price;      // "##0.00"
  QString amount;     // "#,##0.00"
};
Figures texts(const Values& v);
// A count in the counting unit worth `rate` base units each.
Values countValues(double count, double rate, double price);
Values quantityValues(double quantity, double price);
inline Figures fromCount(double count, double rate, double price) { return texts(countValues(count, rate, price)); }
inline Figures fromQuantity(double quantity, double price) { return texts(quantityValues(quantity, price)); }
inline Figures fromPrice(double price, double quantity) { return texts(quantityValues(quantity, price)); }
// Whether a count, quantity or price is small enough to be stored with its decimals and to give an
// amount that is a number: below ten thousand million either way.
bool storable(double value);
QString tooLarge();   // "数字太大！"
// The sum of amounts, in whole cents so that many lines add up exactly, as shown ("#,##0.00").
QString total(const QList<double>& amounts);
// The same over amounts as text; empty or non-numeric amounts count 0.
QString total(const QStringList& amounts);
}  // namespace line

}  // namespace docs
