/*
 * Adds a hover label to a host window that pops up a list of period shortcuts and writes the
 * chosen one into two date boxes. All mouse handling runs through one event filter, installed on
 * the label, on each shortcut and on the surfaces given to closeOn(). A chosen shortcut goes
 * through choose(), which gets its dates from periodFor() and then calls refresh_.
 */
#include "widgets/report/PeriodShortcutPanel.h"

#include "widgets/form/DateBox.h"
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "widgets/form/DialogKeys.h"

namespace {

struct ShortcutLabel {
  const char* name;
  const char* caption;
  PeriodShortcutPanel::Shortcut shortcut;
};

// Top to bottom, as the pop-up lists them.
const ShortcutLabel kLabels[] = {
    {"Label9", "\u3000今\u3000\u3000天", PeriodShortcutPanel::Today},
    {"Label10", "\u3000本 星 期", PeriodShortcutPanel::ThisWeek},
    {"Label7", "\u3000本 月 份", PeriodShortcutPanel::ThisMonth},
    {"Label11", "\u3000上 月 份", PeriodShortcutPanel::LastMonth},
    {"Label12", "\u3000本 季 度", PeriodShortcutPanel::ThisQuarter},
    {"Label13", "\u3000上 季 度", PeriodShortcutPanel::LastQuarter},
    {"Label8", "  本 年 份", PeriodShortcutPanel::ThisYear},
    {"Label14", "  上 年 份", PeriodShortcutPanel::LastYear},
};

// Integer division finds the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7, so 1 July.
QDate quarterStart(const QDate& d) { return QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1); }

}  // namespace

// Current periods end today, not at the end of the month, quarter or year. Past ones are counted
// from the first of a month, so month lengths and year changes need no special case: on 10
// February LastQuarter starts at 1 January, goes back to 1 October and ends on 31 December.
// ThisWeek goes back seven days from today, whatever the weekday.
Period PeriodShortcutPanel::periodFor(Shortcut s, const QDate& today) {
  const QDate monthStart(today.year(), today.month(), 1);
  switch (s) {
    case Today: return {today, today};
    case ThisWeek: return {today.addDays(-7), today};
    case ThisMonth: return {monthStart, today};
    case LastMonth: return {monthStart.addMonths(-1), monthStart.addDays(-1)};
    case ThisQuarter: return {quarterStart(today), today};
    case LastQuarter: return {quarterStart(today).addMonths(-3), quarterStart(today).addDays(-1)};
    case ThisYear: return {QDate(today.year(), 1, 1), today};
    case LastYear: return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)};
  }
  return {today, today};
}

PeriodShortcutPanel::PeriodShortcutPanel(QWidget* host, DateBox* from, DateBox* to, std::function<void()> refresh,
                                         bool clickOpens)
    : QObject(host), host_(host), from_(from), to_(to), refresh_(std::move(refresh)), clickOpens_(clickOpens) {
  label6_ = new QLabel(QStringLiteral("时段选择"), host);
  label6_->setObjectName(QStringLiteral("Label6"));
  label6_->setCursor(Qt::PointingHandCursor);
  label6_->setMouseTracking(true);
  label6_->installEventFilter(this);

  frame3_ = new QFrame(host);
  frame3_->setObjectName(QStringLiteral("Frame3"));
  frame3_->setFrameShape(QFrame::Box);
  frame3_->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(frame3_);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(0);
  for (const ShortcutLabel& l : kLabels) {
    auto* label = new QLabel(QString::fromUtf8(l.caption), frame3_);
    label->setObjectName(QLatin1String(l.name));
    label->setFixedHeight(16);   // 240 twips apart
    label->setCursor(Qt::PointingHandCursor);
    // Lets one filter serve all the shortcuts: eventFilter() reads this number back and casts it
    // to Shortcut.
    label->setProperty("shortcut", int(l.shortcut));
    label->installEventFilter(this);
    column->addWidget(label);
  }
  frame3_->adjustSize();
  frame3_->hide();
  dialogkeys::periodEnter(from, to, [this] {
    if (refresh_) refresh_();
  });
}

void PeriodShortcutPanel::closeOn(QWidget* surface) {
  // Without tracking, Qt sends mouse moves only while a button is held, and the pop-up would not
  // close on hovering.
  surface->setMouseTracking(true);
  surface->installEventFilter(this);
  closers_ << surface;
}

void PeriodShortcutPanel::open() {
  // The frame is a child of host_, so the spot below the label is converted to host_ coordinates,
  // afresh on each opening in case the label has moved.
  frame3_->move(label6_->mapTo(host_, QPoint(0, label6_->height())));
  frame3_->raise();
  frame3_->show();
}

// Both boxes hold the new period before refresh_ runs, so it can read them.
void PeriodShortcutPanel::choose(Shortcut s) {
  const Period p = periodFor(s, Clock::today());
  to_->setDate(p.to);
  from_->setDate(p.from);
  frame3_->hide();
  if (refresh_) refresh_();
}

bool PeriodShortcutPanel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == label6_) {
    // Enter and MouseMove open it on hovering alone; a click counts only with clickOpens_.
    if (t == QEvent::Enter || t == QEvent::MouseMove || (clickOpens_ && t == QEvent::MouseButtonRelease)) open();
  } else if (closers_.contains(qobject_cast<QWidget*>(watched))) {
    if (t == QEvent::MouseMove && frame3_->isVisible()) frame3_->hide();
  } else if (t == QEvent::MouseButtonRelease && watched->parent() == frame3_) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      choose(Shortcut(watched->property("shortcut").toInt()));
    // The release of any button on a shortcut is consumed here, though only the left one chooses.
    return true;
  }
  return QObject::eventFilter(watched, event);
}
