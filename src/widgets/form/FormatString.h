#pragma once
// A list grid's format string: its sections, split by "|", give the column headings exactly as
// written (blanks and full-width spaces kept) after an alignment mark: "<" left, "^" centred,
// ">" right (left when none). Widths come in twips; a width of 0 hides the column, so it is
// neither seen nor exported.
#include <QList>
#include <QString>
#include <Qt>

class QTableView;
class QueryModel;

struct FormatColumn {
  QString caption;
  Qt::Alignment align;
};

QList<FormatColumn> readFormatString(const QString& format);
// Headings and alignment of the format's columns on the rows; later columns keep their names.
void applyFormatString(QueryModel* rows, const QString& format);
// Column widths in twips, by position; columns past the list keep theirs.
void applyColumnWidths(QTableView* grid, const QList<int>& twips);
