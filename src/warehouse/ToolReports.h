#pragma once
// What the three tool lists share: the frame of a list read live from the business database, its
// columns, the row a button works on, a cell's text, and buttons that run the list's own handlers
// (its companion beside the window, which the tools dialog calls back).
#include "widgets/report/ReportCompanion.h"
#include "widgets/report/ReportWindow.h"

namespace tools {

// A list with no period: read at load, exported under `exportTitle`, closed by `close`. Its companion
// class is named as the list, so `form` is Forms::nameOf<Companion>() and others reach it by that type.
ReportSpec listFrame(const QString& form, const QString& caption, const QString& exportTitle, const QString& close);
// Columns by field and width in twips (0 hides one); headed by the field, or its name after " as ".
QList<ReportColumn> columns(const QList<QPair<QString, int>>& fields);
// The eleven columns of the loans (gongumx) and of the journal (GgMX_M), which differ in the fourth,
// the moment, and the last; the key column hidden.
QList<ReportColumn> loanColumns(const QString& moment, const QString& last, int lastWidth);
// The row the user is on: the first row while none was clicked, -1 when the list is empty.
int currentRow(const ReportWindow& list);
// A cell trimmed; a quantity as typed, never in exponent notation.
QString text(const ReportWindow& list, int row, const QString& field);
// What a failed search tells.
ReportNotice searchFailed();

// A button running a handler of the list's companion.
template <class Companion>
ReportButton runs(const QString& name, const QString& caption, void (Companion::*handler)()) {
  return {.name = name, .caption = caption, .does = ReportButton::Does::Run, .run = [handler](ReportWindow& w) {
            if (auto* c = qobject_cast<Companion*>(ReportCompanion::of(w))) (c->*handler)();
          }};
}

}  // namespace tools
