#pragma once
// An option few reports have, as a part of the report window: the part owns its widgets, its state
// and its behaviour, and the window knows it only by this small interface. A definition lists the
// parts its window is made with (ReportSpec::parts); the window makes them once its grid and its
// button rows stand.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QTableView;
class QueryModel;
class ReportWindow;
struct ReportColumn;
struct ReportInput;
struct ReportSpec;
namespace db {
class Connection;
}
namespace report {
struct Table;
}

class ReportPart : public QObject {
public:
  explicit ReportPart(ReportWindow& window);
  ReportWindow& window() const { return window_; }

  virtual void windowLoads() {}              // the window loads: its filters are filled, no row read yet
  virtual void buildStarts() {}              // a build of the window's rows begins
  virtual void buildEnds() {}                // it is over, whatever came of it
  virtual void progress(double /*share*/) {}   // the share of the build done, 0 to 1
  // Builds in place of the definition's build; false: the definition's build runs. Throws db::DbError.
  virtual bool build(const ReportInput& /*in*/) { return false; }

  // Reads the window's rows into `fresh` in its own way (as the grid scrolls); false: the window
  // reads them all at once. Throws db::DbError.
  virtual bool readRows(QueryModel& /*fresh*/, db::Connection& /*c*/, const QString& /*sql*/, const QVariantList& /*binds*/) {
    return false;
  }
  virtual void rowsShown(QueryModel& /*rows*/) {}   // the rows it read are on screen
  // Reads its own rows beside the window's, in the same transaction; `headingsOnly`: no rows.
  // Throws db::DbError. keepRead then says whether they replace those it shows, or are dropped.
  virtual void readBeside(db::Connection& /*c*/, bool /*headingsOnly*/) {}
  virtual void keepRead(bool /*kept*/) {}
  virtual void sizeColumns(double /*scale*/, bool /*roundHalfEven*/) {}   // as the window sizes its own

  // A grid of the part's shown in place of the rows: the window exports it, under exportTitle (empty:
  // the window's title), and prints by print(), which says whether it took the print.
  virtual QTableView* shownGrid() const { return nullptr; }
  virtual QString exportTitle() const { return {}; }
  virtual bool print(const report::Table& /*header*/) { return shownGrid() != nullptr; }
  // Shows a result of its own (an earlier one) in place of the rows: print and export stay on for
  // it, and the buttons on built rows are off (ReportWindow::enableResultButtons).
  virtual bool showsResult() const { return false; }

  // The fields it gives the window's texts ({name} in an export line), and their values.
  virtual QStringList fields() const { return {}; }
  virtual QString field(const QString& /*name*/) const { return {}; }
  bool names(const QString& text) const;   // the text has one of its fields
  virtual void fillInput(ReportInput& /*in*/) const {}   // gives the build what it holds (a period of its own)

protected:
  void showAlone(QTableView* grid);   // every other grid of the window hidden

private:
  ReportWindow& window_;
};

// A part as a definition lists it: how the window makes it, and what its report registers and is
// checked by beside the definition's own.
struct ReportPartMaker {
  std::function<ReportPart*(ReportWindow&)> make;
  std::function<QList<ReportColumn>()> columns = {};              // the further columns it shows
  std::function<void(const ReportSpec&)> registers = {};          // its print layouts and commands
  std::function<QStringList(const ReportSpec&)> problems = {};    // what is wrong with it; empty: sound
  // Made before the window's own controls, for a row above the filters (ReportWindow::placeAboveFilters):
  // its controls come first in the tab order and by name. Grids it places stand beside the rows.
  bool first = false;
};
