#pragma once
// Further views of the same rows in the same place (a summary beside the detail): each its own grid,
// statement, columns, print and export title, shown by its button. The window's rows are the first
// view, shown again by a button of their own; a view's button is off while that view is shown.
// Print and export take the view shown.
#include "widgets/report/ReportWindow.h"

struct ReportView {
  QString button;                    // the button of the window's button row that shows it
  QString grid;                      // the grid's objectName
  QString select;                    // the whole statement of its rows, on the database of the report's rows
  QList<ReportColumn> columns;
  ReportPrint print;
  QString exportTitle;
};

class ReportViews : public ReportPart {
public:
  // `rowsButton`: the button that shows the window's own rows again.
  ReportViews(ReportWindow& window, const QString& rowsButton, const QList<ReportView>& views);
  static ReportPartMaker part(const QString& rowsButton, const QList<ReportView>& views);   // for a definition's parts

  void show(int view);               // 0: the window's rows
  QTableView* grid(int view) const;  // 0, or none of the views: the window's

  void readBeside(db::Connection& c, bool headingsOnly) override;
  void keepRead(bool kept) override;
  void sizeColumns(double scale, bool roundHalfEven) override;
  QTableView* shownGrid() const override;
  QString exportTitle() const override;
  bool print(const report::Table& header) override;

private:
  struct Shown {
    ReportView view;
    QTableView* grid;
    QueryModel* rows;
    QueryModel* fresh = nullptr;     // read, not yet shown
  };
  QList<Shown> views_;
  QStringList buttons_;              // by view, the first the rows'
  int shown_ = 0;
};
