#pragma once
// A report is a value, a ReportSpec: its filters, the work table its build fills, one column list
// that makes the grid, the printed line section and the export, its print groups and totals, and
// its drill-downs. One ReportWindow shows any of them. A report registers like a form:
//
//   LORVAN_REPORT(YFzanbo) { return ledgerreports::book(purchasing::payablesKind()); }
//
// and the build's register_<area>() adds the window under that name, its print layout and its
// command to the report data environment.
#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "platform/Report.h"
#include "widgets/report/ReportPart.h"
#include "widgets/form/Form.h"

class QComboBox;
class DateBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QModelIndex;
class QTableView;
class QVBoxLayout;
class PeriodShortcutPanel;
class ReportFilterBand;
class ReportWindow;
class QueryModel;
class ReportGridModel;
namespace db {
class Connection;
class Transaction;
}

// What a build is given: both databases, the period and every filter's value by name.
struct ReportInput {
  db::Connection& business;
  db::Connection& work;
  QDate from, to;
  QVariantMap values;
  QString text(const QString& name) const { return values.value(name).toString(); }
  std::function<void(double)> progress = {};   // the share of the build done, 0 to 1
};

// One column: stated once, read by the grid, the print and the export.
struct ReportColumn {
  QString field = {};        // the column of the rows
  QString heading = {};      // on screen and in the export
  int width = 1000;          // twips on screen; 0 hides it, and a hidden column is not exported; -1: as
                             // wide as its heading
  report::Align align = report::Align::Left;
  QString pattern = {};      // the number pattern on paper
  int print = 0;             // twips on paper; 0: not printed
  QString printHeading = {}; // empty: the heading without its padding
  int printOrder = 0;        // paper order, then list order
  bool signedAmount = false; // on screen a negative shows unsigned and red; print and export keep the sign
  bool total = false;        // summed in the print's group and total rows
  bool fixedWidth = false;   // keeps its width when the window is resized
  int printAlign = -1;       // a report::Align for paper only; -1: `align`
  QString screenPattern = {};   // the number pattern on screen; empty: its heading's
  bool numberText = false;   // a number its rows may hold as text ("12,067.43", a work table's text column)
  int colour = -1;           // the text's colour on screen as 0xRRGGBB; -1: the style's
  // A column that shows a number, whatever its rows hold: right-aligned in its screen pattern (else
  // its heading's, fmt::columnPattern) and exported as a number cell so. Codes and dates stay text.
  bool showsNumber() const { return numberText || signedAmount || total || !pattern.isEmpty() || !screenPattern.isEmpty(); }
};

// A filter of the report, handed to the build under `name`.
struct ReportFilter {
  enum class Kind {
    Period,   // DTPicker1/DTPicker2 with the period shortcut panel
    List,     // an editable list filled by `listSql` (partners, goods, warehouses)
    Choice,   // a fixed choice among `items`
    Key,      // a value handed over by a drill-down from another report; not shown
    Text,     // a text box, handed over as typed
  };
  Kind kind = Kind::Period;
  QString name = {};         // the value's name for the build (供应商)
  QString control = {};      // the control's objectName (Combo1)
  QString label = {}, labelName = {};   // the caption before it
  QString listSql = {};      // List: the first column of every row is an entry
  QStringList items = {};    // Choice
  bool blankFirst = true;    // List: an empty entry before the listed names, when there are any
  bool resets = false;       // emptied by a Reset button
  std::function<void(QComboBox&)> fill = {};   // List: fills it in place of listSql; throws db::DbError
  QString preset = {};       // List: the text it shows after loading
};

// A row leads to a document or to another report.
struct ReportDrill {
  enum class Kind { Document, Report };
  Kind kind = Kind::Document;
  QString dateField, numberField;   // Document: a row without a date opens nothing
  QString report;                   // Report: the target, shown for the same period
  QStringList keys;                 // Report: the row's fields handed over, the first one must not be
                                    // blank; "客户=分组" hands the field 分组 over as 客户
  QString rowGuard;                 // Report: a row whose this field is empty is a total row and leads nowhere
  bool clickedRow = false;          // the row last clicked, not the current one
  bool frontIfOpen = false;         // an open target only comes to the front, as it is
  bool onDoubleClick = true;
  int dateInNumber = -1;            // Document: >= 0, the date is the number's ten characters from here
                                    // (its "yyyy/mm/dd"), and an empty dateField only marks a row without one
};

// A control of the button row.
struct ReportButton {
  // Nothing: no action of the window's (a part may give it one).
  enum class Does { Print, Export, Drill, Close, Label, Nothing, Run, Reset };
  QString name = {}, caption = {};
  Does does = Does::Nothing;
  int drill = 0;   // Drill: its index in ReportSpec::drills
  std::function<void(ReportWindow&)> run = {};   // Run: the report's own action
  bool onBuiltRows = false;   // acts on the rows a build showed: off until then, and while a part
                              // shows a result of its own (ReportPart::showsResult)
};

// Thrown by a build that finds nothing to show: the message is told and the rows shown stay.
struct ReportNotice {
  QString text, title;
};

struct ReportPrint {
  QString layout;             // the layout's name in the report data environment
  QString caption, title;     // the preview's caption and the printed title
  QList<report::Field> topFields, groupHeader;
  // Under the title, from what the window holds when it prints: the field "period" is the period of
  // the rows shown ("日期从：2024/05/01 到 2024/05/31"); printed from elsewhere, they stay empty.
  QList<report::Field> headerFields;
  QStringList groupBy;
  QString groupTotalCaption, totalCaption;
  bool pageFooterTime = false;
  QString command;            // the data environment's command it prints, added by the report's area; empty: the rows
};

struct ReportSpec {
  QString form;                      // the registered name (YFzanbo); the menu table and the navigation
                                     // panel open the report by it and check its module there
  QString caption;                   // the window's caption
  QString title, titleName, shadowName;   // the title over the window; no shadow name: a plain title

  QList<ReportFilter> filters;
  QString infoName, infoLine;        // a line above the filters: "{name}" stands for a filter's value
  bool panelClickOpens = true, panelClosesOnWindow = false, panelClosesOnGrid = false;

  QString workTable;                 // the table the build fills (empty: the rows come from the business database)
  std::function<void(const ReportInput&)> build;   // refills the work table; throws db::DbError
  QString progress;                  // the status text while it builds
  QString rowsFrom;                  // "<table> [where ...] order by ..." of the rows shown
  // Values of rowsFrom's "?", taken when the rows are read, for the window's period (outside a window,
  // printed from elsewhere, invalid dates).
  std::function<QVariantList(const QDate& from, const QDate& to)> binds;
  bool firstRowCurrent = false;      // after showing, the first row is current, else the last
  QString failure = QStringLiteral("汇总失败：");   // what a failed build or read is told as
  QString failureTitle;              // empty: the caption

  QList<ReportColumn> columns;
  int widthBase = 0;                 // > 0: screen widths are shares of a window this many twips wide
  QList<ReportDrill> drills;
  QList<ReportButton> buttons;       // in their order; the close button stands apart at the right
  ReportPrint print;
  QString exportTitle;               // empty: the title
  QStringList exportLines;           // header lines 1.. of the export: "{info}" the info line, "{period}" the
                                     // period of the rows shown
  int widthTwips = 11000, heightTwips = 6800;
  // Options few reports have, each a part the window is made with (a marks column, an editable
  // cell, a progress strip, a detail grid, further views, paged rows, a companion, earlier
  // closings): ReportPart.h.
  QList<ReportPartMaker> parts;

  // Frame settings of the sales, goods and purchase reports.
  int leftTwips = -1, topTwips = -1;  // where the window stands in the work area; -1: cascaded
  QString titleFamily;               // the title's font (隶书); empty: the window's
  int titlePoints = 16;
  bool widthsOfOuter = false;        // widths are W ÷ widthBase × width of the outer width W, halves to even
  int currentColumn = 0;             // the current cell's column after a build
  int selectionBack = -1, selectionText = -1, headerBack = -1;   // grid colours as 0xRRGGBB; -1: the style's
  // A drill-down that rebuilds its source report first: the refresh writes this window's period into
  // that report (loading it again when it was closed) and runs both builds in one transaction of the
  // working database, the source's first.
  QString rebuildsFirst;

  QString queryCaption;              // the refresh button's caption; empty: "刷 新"
  bool buildOnLoad = true;           // false: the grids stay empty until the first query
  bool printsTable = false;          // the print reads its command anew (the work table as the last build left
                                     // it, or print.command), not the rows shown
};

class ReportWindow : public Form {
  Q_OBJECT
public:
  explicit ReportWindow(ReportSpec def);
  const ReportSpec& definition() const { return def_; }

  void Form_Load() override;
  void Command4_Click();                 // builds and shows the rows for the filters (status::run)
  void MSHFlexGrid1_Click(int row);      // chooses the row a drill-down from the clicked row takes
  // Shows the report for the keys a drill-down hands over and the period, and builds it.
  void showFor(const QVariantMap& keys, const QDate& from, const QDate& to);
  void drill(int index);
  void printRows();                      // exactly the rows shown, in their order
  void exportRows();

  // A value the build receives beside the filters' texts (a choice made in another window).
  void setValue(const QString& name, const QVariant& value) { values_.insert(name, value); }
  void reread() { showRows(nullptr); }          // the rows again, after the report's own action changed them
  void emptyRows() { showRows(nullptr, true); }  // the headings over empty grids
  // Reads and shows the rows of another "<table> where ... order by ..." and its binds in place of
  // rowsFrom's: a search, or a statement made at load. Rereads keep it. A failure keeps the rows and
  // the statement shown and tells `failure`, or when it is empty the report's failure with the reason.
  bool showFrom(const QString& rowsFrom, const QVariantList& binds, const ReportNotice& failure = {});
  void setRowsFrom(const QString& rowsFrom, const QVariantList& binds);   // for the next read
  // The part of this kind the window was made with; nullptr: none.
  template <class Part>
  Part* part() const {
    for (ReportPart* p : parts_)
      if (auto* found = dynamic_cast<Part*>(p)) return found;
    return nullptr;
  }

  QDate from() const;
  QDate to() const;
  void setPeriod(const QDate& from, const QDate& to);
  // The period of the rows shown (of the last build that succeeded); invalid before the first.
  QDate builtFrom() const { return builtFrom_; }
  QDate builtTo() const { return builtTo_; }
  // The outer width or height of the window in twips: pixels × 15.
  int outerWidthTwips() const;
  int outerHeightTwips() const;
  QTableView* grid() const { return grid_; }
  QueryModel* rowsModel() const { return rows_; }   // the rows shown, as read
  int columnOf(const QString& field) const;   // the column of the rows showing field; -1: none
  void placeAboveFilters(QLayout* row);  // a part's row, between the title and the filters
  void placeAboveRows(QWidget* band);    // a part's widget, between the filters and the grid
  void placeBesideRows(QWidget* grid);   // a part's grid, in the grid's place when shown
  void addAfterQuery(const ReportButton& b);   // a part's button, after the refresh button
  void setFilterBox(const QString& control, QWidget* box);   // a part's box in place of a filter's
  // Print and export act on rows a build or read has shown, or on a part's result shown; buttons on
  // built rows on those rows alone. A part calls it when its result comes or goes.
  void enableResultButtons();
  QString failureTitle() const;          // the title a failure is told under
  PeriodShortcutPanel* periodPanel() const { return panel_; }
  QString chosenKey() const;             // the first key of the row chosen for a drill-down
  QString key(const QString& name) const;   // a handed-over key, trimmed
  QVariant cell(int row, const QString& field) const;   // signed, as the rows hold it
  int rowCount() const;
  int currentRow() const;
  QTableView* gridOf(int view) const;    // the grid of a further view (ReportViews); 0 or none: grid()

  // Opens a saved document by its number prefix, date and number (the frame's own OpenDocument).
  using DocumentOpener = std::function<QWidget*(const QString& prefix, const QDate& date, const QString& number)>;
  void setDocumentOpener(DocumentOpener opener) { opener_ = std::move(opener); }

  // The registry of reports: the build's register_<area>() adds each, as a form of its name.
  // `name`: the name it registers under (LORVAN_REPORT's), which must be its form's. A definition
  // whose columns read fields its table lacks fails here in a debug build.
  static void add(ReportSpec (*make)(), const char* name = nullptr);
  static QStringList registered();
  // What is wrong with a definition: its form against the name it registers under, column fields
  // its table lacks, and (with `drills`) drill-downs into reports not registered. Empty: sound.
  static QStringList problems(const ReportSpec& def, const QString& registeredAs = {}, bool drills = true);
  static QStringList problems();         // of every registered report
  static ReportSpec definitionOf(const QString& form);
  // The print layout made from a column list and print settings.
  static report::Layout layoutOf(const ReportSpec& def);
  static report::Layout layoutOf(const ReportPrint& print, const QList<ReportColumn>& columns);
  // The route every window opens documents by, until a window is given its own.
  static void setDocumentRoute(DocumentOpener opener);
  static DocumentOpener documentRoute();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  ReportInput input() const;
  bool rebuild();                     // false: failed and told
  QVariantMap filterValues() const;   // every shown filter's text by its name, and the values set
  QString rowsSql() const;
  // Commits tx once the rows are read, before they are shown; headingsOnly: no rows.
  bool showRows(db::Transaction* tx, bool headingsOnly = false, const ReportNotice* failure = nullptr);
  ReportPart* partShown() const;      // the part whose grid is shown in place of the rows; nullptr: none
  void applyColumns();
  void addButton(QHBoxLayout* row, const ReportButton& b);
  QString expand(QString text) const;
  QVariantMap keysOf(const ReportDrill& d, int row) const;

  ReportSpec def_;
  QVBoxLayout* main_;
  DateBox *DTPicker1, *DTPicker2;
  PeriodShortcutPanel* panel_;
  bool period_ = false;              // the report has a period filter
  QLabel* info_ = nullptr;
  ReportFilterBand* band_;
  QHBoxLayout* filterRow_;
  QDate builtFrom_, builtTo_;
  bool shownRows_ = false;           // rows of a build or read are shown, not only the headings
  QList<QWidget*> resultButtons_;    // print and export
  QList<QWidget*> builtRowsButtons_;
  QTableView* grid_ = nullptr;
  QList<QWidget*> besideRows_;       // grids of parts made first, placed once the rows' stands
  QueryModel* rows_;
  ReportGridModel* shown_;
  QVariantMap keys_;                 // handed over by a drill-down
  QVariantMap chosen_;               // the keys of the row last clicked
  QVariantMap values_;               // setValue's
  DocumentOpener opener_;
  QList<ReportPart*> parts_;
  bool ownFrom_ = false;             // showFrom's statement in place of rowsFrom
  QString from_;
  QVariantList fromBinds_;
};

#define LORVAN_REPORT(Name)                                          \
  static ReportSpec lorvan_report_##Name();                          \
  void lorvan_register_report_##Name() { ReportWindow::add(lorvan_report_##Name, #Name); } \
  static ReportSpec lorvan_report_##Name()
