#pragma once
// The frame the three tool lists share: one read-only grid over a query, a row of buttons under
// it, column widths in twips (0 hides a column), the current row and the export.
#include <QList>
#include <QVariant>

#include "widgets/form/Form.h"

class QHBoxLayout;
class QPushButton;
class QTableView;
class QueryModel;

namespace tools {
struct Query;
}

class ToolList : public Form {
  Q_OBJECT
protected:
  ToolList(const QString& caption, const QList<int>& widthsTwips);

  // A button of the row under the grid; `last` puts it at the right end.
  QPushButton* addButton(const char* name, const QString& caption, bool last = false);
  // Shows the query's rows. A failure shows `failure` (the reason added when `withReason`) and
  // leaves the grid as it was; returns whether the rows are shown.
  bool showQuery(const tools::Query& q, const QString& failure, const QString& title, bool withReason = false);
  // The same query again, after a change.
  bool requery();
  // The row the user is on: the first row while none was clicked, -1 when the list is empty.
  int currentRow() const;
  QString text(int row, const QString& column) const;   // trimmed
  bool hasRows() const;
  void exportAs(const QString& title);

  QTableView* grid_;
  QueryModel* model_;

private:
  void applyWidths();
  QList<int> widths_;
  QHBoxLayout* buttons_;
};
