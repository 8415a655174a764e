#pragma once
// A strip over the grid while the rows build (Frame1): the bar Label17, with its share in per
// cent, in its track Label16.
#include "widgets/report/ReportPart.h"

class QLabel;
class QWidget;

class ReportProgressStrip : public ReportPart {
public:
  explicit ReportProgressStrip(ReportWindow& window);
  static ReportPartMaker part();   // for a definition's parts

  void buildStarts() override;
  void buildEnds() override;
  void progress(double share) override;   // moves the bar and draws it at once

private:
  QWidget* Frame1;
  QLabel *Label16, *Label17;
};
