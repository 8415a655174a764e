#pragma once
// A report build's period lines gathered inside the engine into ReportLinesT of the working
// database: numbered in the report's order, quantities signed, amounts in whole cents rounded as
// the number-format module rounds them, and for a goods summary each line's factor to its goods'
// base unit (the rule of goodslines::BaseUnits). Where the business file is attached to the
// working connection (two SQLite files) one insert-select does it; else the business engine
// computes the rows and they stream into the working database in batches. The report's own tables
// are then filled from ReportLinesT by insert-select. Call inside the build's transaction.
#include <QString>
#include <QStringList>
#include <optional>

#include "reports/PeriodLines.h"

namespace enginelines {

struct Gather {
  bool purchases = false;
  periodlines::Filter filter;
  QString order;               // the gathered field the lines are numbered by, after their source
  QString key;                 // the gathered field that keys the report's rows (键)
  QString codeContains = {}, nameContains = {};   // letter case counting; empty: no filter
  std::optional<bool> baseUnits = {};   // set: the factor of each line; true: the line's unit trimmed
  bool descending = true;      // the order of `order` within a source
  QStringList texts = {};      // the texts of the gathered line that are stored; empty: all of them
};

// Fills ReportLinesT in the report's order (by source, `order` as `descending` says, date, number and
// the line's own ID), so a line's rowid numbers it from 1 (the ID column stays empty): the texts of
// the gathered line that `texts` names ("" for none; the others are left null), 键, 单价, 数量
// (signed), 分 (signed cents), and with base units 折算 (null: no kuchun row, the line counts in its
// own unit; 0: no usable unit rule) and 折算单位. Throws db::DbError.
void gather(db::Connection& business, db::Connection& work, const Gather& g);

// The connection whose engine reads the business tables in a build: the working one where the
// business file is attached to it, else the business one. The working database has tables of the
// same names as some business ones: where attached, businessTable gives a table by its schema, and
// withBusiness the start of a statement ("with T as (…) ") after which the business tables are
// named bare; on the business connection the name itself and "".
db::Connection& reader(db::Connection& business, db::Connection& work);
QString businessTable(const db::Connection& business, const db::Connection& work, const QString& table);
QString withBusiness(const db::Connection& business, const db::Connection& work, const QStringList& tables);

// How a copied column is stored: as read, as fmt::plainText writes the number (none as "0"), or
// integer cents as "#,##0.00" (none as "").
enum class Shown { AsRead, Plain, Money };
struct Column {
  QString name;
  Shown shown = Shown::AsRead;
};

// Copies the rows of `select`, run by reader() and giving `columns` in their order, into the
// working database's `table`: one insert-select where the business file is attached, else the
// rows streamed in batches. Returns the rows copied; throws db::DbError. Call inside the build's
// transaction.
int copy(db::Connection& business, db::Connection& work, const QString& table, const QList<Column>& columns,
         const periodlines::Statement& select);

// SQL over a quantity giving its text as fmt::quantity writes it ("##0.####", half away from zero on
// the value's shortest decimal); null for none.
QString quantitySql(db::Connection& c, const QString& quantity);

// SQL of the working database: integer cents as "#,##0.00".
QString moneySql(const QString& cents);
// The same as "##0.00", without grouping.
QString storedMoneySql(const QString& cents);

// SQL of the engine `c`: integer cents as "##0.00" (the text fmt::money stores).
QString storedMoneySql(db::Connection& c, const QString& cents);

// SQL over a stored amount giving its whole cents as fmt::toCents does (half away from zero on the
// value's shortest decimal); 0 for none.
QString centsSql(db::Connection& c, const QString& amount);

}  // namespace enginelines
