/*
 * Runs a stored factory when the window loads and keeps the resulting object for others to look up
 * through the window.
 */
#include "widgets/report/ReportCompanion.h"

#include "widgets/report/ReportWindow.h"

ReportCompanion::ReportCompanion(ReportWindow& window, Make make) : ReportPart(window), make_(std::move(make)) {}

ReportPartMaker ReportCompanion::part(Make make) {
  return {[make = std::move(make)](ReportWindow& w) { return new ReportCompanion(w, make); }};
}

QObject* ReportCompanion::of(const ReportWindow& window) {
  const auto* part = window.part<ReportCompanion>();
  // The QPointer turns null once the object is destroyed, so callers get nullptr, not a dangling
  // pointer.
  return part ? part->object_.data() : nullptr;
}

void ReportCompanion::windowLoads() { object_ = make_(window()); }
