#pragma once
// A report's columns, made and changed by field name: never by position, so moving one column
// cannot change another's width, heading or place on paper.
//
//   s.columns = reportcolumns::headed("<类型|<单号|>金额", {{"类型", 700}, {"单号", 1400}, {"金额", 850}});
//   reportcolumns::of(s.columns, "金额").numberText = true;
//   reportcolumns::printed(s.columns, {{"单号", 1770}, {"类型", 945}, {"金额", 1125, "销售金额"}});
#include <functional>

#include "widgets/report/ReportWindow.h"

namespace reportcolumns {

// A column's field, its width on screen in twips (0 hides it, -1: as wide as its heading) and its
// heading (empty: the field's name).
struct Shown {
  QString field;
  int width = 1000;
  QString heading = {};
};

// The columns headed and aligned by a grid format ("<供应商|>期初结存"), one section per column in
// order; a column past the format is headed as `shown` says.
QList<ReportColumn> headed(const QString& format, const QList<Shown>& shown);
// The columns headed as `shown` says, left-aligned.
QList<ReportColumn> named(const QList<Shown>& shown);

// The column of `field`. Naming a field the list lacks is a fault of the report's definition: it
// stops a debug build.
ReportColumn& of(QList<ReportColumn>& columns, const QString& field);
// Applies `change` to the column of each field.
void each(QList<ReportColumn>& columns, const QStringList& fields, const std::function<void(ReportColumn&)>& change);

// A printed column: its field, width on paper in twips and heading there (empty: as `printed` says).
struct Paper {
  QString field;
  int twips;
  QString heading = {};
};
enum class PaperHeadings {
  Screen,   // the screen's heading without its padding
  Fields,   // the field's name
};
// The paper: these columns in this order, every other column not printed. A field named twice
// prints its next column of that name the second time (a paper-only twin of a shown column).
void printed(QList<ReportColumn>& columns, const QList<Paper>& paper, PaperHeadings headings = PaperHeadings::Screen);

}  // namespace reportcolumns
