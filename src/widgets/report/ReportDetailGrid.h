#pragma once
// The lines behind the rows, in a grid of their own shown in place of the others (show()): every
// column of the statement but the lines' own numbering. While it is shown the window prints
// nothing and exports this grid.
#include <QString>

#include "widgets/report/ReportPart.h"

class QTableView;
class QueryModel;

class ReportDetailGrid : public ReportPart {
public:
  // `name`: the grid's objectName; `rowsFrom`: "<work table> order by ...".
  ReportDetailGrid(ReportWindow& window, const QString& name, QString rowsFrom);
  static ReportPartMaker part(const QString& name, const QString& rowsFrom);   // for a definition's parts

  void show();
  QTableView* shownGrid() const override;

private:
  QString rowsFrom_;
  QTableView* grid_;
  QueryModel* rows_;
};
