#pragma once
// A new .xlsx workbook with one worksheet, written cell by cell. Rows and columns count from 1,
// as a spreadsheet's own cell addresses do. Text is always stored as text (a value starting with
// "=" never becomes a formula); numbers are stored as numbers.
#include <QHash>
#include <QString>
#include <QVariant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xlsx {

// Whether a value is stored as a number (integers and floating point).
bool isNumber(const QVariant& value);

class Writer {
public:
  explicit Writer(const QString& path);
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void text(int row, int column, const QString& value);
  // `pattern` is the number format the cell shows its value in ("#,##0.00"); empty: general.
  void number(int row, int column, double value, const QString& pattern = {});
  // Numeric values (integers, floating point) as numbers, everything else as its text.
  void value(int row, int column, const QVariant& value);

  // Writes the file. Returns an empty string, or the reason the workbook could not be written.
  QString close();

private:
  void note(int error);
  lxw_format* format(const QString& pattern);
  QString path_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  QHash<QString, lxw_format*> formats_;   // owned by the workbook
  int firstError_ = 0;
  bool closed_ = false;
};

}  // namespace xlsx
