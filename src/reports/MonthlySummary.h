#pragma once
// The monthly stock summaries of three goods classes: a balance table per goods (the balance at the
// last closing before the month, what came in, went out and was found over or short since, and the
// stock now), and the month's closing that freezes it. No widgets: the forms call these.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace db {
class Connection;
}

namespace monthly {

// What tells the three summaries apart.
struct ClassSettings {
  QString attribute;      // the goods class of kuchun (辅助材料, 原材料, 生产产品)
  QString workTable;      // the balance table of the working database
  QString closingTable;   // the closings in the business database
  QString inColumn, outColumn;
  bool tools = false;          // tool movements count (auxiliary materials)
  bool finished = false;       // sales count, and process lines do not (finished products)
};
const ClassSettings& auxiliary();   // FuliaoJS_T / FuliaoJS
const ClassSettings& raw();         // FyclJS_T / FyclJS
const ClassSettings& finished();    // FccpJS_T / FccpJS

// A value as the text columns keep it: "" for none, never null.
QString text(const QVariant& v);

// Fraction of the work done, 0 to 1.
using Progress = std::function<void(double)>;

// The first day of the report date's month as closings are compared with it: "yyyy/mm-01" sorts
// after every date of an earlier month and before every date of that month.
QString monthStart(const QDate& reportDate);

// Rebuilds the class's balance table for the report date: one row per goods of the class by code,
// the previous balance from the last closing stored before the month, the movements after that
// closing's day up to today, summed per goods and code into zm_t and taken into the rows. Returns
// the last closing's date ("" for none). Throws db::DbError; the balance table is then left empty.
QString rebuild(db::Connection& business, db::Connection& work, const ClassSettings& cls, const QDate& reportDate,
                const Progress& progress = {});

// The closing of the report date's month up to that day exists already.
bool hasClosing(db::Connection& business, const QString& closingTable, const QDate& reportDate);

// Saves the balance table as the month's closing: the month's rows up to the report date replaced
// in one transaction that serialises closings of the table. Returns the rows stored (0: the table
// was empty and nothing changed); throws db::DbError, the old closing then kept.
int close(db::Connection& business, db::Connection& work, const ClassSettings& cls, const QDate& reportDate);

// The statement of the movement totals per goods and code (1 in, 2 out, 3 loss or gain) after the
// last closing's day `last` ("" for none) up to `today`, for a comparison that reads them bare.
struct Statement {
  QString sql;
  QVariantList binds;
};
Statement movementStatement(const ClassSettings& cls, const QString& last, const QString& today);

// The date of the latest closing on or before `date` ("" when none). Both also take FwxJS.
QString closingOnOrBefore(db::Connection& business, const QString& closingTable, const QDate& date);

}  // namespace monthly
