#pragma once
// The report's own state and actions beside its window (what other windows call it back by): made
// as the window loads, once its filters are filled and before the first read, and owned by the
// window. It may point the rows at another statement.
#include <QPointer>

#include "widgets/report/ReportPart.h"

class ReportCompanion : public ReportPart {
public:
  using Make = std::function<QObject*(ReportWindow&)>;
  ReportCompanion(ReportWindow& window, Make make);
  static ReportPartMaker part(Make make);   // for a definition's parts
  // The companion of the window; nullptr before the window loads, or for a window without one.
  static QObject* of(const ReportWindow& window);

  void windowLoads() override;

private:
  Make make_;
  QPointer<QObject> object_;
};
