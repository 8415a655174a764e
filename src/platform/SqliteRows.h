#pragma once
// Rows bound as one JSON value, read on SQLite by a table function of our own instead of json_each:
// json_each hands each row over as object text that json_extract parses again for every column,
// which costs more than the statement's own work on a document's lines.
//   lorvan_rows(?, 'k,c,w')  one row per object of the bound array (UTF-8 bytes, or text); c0, c1, c2 hold the values under
//                            the keys named, as json_extract gives them (NULL for a missing key). Rows come in the
//                            array's order; an order by c0 alone is served by the function, not sorted by SQLite.
struct sqlite3;

namespace db {

// The columns the function has; more keys than this are read through json_each.
inline constexpr int kSqliteRowsColumns = 64;

// Makes lorvan_rows known to one SQLite connection; false when SQLite refuses.
bool registerSqliteRows(sqlite3* handle);

}  // namespace db
