#pragma once
// The number conversions the engine-side builds run inside the database, written once per engine:
// on SQLite by a function of the program's own, made known to the connection on first use; on
// PostgreSQL by its numeric casts. Each gives SQL over an expression of the engine `c`.
#include <QString>
#include <QVariant>

namespace db {

class Connection;

namespace engine {

// One argument of a SQLite function, as the engine hands it.
class Argument {
public:
  explicit Argument(void* value) : value_(value) {}
  bool isNull() const;
  bool isText() const;
  double toDouble() const;   // as SQLite converts it (a text by its leading number)
  QString text() const;

private:
  void* value_;
};

// A SQLite function of one argument: a null, an integer (qlonglong) or a text (QString) back.
using Function = QVariant (*)(const Argument&);

// The whole cents of a stored amount (a number, or a text that may carry thousands separators),
// half away from zero at two decimals, none as 0; on SQLite by `sqlite` under `name`.
QString cents(Connection& c, const QString& amount, const char* name, Function sqlite);

// A quantity's text at four decimals without trailing zeros (none stays none); on SQLite by
// `sqlite` under `name`.
QString quantityText(Connection& c, const QString& quantity, const char* name, Function sqlite);

// A number's text; SQLite only (the working database), by `sqlite` under `name`.
QString plainText(Connection& c, const QString& value, const char* name, Function sqlite);

// Integer cents as "##0.00".
QString centsText(Connection& c, const QString& cents);

// An integer read back exactly through the value streams (PostgreSQL's bigint would arrive
// unsigned): a double there, the integer itself on SQLite.
QString streamedInteger(Connection& c, const QString& integer);

}  // namespace engine
}  // namespace db
