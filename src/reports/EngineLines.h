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
#include <functional>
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
};

// Fills ReportLinesT: ID (1 on, by source, `order` descending, date, number and the line's own ID),
// the texts of the gathered line ("" for none), 键, 单价, 数量 (signed), 分 (signed cents), and with
// base units 折算, 折算单位 and 拒因 (0; 1: no kuchun row; 2: no usable unit rule). Throws db::DbError.
void gather(db::Connection& business, db::Connection& work, const Gather& g);

// The rows `select` gives over the business tables (named bare) into `columns` of the working
// database's `table`: by one insert-select where the business file is attached to the working
// connection (`select` is then given the working connection and the schema's name), else read on
// the business engine (given it and "") and streamed in batches. Call inside the build's
// transaction. Throws db::DbError.
using Select = std::function<periodlines::Statement(db::Connection& engine, const QString& schema)>;
void copyRows(db::Connection& business, db::Connection& work, const QString& table, const QStringList& columns,
              const Select& select);

// SQL over a quantity giving its text as fmt::quantity writes it ("##0.####", half away from zero on
// the value's shortest decimal); null for none.
QString quantitySql(db::Connection& c, const QString& quantity);

// SQL of the working database: integer cents as "#,##0.00".
QString moneySql(const QString& cents);

// SQL over a stored amount giving its whole cents as fmt::toCents does (half away from zero on the
// value's shortest decimal); 0 for none.
QString centsSql(db::Connection& c, const QString& amount);

}  // namespace enginelines
