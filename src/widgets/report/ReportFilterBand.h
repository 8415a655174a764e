#pragma once
// The filters of a report window before its period: the lists, choices and text boxes, each after
// its caption, in filter order. The band fills the lists at load, reads a list again when an entry
// of the list it follows is picked, empties the boxes a Reset clears, and reads every box's text.
#include <QList>
#include <QObject>
#include <QVariantMap>

class QHBoxLayout;
class QWidget;
class ReportWindow;
struct ReportFilter;

class ReportFilterBand : public QObject {
public:
  // Adds the boxes to `row`; `filters` outlives the band (the window's definition).
  ReportFilterBand(ReportWindow& window, const QList<ReportFilter>& filters, QHBoxLayout* row);
  bool hasPeriod() const { return period_; }

  void fill();                  // the lists' entries, at load
  void reset();                 // the boxes a Reset empties
  QVariantMap values() const;   // every box's text by its filter's name

private:
  struct Box {
    const ReportFilter* filter;
    QWidget* widget;
  };
  void follow(const Box& list, const Box& leader);
  ReportWindow& window_;
  QList<Box> boxes_;
  bool period_ = false;
};
