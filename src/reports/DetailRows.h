#pragma once
// The printable detail of a report family laid out from its line table by the working database's
// engine, in one insert-select: for one key a heading, its lines and their total; or every key in
// descending order, each with a heading, its lines, a subtotal and a blank row, then the total.
// Prices show as "##0.00", amounts as "#,##0.00", quantities as stored numbers.
#include <QString>

namespace db {
class Connection;
}

namespace detailrows {

// How one family lays its detail out. The line table and the detail table name their common
// columns alike (日期, 单号, 类型, 品名规格, 单位, 单价, 数量, the amount and the key).
struct Layout {
  QString lines, detail;        // the line table and the detail table
  QString key;                  // the column of both that keys the lines
  QString amount;               // the amount column of both
  QString partner = {};         // a column the line rows copy from their line ("" none)
  QString blank = {};           // a column of the detail left empty on every row ("" none)
  bool namesOnLines = true;     // line rows show their 品名规格; else only the heading names the goods
  QString prefix = {};          // a heading's caption: this and the key; empty: the name of the key's first line
  bool keyOnLines = false;      // the lines of a one-key detail carry the key
  bool closingKeyed = true;     // a subtotal and blank row carry the key of the group that begins (the last: its own)
  bool totalKeyed = false;      // the total row of a grouped detail carries the last group's key
  bool firstEmptyKeyHeaded = true;   // a grouped detail whose only key is "" still gets its heading
  QString totalLabel = {};      // the total row of a grouped detail
  int emptyId = -9;             // the single row of a grouped detail over no lines
  QString emptyLabel = {};
};

// Refills the detail with the lines whose key is exactly `key`: the heading (ID -11), the lines
// with their own IDs and their total, or the single row "无记录". One transaction; throws db::DbError.
void writeKeyDetail(db::Connection& work, const Layout& layout, const QString& key, const QString& tim1);

// Refills the detail with every line grouped by key, numbered from 1; or the single row of no
// lines. One transaction; throws db::DbError.
void writeGroupedDetail(db::Connection& work, const Layout& layout, const QString& tim1);

}  // namespace detailrows
