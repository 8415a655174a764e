#pragma once
// Closings saved earlier, shown by date in place of the rows: a top row "以前月报表" with a date
// (DTPicker1), "显示" (Command4) and "隐藏" (Command6), the report date (Label4) or the date of the
// closing shown (Label3), and a second grid (MSHFlexGrid2) for the closing. The report then has a
// report date, today when it opens, handed to the build as its period and to the export lines as
// {date}.
#include <QDate>
#include <QStringList>

#include "widgets/report/ReportPart.h"

class DateBox;
class QLabel;

struct ReportClosings {
  QString table = {};         // the closings in the business database, dated by 结存日期
  QStringList hidden = {};   // their fields the grid does not show
  QString dateCaption = {};  // a caption before the dates (Label6)
};

class ReportClosingsView : public ReportPart {
public:
  ReportClosingsView(ReportWindow& window, ReportClosings closings);
  static ReportPartMaker part(const ReportClosings& closings);   // for a definition's parts

  QDate reportDate() const { return reportDate_; }   // today, when the window loaded
  void Command4_Click();   // 显示: the latest closing on or before the picker's date
  void Command6_Click();   // 隐藏: back to the rows

  void windowLoads() override;
  void fillInput(ReportInput& in) const override;
  bool showsResult() const override { return showing_; }
  QTableView* shownGrid() const override;
  bool print(const report::Table& header) override;
  QStringList fields() const override { return {QStringLiteral("date")}; }
  QString field(const QString& name) const override;

private:
  void setShowing(bool on);
  ReportClosings closings_;
  DateBox* DTPicker1;
  QLabel *Label3, *Label4;
  QTableView* grid2_;
  QueryModel* rows_;
  QDate reportDate_;
  bool showing_ = false;
};
