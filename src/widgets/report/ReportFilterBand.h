#pragma once
// The filters of a report window before its period: the lists, choices and text boxes, each after
// its caption, in filter order. The band fills the lists at load, empties the boxes a Reset clears,
// and reads every box's text.
#include <QList>
#include <QObject>
#include <QVariantMap>

#include "widgets/report/ReportPart.h"

class QHBoxLayout;
class QWidget;
class ReportWindow;
struct ReportButton;
struct ReportFilter;

class ReportFilterBand : public QObject {
public:
  // Adds the boxes to `row`; `filters` outlives the band (the window's definition).
  ReportFilterBand(ReportWindow& window, const QList<ReportFilter>& filters, QHBoxLayout* row);
  bool hasPeriod() const { return period_; }

  void fill();                  // the lists' entries, at load
  void reset();                 // the boxes a Reset empties
  QVariantMap values() const;   // every box's text by its filter's name
  void replace(const QString& control, QWidget* box);   // a box of its own in place of the band's

private:
  struct Box {
    const ReportFilter* filter;
    QWidget* widget;
  };
  ReportWindow& window_;
  QHBoxLayout* row_;
  QList<Box> boxes_;
  bool period_ = false;
};

// A list of the band read again whenever an entry of the list it follows is picked, not before: its
// statement takes the picked text (the staff of the department picked).
class ReportFollowingList : public ReportPart {
public:
  // `list`, `leader`: their controls' names.
  ReportFollowingList(ReportWindow& window, const QString& list, const QString& leader, const QString& sql);
  static ReportPartMaker part(const QString& list, const QString& leader, const QString& sql);   // for a definition's parts
};

// Buttons of the filter band, after the refresh button (a 重填 that empties the filters).
class ReportFilterButtons : public ReportPart {
public:
  ReportFilterButtons(ReportWindow& window, const QList<ReportButton>& buttons);
  static ReportPartMaker part(const QList<ReportButton>& buttons);   // for a definition's parts
};
