#pragma once
// The earlier-closing view of a report window: a top row "以前月报表" with a date (DTPicker1), "显示"
// (Command4) and "隐藏" (Command6), the report date (Label4) or the date of the closing shown
// (Label3), and a second grid (MSHFlexGrid2) that shows that closing in place of the rows.
#include <QDate>
#include <QObject>

class QHBoxLayout;
class QDateEdit;
class QLabel;
class QTableView;
class QWidget;
class QueryModel;
struct ReportSpec;

class ReportClosingsView : public QObject {
  Q_OBJECT
public:
  // Makes the controls as children of `window`; the caller places topRow() and grid().
  ReportClosingsView(QWidget* window, const ReportSpec& def);
  QHBoxLayout* topRow() const { return row_; }
  QTableView* grid() const { return grid2_; }
  void setRowsGrid(QTableView* rows) { rowsGrid_ = rows; }

  void setReportDate(const QDate& date);    // today, when the window loads; fixed afterwards
  QDate reportDate() const { return reportDate_; }
  bool showing() const;                     // a closing is on screen
  QString shownDate() const;                // the closing's date when one is shown, else the report date
  QueryModel* rows() const { return rows_; }

  void Command4_Click();   // 显示: the latest closing on or before the picker's date
  void Command6_Click();   // 隐藏: back to the rows

signals:
  void showingChanged();   // a closing came on screen or went

private:
  void setShowing(bool on);
  const ReportSpec& def_;
  QWidget* window_;
  QHBoxLayout* row_;
  QDateEdit* DTPicker1;
  QLabel *Label3, *Label4;
  QTableView* grid2_;
  QTableView* rowsGrid_ = nullptr;
  QueryModel* rows_;
  QDate reportDate_;
  bool showing_ = false;
};
