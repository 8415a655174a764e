#pragma once
// The frame every report form configures: a title, the period pickers `DTPicker1`/`DTPicker2`
// with the period shortcut panel, the refresh button `Command4`, the read-only grid
// `MSHFlexGrid1` over the form's work table, and a button row. The grid shows negative amounts
// without their "-" and in red, while its model keeps the signed number, so exports and prints
// carry the sign. A build that fails says so and leaves the grid as it was.
#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>

#include "widgets/Form.h"

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class PeriodShortcutPanel;
class QueryModel;
class ReportGridModel;
namespace db {
class Connection;
}

class ReportForm : public Form {
  Q_OBJECT
public:
  // Rebuilds the result for the period in the pickers (the refresh button and every shortcut).
  virtual void Command4_Click() = 0;

  QDate from() const;
  QDate to() const;
  PeriodShortcutPanel* periodPanel() const { return panel_; }
  QTableView* grid() const { return grid_; }

  // Opens a saved document by its number prefix, date and number (the frame's own OpenDocument).
  using DocumentOpener = std::function<QWidget*(const QString& prefix, const QDate& date, const QString& number)>;
  void setDocumentOpener(DocumentOpener opener) { opener_ = std::move(opener); }

protected:
  explicit ReportForm(const QString& caption, const QString& refreshCaption = QStringLiteral("刷 新"));

  // The title drawn twice, the second a pixel right of and below the first (a shadowed title).
  void addTitle(const QString& name, const QString& shadowName, const QString& text);
  // A line of its own above the pickers (the partner line of a detail).
  QLabel* addInfoLine(const QString& name);
  // Controls before the pickers (a partner filter).
  QHBoxLayout* filterRow() const { return filters_; }
  // A button of the bottom row; "关闭" (Command3) stands apart at the right.
  QPushButton* addButton(const QString& name, const QString& caption, std::function<void()> handler);
  QLabel* addFooterLabel(const QString& name, const QString& text);
  void addCloseButton();

  // Grid headings and alignment as one format string: sections split by "|", each led by its
  // alignment "<", "^" or ">".
  void setGridFormat(const QString& format);
  // Column widths in twips for the form's width in twips; 0 hides a column. Applied on every
  // resize and after every build.
  void setColumnWidths(std::function<QList<int>(int widthTwips)> widths);
  // Columns whose negative values show unsigned in red.
  void setAmountColumns(const QList<int>& columns);

  // Sets the pickers to the first of this month and today.
  void setThisMonth();
  // Runs a build; a failure shows "汇总失败：" with the reason and returns false, leaving the grid
  // as it was. `progress`: the status text during the build, "完成" after it.
  bool runBuild(const std::function<void()>& build, const QString& progress = {});
  // Shows every row of the query (the form's work table) and applies the column layout; the
  // current row is the last one.
  bool showRows(db::Connection& connection, const QString& sql, const QVariantList& binds = {});
  // A list with no period: the pickers, the shortcut panel and the refresh button are hidden, and
  // the refresh button gives up its name to the form's own Command4.
  void withoutPeriod();

  // The grid's value (signed, as stored) of a row by column name.
  QVariant cell(int row, const QString& column) const;
  int rowCount() const;
  int currentRow() const;

  // Export with header lines 1 to 12 as given (missing ones empty) and the grid as it shows.
  void exportGrid(const QString& title, const QStringList& headerLines = {});
  void printLayout(const QString& layoutName);
  // Prints exactly the rows the grid holds, in their order.
  void printShownRows(const QString& layoutName);
  // The posting of the current row opens its document: date in `dateColumn`, number in
  // `numberColumn`; a row without a date does nothing.
  void openDocumentOfCurrentRow(const QString& dateColumn, const QString& numberColumn);
  // "日期从：" from " 到 " to, as the export's third header line.
  QString periodLine() const;

  void resizeEvent(QResizeEvent* event) override;
  void applyColumns();
  void present(QueryModel* rows) const;   // headings, alignment and numbers of the format

  QDateEdit *DTPicker1, *DTPicker2;
  QPushButton* Command4;
  QTableView* grid_;
  QueryModel* rows_;
  ReportGridModel* shown_;

private:
  PeriodShortcutPanel* panel_;
  QHBoxLayout *titles_, *filters_, *buttons_;
  class QVBoxLayout* main_;
  QStringList headings_;
  QList<Qt::Alignment> aligns_;
  std::function<QList<int>(int)> widths_;
  DocumentOpener opener_;
  bool closeAdded_ = false;
};
