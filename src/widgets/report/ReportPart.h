#pragma once
// An option few reports have, as a part of the report window: the part owns its widgets, its state
// and its behaviour, and the window knows it only by this small interface. A definition lists the
// parts its window is made with (ReportSpec::parts); the window makes them once its grid stands.
#include <QObject>
#include <functional>

class QTableView;
class ReportWindow;

class ReportPart : public QObject {
public:
  explicit ReportPart(ReportWindow& window);
  ReportWindow& window() const { return window_; }

  virtual void buildStarts() {}              // a build of the window's rows begins
  virtual void buildEnds() {}                // it is over, whatever came of it
  virtual void progress(double /*share*/) {}   // the share of the build done, 0 to 1
  // A grid of the part's shown in place of the rows: the window then prints nothing and exports it.
  virtual QTableView* shownGrid() const { return nullptr; }

private:
  ReportWindow& window_;
};

using ReportPartMaker = std::function<ReportPart*(ReportWindow&)>;
