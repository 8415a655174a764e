#pragma once
// Printed reports: a layout described as data, filled with rows, rendered page by page into a
// QTextDocument that the print preview shows, a printer prints and a PDF file keeps.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QTextDocument;

namespace report {

enum class Align { Left, Center, Right };

// One column of a line table. Widths are in twips, as report designs give them.
struct Column {
  QString caption;
  QString field;          // empty: an empty ruled cell, written in by hand
  int width = 1000;
  Align align = Align::Left;
  QString format;         // number pattern ("##0.00"); empty: the value as it is
  bool total = false;     // summed in group footers and in the report's total row
};

inline Column column(const QString& caption, const QString& field, int width, Align align = Align::Left,
                     const QString& format = {}) {
  return Column{caption, field, width, align, format, false};
}

// A caption with the value of a field of the section's header row (or fixed text when `field`
// is empty). Fields with the same `line` share one printed line, which takes the alignment of its
// first field.
struct Field {
  QString caption;
  QString field;
  int line = 0;
  bool bracketed = false;  // on a card: "[value]" after the previous field's value
  Align align = Align::Left;
  QColor colour = {};      // invalid: the text's own colour
};

// One ruled row of a slip: a cell per field, each a tenth of the band, with its alignment
// (centred when none is given). With `when` set, the row prints only where that field holds text.
struct CellRow {
  QStringList fields;
  QList<Align> aligns;
  QString when;
};

struct Layout {
  QString name;            // the layout's name ("KCr")
  QString caption;         // the report window's caption ("库存报表")
  QString title;           // printed at the top of every page
  QString titleField;      // header-row field printed above the title (the company name)
  QList<Field> topFields;      // between that line and the title, from the section's header row
  QList<Field> headerFields;   // under the title, from the section's header row
  QList<Column> columns;
  // Non-empty: every row prints as a ruled card of labelled values, one card line per `line`,
  // instead of a line of the table.
  QList<Field> card;
  QStringList groupBy;         // rows with equal values of these fields print together
  QList<Field> groupHeader;    // at the start of every group, from the group's first row
  QString groupTotalCaption;   // non-empty: a subtotal row after every group
  bool captionsPerGroup = false;   // the column captions under every group header, not atop the page
  // A second level inside each group: rows with equal values of `subGroupBy` print under one row
  // of their first row's `subGroupFields` (one per column, empty for an empty cell), followed by a
  // row of `subGroupCaptions` when given. With `rowWhen` set, a row prints only where that field
  // holds a value (a sub-group without rows keeps its head).
  QStringList subGroupBy, subGroupFields, subGroupCaptions;
  QString rowWhen;
  QString totalCaption;        // non-empty: a total row at the end of every section
  QList<Field> footerFields;   // after the last line of every section
  // Non-empty: every row prints as a slip instead of a line of the table: the row's `slipHeading`
  // field in bold, these ruled rows of cells, then a dotted cutting line across the band.
  QList<CellRow> slip;
  QString slipHeading;
  bool pageFooter = true;      // print date on the left, "第n页，共m页" on the right
  bool pageFooterTime = false; // the print time follows the print date
  QString pageFooterDate;      // the print date's pattern ("yyyy年M月d日"); empty: the short date
  bool landscape = false;
};

// Rows with named fields (names compare case-insensitively, as the databases fold them).
struct Table {
  QStringList fields;
  QList<QVariantList> rows;
  int indexOf(const QString& field) const;
  QVariant value(int row, const QString& field) const;
};

// One header row with its lines: a document, or the whole of a list (header row empty).
struct Section {
  Table header;   // the first row, if any, is the header row
  Table lines;
};
using Data = QList<Section>;

// Formats a value with a number pattern; the shell installs the system's one number formatter.
using Formatter = std::function<QString(const QVariant& value, const QString& pattern)>;
void setFormatter(Formatter formatter);

// Called between pages while a long report renders: pages done and pages in all.
using Progress = std::function<void(int done, int total)>;

// While a report renders or its preview is open, events keep running (a long report paints its
// window between pages). Work that would unload the forms beneath it waits: whenIdle() runs the
// action at once when no report is running, else once the outermost report has returned.
bool running();
void whenIdle(std::function<void()> action);
// Marks a report as running for its lifetime (render() and show() hold one; so does a caller that
// shows a rendered report).
class Running {
public:
  Running();
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

// Renders the report. Long reports render in chunks, keep the window painted between chunks and
// report their progress. The document's page count is the printed page count.
std::unique_ptr<QTextDocument> render(const Layout& layout, const Data& data, const Progress& progress = {});

// Renders the report and shows it in the print preview, where it is printed or saved.
void show(const Layout& layout, const Data& data, const Progress& progress = {});

// Writes a rendered report as a PDF file (mode 0600, never through a link; an existing file is
// replaced); returns an empty string or the reason it failed.
QString savePdf(const QTextDocument& document, const QString& path);

// The font every report prints in: Chinese text needs a CJK font.
QString fontFamily();

}  // namespace report
