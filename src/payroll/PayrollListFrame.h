#pragma once
// The frame of the payroll lists (piece-rate and time lines, other wages, the pay sheet): period
// pickers with the period shortcut panel, department and employee filters, refresh, the list grid
// with an empty grid over it when the last query found nothing, and a button row. The current
// line is the grid's selection. A list configures its caption, heading, progress text, queries,
// format string and column widths.
#include <QDate>
#include <QList>
#include <functional>

#include "payroll/PayrollNames.h"
#include "widgets/form/Form.h"

class QComboBox;
class DateBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QueryModel;
class PeriodShortcutPanel;
class RawHeadings;

class PayrollListFrame : public Form {
  Q_OBJECT
public:
  void Form_Load() override;

  virtual void Command4_Click();   // 刷 新
  virtual void Combo1_Click();     // a department chosen: its employees

  QDate from() const;
  QDate to() const;
  QString department() const;
  QString employee() const;
  const QueryModel& rows() const { return *rows_; }
  int currentRow() const;   // -1 for none
  PeriodShortcutPanel* periodPanel() const { return panel_; }
  // The departments as read at load, without "所有部门".
  const QStringList& departmentNames() const { return departments_; }

protected:
  PayrollListFrame(const QString& caption, const QString& title, const QString& progress);

  // The rows of the filters in view, and no row (with the columns) for the window's opening.
  virtual payroll::ListSql refreshQuery() const = 0;
  virtual payroll::ListSql emptyQuery() const = 0;

  // The list grid's format string and its widths in twips for the window's width in twips.
  void setGridFormat(const QString& format) { format_ = format; }
  void setColumnWidths(std::function<QList<int>(int widthTwips)> widths) { widths_ = std::move(widths); }
  // The query's columns (by name) that hold money whatever their headings say, as pay items do:
  // shown, printed and exported as amounts.
  void setMoneyColumns(const QStringList& columns) { money_ = columns; }
  // The rows come from the working database instead of the business database.
  void readFromWork() { fromWork_ = true; }
  // The empty grid takes the format string's headings instead of the table's own names.
  void formatEmptyGrid();

  QPushButton* addButton(const QString& name, const QString& caption, std::function<void()> handler);
  QLabel* addFooterLabel(const QString& name, const QString& text);
  void addCloseButton();   // 关闭 (Command3), apart at the right

  // Reads the rows; a failure says "读取失败：" with the reason and keeps the rows shown.
  bool runQuery(const payroll::ListSql& query);
  bool requery();   // the last query again
  // A line stored since the last query: shown last, and made the current line.
  void appendRow(const QVariantList& row);
  void replaceCurrent(const QVariantList& row);
  QVariant current(const QString& column) const;

  // Export under `title` with the filter lines; print `layout` over exactly the rows shown.
  void exportRows(const QString& title);
  void printRows(const QString& layoutName);

  void resizeEvent(QResizeEvent* event) override;

  DateBox *DTPicker1, *DTPicker2;
  QComboBox *Combo1, *Combo2;
  QPushButton* Command4;
  QTableView *MSHFlexGrid1, *MSHFlexGrid2;

private:
  bool loadLists();     // the pickers, the department and employee lists and the empty grid; false: told
  void showRows();      // the list grid, or the empty grid when there is no row
  void layoutPass();    // widths for the window's width
  QString progress_;
  bool fromWork_ = false;
  QStringList departments_;
  QString format_;
  QStringList money_;
  std::function<QList<int>(int)> widths_;
  payroll::ListSql last_;
  QueryModel* rows_;
  RawHeadings* raw_;
  PeriodShortcutPanel* panel_;
  QHBoxLayout* buttons_;
};
