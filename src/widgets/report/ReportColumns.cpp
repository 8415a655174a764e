/*
 * Builds and adjusts the column list of a report definition. headed makes the list from fields and
 * a grid format, of and each change columns found by field name, and printed then lays out the
 * paper by marking columns of the same list. The list's order stays the screen order; the paper's
 * order is kept in printOrder.
 */
#include "widgets/report/ReportColumns.h"

#include "widgets/form/FormUtils.h"

namespace reportcolumns {

QList<ReportColumn> headed(const QString& format, const QList<Shown>& shown) {
  // Splitting an empty text would give one empty section, and that would blank the first column's
  // heading.
  const QStringList sections = format.isEmpty() ? QStringList() : format.split(QLatin1Char('|'));
  QList<ReportColumn> out;
  for (const Shown& s : shown) {
    ReportColumn c{.field = s.field, .heading = s.heading.isEmpty() ? s.field : s.heading, .width = s.width};
    // out.size() is the position of the column being made, so the second column takes the second
    // section. A section replaces the heading given in `shown`, even when its own text is empty.
    if (out.size() < sections.size()) {
      const GridHeading h = gridHeading(sections.at(out.size()));
      c.heading = h.text;
      c.align = h.align.testFlag(Qt::AlignRight)     ? report::Align::Right
                : h.align.testFlag(Qt::AlignHCenter) ? report::Align::Center
                                                     : report::Align::Left;
    }
    out << c;
  }
  return out;
}

QList<ReportColumn> named(const QList<Shown>& shown) { return headed(QString(), shown); }

ReportColumn& of(QList<ReportColumn>& columns, const QString& field) {
  for (ReportColumn& c : columns)
    if (c.field == field) return c;
  Q_ASSERT_X(false, "reportcolumns::of", qPrintable(QStringLiteral("no column ") + field));
  static ReportColumn none;
  // Where the assertion is compiled out, the caller gets a blank column that belongs to no list,
  // wiped on each miss so that an earlier caller's changes do not show.
  none = ReportColumn{};
  return none;
}

void each(QList<ReportColumn>& columns, const QStringList& fields, const std::function<void(ReportColumn&)>& change) {
  for (const QString& field : fields) change(of(columns, field));
}

void printed(QList<ReportColumn>& columns, const QList<Paper>& paper, PaperHeadings headings) {
  // Marks columns already used: with a field listed twice in `paper`, the first entry takes its
  // first column and the second entry the next one.
  QList<bool> taken(columns.size(), false);
  for (ReportColumn& c : columns) c.print = 0;
  for (int i = 0; i < paper.size(); ++i) {
    const Paper& p = paper.at(i);
    // The first column of the field that no earlier entry took.
    ReportColumn* column = nullptr;
    for (int j = 0; j < columns.size() && !column; ++j)
      if (!taken.at(j) && columns.at(j).field == p.field) {
        taken[j] = true;
        column = &columns[j];
      }
    Q_ASSERT_X(column, "reportcolumns::printed", qPrintable(QStringLiteral("no column to print as ") + p.field));
    if (!column) continue;
    column->print = p.twips;
    // The position in `paper`, not in `columns`: an entry listed third gets 2.
    column->printOrder = i;
    // With an empty heading and PaperHeadings::Screen, printHeading keeps the value it had.
    if (!p.heading.isEmpty()) column->printHeading = p.heading;
    else if (headings == PaperHeadings::Fields) column->printHeading = p.field;
  }
}

}  // namespace reportcolumns
