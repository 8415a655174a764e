/*
 * Builds a one-sheet workbook with libxlsxwriter and writes it to disk on close. The cell calls
 * turn addresses counted from 1 into the library's addresses counted from 0, and do nothing
 * without a sheet or with a row or column below 1. A failed cell does not stop the caller: the
 * first error is kept and close() returns it if the file itself was written. The destructor closes
 * too, but its result is lost, so a caller who needs the reason must call close() first.
 */
#include "platform/Xlsx.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>

#include "platform/PrivateFiles.h"

namespace xlsx {

namespace {
constexpr int MaxCellText = 32767;   // the format's limit on one cell's text

// A spreadsheet keeps the point of a whole number under a pattern of only optional decimals
// ("30."): such a cell takes the pattern's whole part instead ("##0.####" gives "##0").
QString patternFor(double value, const QString& pattern) {
  const int dot = pattern.indexOf(QLatin1Char('.'));
  if (dot < 0 || pattern.indexOf(QLatin1Char('0'), dot) >= 0) return pattern;
  // Rounds to as many places as the pattern can show, then looks for a remaining fraction. Under
  // "0.##" the scale is 100: 30.001 becomes 3000 and takes "0", while 30.5 becomes 3050 and keeps
  // the pattern.
  const double scale = std::pow(10.0, pattern.size() - dot - 1);
  if (std::fmod(std::round(std::fabs(value) * scale), scale) != 0) return pattern;
  QString whole = pattern.left(dot);
  // The last place must be a 0, or a zero value would show as a blank cell: "#,###.##" gives
  // "#,##0".
  if (!whole.contains(QLatin1Char('0'))) whole = whole.isEmpty() ? QStringLiteral("0") : whole.chopped(1) + QLatin1Char('0');
  return whole;
}
}

Writer::Writer(const QString& path) : path_(path) {
  book_ = workbook_new(path.toLocal8Bit().constData());
  if (book_) sheet_ = workbook_add_worksheet(book_, nullptr);
}

Writer::~Writer() { close(); }

void Writer::note(int error) {
  if (error != LXW_NO_ERROR && firstError_ == LXW_NO_ERROR) firstError_ = error;
}

void Writer::text(int row, int column, const QString& value) {
  if (!sheet_ || row < 1 || column < 1) return;
  const QByteArray utf8 = value.left(MaxCellText).toUtf8();
  note(worksheet_write_string(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8.constData(), nullptr));
}

lxw_format* Writer::format(const QString& pattern) {
  if (pattern.isEmpty() || !book_) return nullptr;
  // Cells with the same pattern share one format, since each workbook_add_format call adds another
  // to the workbook.
  auto it = formats_.constFind(pattern);
  if (it != formats_.constEnd()) return *it;
  lxw_format* f = workbook_add_format(book_);
  if (f) format_set_num_format(f, pattern.toUtf8().constData());
  formats_.insert(pattern, f);
  return f;
}

void Writer::number(int row, int column, double value, const QString& pattern) {
  if (!sheet_ || row < 1 || column < 1) return;
  // Infinity and NaN have no numeric form in a cell, so their text is stored.
  if (!std::isfinite(value)) {
    text(row, column, QString::number(value));
    return;
  }
  note(worksheet_write_number(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 1), value, format(patternFor(value, pattern))));
}

bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

void Writer::value(int row, int column, const QVariant& v) {
  if (isNumber(v))
    number(row, column, v.toDouble());
  else
    text(row, column, v.toString());
}

QString Writer::close() {
  if (closed_) return {};
  closed_ = true;
  if (!book_) return QStringLiteral("无法创建工作簿：") + path_;
  // Cleared before and read straight after the close, so neither a stale errno nor a later call's
  // can pass for the reason.
  errno = 0;
  const lxw_error closing = workbook_close(book_);
  const int system = errno;
  book_ = nullptr;
  sheet_ = nullptr;
  formats_.clear();
  // A disk without room is told as every write of the program tells it.
  if (closing != LXW_NO_ERROR && files::noRoom(system)) return files::writeFailure(path_, system);
  if (closing != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(closing)) + QStringLiteral("：") + path_;
  if (firstError_ != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(lxw_error(firstError_)));
  return {};
}

}  // namespace xlsx
