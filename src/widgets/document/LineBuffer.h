#pragma once
// The line buffer of a document form: a table of the working database ("CsouhuoA", ...) holding
// the lines being edited, each with an ID the form gives it; every other column is text. And the
// arithmetic of one line: counts through the unit factor, quantities, prices, amounts and totals.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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

// One buffer line as read: its ID and every text column by name.
struct Line {
  qint64 id = 0;
  QHash<QString, QString> values;
  QString get(const QString& column) const { return values.value(column); }
  // A line counts when it has both a goods code and a name (check pass, post pass, rows written, totals).
  bool counts(const BufferLayout& l) const {
    return !get(l.column(LineRole::Code)).trimmed().isEmpty() && !get(l.column(LineRole::Name)).trimmed().isEmpty();
  }
  bool hasGoods(const BufferLayout& l) const { return !get(l.column(LineRole::Name)).trimmed().isEmpty(); }
  bool hasCode(const BufferLayout& l) const { return !get(l.column(LineRole::Code)).trimmed().isEmpty(); }
};

// A number as a person types it, without a trailing point or zeros ("10", "2.5").
QString plainNumber(double value);

// A buffer line as a value: numbers parsed from the texts the buffer keeps.
DocumentLine toDocumentLine(const Line& line, const BufferLayout& layout);
// The texts a value line is kept as, for every role the layout names: prices "##0.00", amounts
// "#,##0.00", quantities and counts "##0.####" (an empty count stays empty).
QHash<QString, QString> bufferTexts(const DocumentLine& line, const BufferLayout& layout);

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
  QList<Line> replace(const QList<QHash<QString, QString>>& lines, int blanks);
  qint64 addBlank();                   // one blank line with the next ID
  qint64 addLine(const QHash<QString, QString>& values);   // a filled line with the next ID
  QList<Line> lines() const;           // in ID order, or in the order they were added
  // Gives the line the next ID, keeping its place among the lines; returns the new ID.
  qint64 renumber(qint64 id);
  QList<DocumentLine> documentLines() const;
  Line line(qint64 id) const;
  void set(qint64 id, const QHash<QString, QString>& values);
  // Removes these lines (with `refill`, as many blank ones come back at the end); returns how many went.
  int remove(const QList<qint64>& ids, bool refill = false);

  static constexpr int kBlankLines = 8;

private:
  db::Connection& work_;
  BufferLayout layout_;
  qint64 lastId();          // the last ID given, read from the table once
  qint64 nextLineId_ = -1;  // the last ID given; only grows while the form lives (-1: not read yet)
  Line insert(const QHash<QString, QString>& values);   // a line with the next ID, as stored
  QString insertSql_;
  const QString& insertSql();
};

// Line arithmetic. Quantities are kept to four decimals, prices and amounts to two; the amount is
// always the stored quantity times the stored price, so the two agree.
namespace line {
struct Figures {
  QString count;      // "##0.####" or empty
  QString quantity;   // "##0.####"
  QString price;      // "##0.00"
  QString amount;     // "#,##0.00"
};
// A count in the counting unit worth `rate` base units each.
Figures fromCount(double count, double rate, double price);
Figures fromQuantity(double quantity, double price);
Figures fromPrice(double price, double quantity);
// Whether a count, quantity or price is small enough to be stored with its decimals and to give an
// amount that is a number: below ten thousand million either way.
bool storable(double value);
QString tooLarge();   // "数字太大！"
// The sum of amounts as shown ("#,##0.00"); empty or non-numeric amounts count 0.
QString total(const QStringList& amounts);
}  // namespace line

}  // namespace docs
