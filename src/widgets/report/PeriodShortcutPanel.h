#pragma once
// The pop-up of eight named periods beside a form's two date pickers: "时段选择" opens it under
// itself; a shortcut writes both dates (today from Clock), hides it and runs the form's refresh
// once; moving the pointer over one of the surfaces the form names hides it again. Enter in either
// date picker refreshes by the dates shown too, and moves on from the first to the second.
#include <QDate>
#include <QObject>
#include <functional>

class DateBox;
class QFrame;
class QLabel;
class QWidget;

struct Period {
  QDate from, to;
};

class PeriodShortcutPanel : public QObject {
  Q_OBJECT
public:
  enum Shortcut { Today, ThisWeek, ThisMonth, LastMonth, ThisQuarter, LastQuarter, ThisYear, LastYear };

  // The panel's controls are made on `host`: the trigger `Label6` (placed by the host) and the
  // hidden pop-up `Frame3` with `Label9`, `Label10`, `Label7`, `Label11` to `Label13`, `Label8`,
  // `Label14`. `clickOpens`: a click on the trigger opens it too, not only pointing at it.
  PeriodShortcutPanel(QWidget* host, DateBox* from, DateBox* to, std::function<void()> refresh,
                      bool clickOpens = true);

  QLabel* trigger() const { return label6_; }
  QFrame* popup() const { return frame3_; }
  // Moving the pointer over `surface` (a grid's viewport, the bare form) hides the pop-up.
  void closeOn(QWidget* surface);
  // Whether a click on the trigger opens the pop-up too (pointing at it always does).
  void setClickOpens(bool on) { clickOpens_ = on; }

  void open();
  void choose(Shortcut s);   // as a click on its label

  static Period periodFor(Shortcut s, const QDate& today);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* host_;
  DateBox *from_, *to_;
  std::function<void()> refresh_;
  bool clickOpens_;
  QLabel* label6_;
  QFrame* frame3_;
  QList<QWidget*> closers_;
};
