#pragma once
// The movement reports' build: the lines of requisitions, returns, goods-in or transfers of a
// period, narrowed by the two parties, the process, the goods code and the name, copied into the
// report's work table with a total row, and the summary of that table.
#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace movement {

// One report's tables and its two party columns (the same names in the source and the work table).
struct Source {
  QString table;           // Clinliao
  QString work;            // LL_hz
  QString first, second;   // 领料部门, 领料人
};

struct Filter {
  QDate from, to;
  QString first, second, process;   // exact names, trailing blanks ignored; process "空白": none
  QString code, name;               // contained in the goods code / name, as typed, case significant
};

extern const QString kTotalCaption;   // "总　计：", on the total row

// Refills the work table with the passing lines in source order, each with its date and document
// number (日期, 单号, after Bm), and the total row (Bm 1, neither of them) in one
// transaction of the working database. Returns false, changing nothing, when the period and the
// combo filters select no line. Throws db::DbError (the work table then holds what it held).
bool build(db::Connection& business, db::Connection& work, const Source& source, const Filter& filter);

// The summary of the work table: rows grouped by bm, both parties, goods, process and unit with
// summed quantity and amount, the total row last.
QString summarySql(const Source& source);

}  // namespace movement
