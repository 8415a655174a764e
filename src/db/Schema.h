#pragma once
// Table definitions of the business and the working database, and their creation.
// Each area lists its tables in its own file (Tables*.cpp) in the column order the system fixes;
// allTables() gathers them. Creating is idempotent: missing tables and missing columns are added.
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;

enum class Store { Business, Work };
enum class Type { Text, Integer, Number, Serial };

struct ColumnDef {
  QString name;
  Type type = Type::Text;
  QString defaultSql;   // SQL literal for "default ...", empty for none
};

// An index on the very terms a report orders its reads by (expressions allowed, each with its
// direction), its other columns after them so the reads never touch the table.
struct OrderIndex {
  QString name;          // the index is ix_<table>_<name>
  QStringList terms;     // "rtrim(coalesce(供应商, '')) desc", "ID", ...
};

struct TableDef {
  QString name;
  Store store = Store::Business;
  QList<ColumnDef> columns;
  QList<QStringList> uniqueKeys;   // each a list of column names
  QList<QStringList> indexes;      // plain indexes
  bool singleRow = false;          // the table must carry exactly one row from the start
  // Indexes on rtrim() of the columns, for the look-ups that ignore trailing blanks
  // (rtrim(column) = ?); the stored values keep their blanks.
  QList<QStringList> trimmedIndexes = {};
  // The orders a paged list reads the table in (ListQuery::orderBy): each an index on its columns
  // with NULLs first, as both engines sort them, so a page is read from the index, not sorted.
  QList<QStringList> pagingKeys = {};
  QList<OrderIndex> orderIndexes = {};
  // Writes the rows a new table must carry; run once, when the table is empty.
  void (*firstRows)(Connection&) = nullptr;
  // PostgreSQL: the share of each page a new row may fill (0: the server's default, all of it). A
  // table whose rows are updated in place all day (stock) keeps room, so an update that changes no
  // indexed column stays on its page and writes no index entry.
  int fillFactor = 0;
};

const QList<TableDef>& allTables();
const TableDef* findTable(const QString& name);   // case-insensitive; nullptr when not ours
bool isKnownTable(const QString& name, Store store);

// Creates every missing table, column and index of one database, and the rows it must carry.
// Returns an empty string or the reason it failed.
QString createDatabase(Connection& connection, Store store);

// Column names of a table as the database has them, in their physical order.
QStringList existingColumns(Connection& connection, const QString& table);

// Column helpers for the table lists.
inline ColumnDef text(const QString& n, const QString& def = {}) { return {n, Type::Text, def}; }
inline ColumnDef emptyText(const QString& n) { return text(n, QStringLiteral("''")); }
inline ColumnDef integer(const QString& n, const QString& def = {}) { return {n, Type::Integer, def}; }
inline ColumnDef number(const QString& n, const QString& def = QStringLiteral("0")) { return {n, Type::Number, def}; }
inline ColumnDef serial(const QString& n = QStringLiteral("ID")) { return {n, Type::Serial, {}}; }
// Text columns from their names separated by single blanks.
inline QList<ColumnDef> texts(const QString& names) {
  QList<ColumnDef> cols;
  for (const QString& n : names.split(QLatin1Char(' '))) cols << text(n);
  return cols;
}

// A document form's line buffer: the ID the form gives each line, then text columns.
inline TableDef lineBufferTable(const QString& name, const QString& columns) {
  TableDef t{name, Store::Work, {integer(QStringLiteral("ID"))}, {}, {}};
  t.columns << texts(columns);
  return t;
}
// A document form's one-row line editor table (kept in the schema, only ever blanked).
inline TableDef editorRowTable(const QString& name,
                               const QString& columns = QStringLiteral("货品编码 品名规格 单位 件数 数量 成本价格 金额 备注")) {
  return TableDef{name, Store::Work, texts(columns), {}, {}, true};
}

// A name as reports group and order by it: trailing blanks ignored, and no name (NULL) the same
// as an empty one, so both engines put it at the same end.
inline QString trimmedName(const QString& column) { return QStringLiteral("rtrim(coalesce(%1, ''))").arg(column); }

// The running account's reading order of a partner ledger (trimmedName of the partner,
// descending, then ID), covering the partner, date, type, number and the three `amounts`.
OrderIndex partnerLedgerOrder(const QString& partner, const QString& amounts);

// Every area's list, in the order of their files (generated from the Tables*.cpp files).
void addAllTables(QList<TableDef>& out);

}  // namespace db
