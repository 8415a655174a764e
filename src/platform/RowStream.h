#pragma once
// The rows of a PostgreSQL select streamed into a table of a SQLite database on another connection,
// through the two C libraries: no value object per cell, and the rows go in while the server is
// still sending them.
#include <QList>
#include <QString>
#include <QVariantList>

namespace db {

class Connection;

// A column of the target table, and the SQL that stores the value read for it: each '?' in it
// stands for that value ("?" alone stores the value as read).
struct StreamColumn {
  QString name;
  QString stored = QStringLiteral("?");
};

// Runs `select` on `from` (PostgreSQL; a '?' for each of `binds`, which are bound) and inserts its
// rows into `table` of `into` (SQLite), the select's columns in the order of `columns`, many rows
// per statement. Values are stored as the Qt drivers would carry them: whole numbers as integers,
// other numbers as reals, booleans as 1 and 0, the rest as text, null as null. Returns the rows
// copied; throws DbError, also when the read stops early. Each statement sent counts for the
// connections' fault injection. Table, column names and their SQL are the program's own.
int streamRows(Connection& from, const QString& select, const QVariantList& binds, Connection& into, const QString& table,
               const QList<StreamColumn>& columns);

}  // namespace db
