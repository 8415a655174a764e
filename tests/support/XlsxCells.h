#pragma once
// Reads back what a written workbook holds, to check exports.
#include <QMap>
#include <QString>

namespace testing {

struct Cell {
  QString value;
  bool number = false;
  bool formula = false;
  QString format;   // the number format's code, empty for the general one
};

// Every written cell of the first worksheet by its address ("D1").
QMap<QString, Cell> readCells(const QString& path);

}  // namespace testing
