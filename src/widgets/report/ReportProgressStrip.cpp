/*
 * Draws build progress as a coloured label growing inside a fixed-size track. The frame is hidden
 * except between buildStarts and buildEnds, and progress turns a share into the bar's width and
 * its text.
 */
#include "widgets/report/ReportProgressStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "widgets/form/FormUtils.h"
#include "widgets/report/ReportWindow.h"

ReportProgressStrip::ReportProgressStrip(ReportWindow& window) : ReportPart(window) {
  Frame1 = new QWidget(&window);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Label16 = new QLabel(Frame1);
  Label16->setObjectName(QStringLiteral("Label16"));
  Label16->setFixedSize(px(4455), px(375));
  Label16->setFrameShape(QFrame::Panel);
  // The bar is a child of the track, so its position counts from the track's corner and it is
  // clipped there.
  Label17 = new QLabel(QStringLiteral("1%"), Label16);
  Label17->setObjectName(QStringLiteral("Label17"));
  Label17->setAlignment(Qt::AlignCenter);
  Label17->setStyleSheet(QStringLiteral("background: #3060c0; color: white;"));
  Label17->setGeometry(0, 0, 1, px(375));
  auto* strip = new QHBoxLayout(Frame1);
  strip->addStretch();
  strip->addWidget(Label16);
  strip->addStretch();
  Frame1->hide();
  window.placeAboveRows(Frame1);
}

ReportPartMaker ReportProgressStrip::part() {
  return {[](ReportWindow& w) { return new ReportProgressStrip(w); }};
}

void ReportProgressStrip::buildStarts() {
  // Resets before showing, so the bar of the previous build does not appear first.
  progress(0);
  Frame1->show();
}

void ReportProgressStrip::buildEnds() { Frame1->hide(); }

void ReportProgressStrip::progress(double share) {
  share = std::clamp(share, 0.0, 1.0);
  // The bar keeps at least one pixel. On a track 297 pixels wide, a share of 0.5 gives 148.5,
  // rounded to 149.
  Label17->setFixedWidth(std::max(1, int(std::lround(share * Label16->width()))));
  // Under the default rounding mode halves go to the even number: 0.125 gives 12.5 and shows 12%.
  Label17->setText(QString::number(int(std::nearbyint(share * 100))) + QLatin1Char('%'));
  // repaint draws at once, without waiting for the event loop, which a running build may be
  // holding up.
  Frame1->repaint();
}
