#pragma once
// Database files spoiled as a bad copy on a disk or medium would be.
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace testing {

// Runs SQL on an SQLite file straight through the library, beside the program's own connections.
void sqliteExec(const QString& path, const char* sql);

// Spoils the database at `path`: "text" puts a text file in its place, "truncated" cuts it to 60 %,
// "damaged" overwrites one page of its tables with noise, "utf16" makes it anew in UTF-16 with the
// tables `schema` creates. False for any other kind. No connection may hold the file.
bool spoilDatabaseFile(const QString& path, const QString& kind, const std::function<QString(db::Connection&)>& schema);

}  // namespace testing
