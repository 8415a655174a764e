// The period shortcut panel: the eight periods over fixed todays, the pop-up opening under its
// trigger and closing over the surfaces its host names, and one rebuild per choice.
#include <QtTest>

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "widgets/form/DateBox.h"
#include "widgets/report/PeriodShortcutPanel.h"

namespace {
// The pointer moving over a widget.
void moveOver(QWidget* w) {
  // The event goes straight to the widget and is handled before sendEvent returns, so a check may
  // follow at once. No button is held, which makes it a plain hover and not a drag.
  QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
}  // namespace

class PeriodShortcutPanelTest : public QObject {
  Q_OBJECT
private slots:
  // Runs after each data row too, even one that failed and returned early, so a row's fixed today
  // is not left for the next.
  void cleanup() { Clock::setFixed({}); }

  // Each row gives today, the object name of the label to click and the two dates expected. A
  // current period ends today, a last one on its own final day.
  void shortcuts_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    const QDate jan3(2025, 1, 3), mar15(2024, 3, 15), jun30(2024, 6, 30), dec31(2024, 12, 31), may1(2024, 5, 1);
    QTest::newRow("today") << mar15 << "Label9" << mar15 << mar15;
    // The week is today less seven days and does not start on a set weekday: 3 January 2025 and 27
    // December 2024 are both Fridays, eight days counting both ends.
    QTest::newRow("this week over a new year") << jan3 << "Label10" << QDate(2024, 12, 27) << jan3;
    QTest::newRow("this month on its first") << may1 << "Label7" << may1 << may1;
    QTest::newRow("last month in January") << jan3 << "Label11" << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("last month: leap February") << mar15 << "Label11" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    // February has no 31st, so the day of today must not carry over into the month before.
    QTest::newRow("last month: February") << QDate(2025, 3, 31) << "Label11" << QDate(2025, 2, 1) << QDate(2025, 2, 28);
    QTest::newRow("this quarter in March") << mar15 << "Label12" << QDate(2024, 1, 1) << mar15;
    QTest::newRow("this quarter at its end") << jun30 << "Label12" << QDate(2024, 4, 1) << jun30;
    QTest::newRow("this quarter in December") << dec31 << "Label12" << QDate(2024, 10, 1) << dec31;
    QTest::newRow("last quarter in January") << jan3 << "Label13" << QDate(2024, 10, 1) << QDate(2024, 12, 31);
    // Three months back from 30 June is 30 March, a day short of the quarter's end on the 31st.
    QTest::newRow("last quarter at a quarter end") << jun30 << "Label13" << QDate(2024, 1, 1) << QDate(2024, 3, 31);
    QTest::newRow("last quarter in August") << QDate(2024, 8, 20) << "Label13" << QDate(2024, 4, 1) << QDate(2024, 6, 30);
    QTest::newRow("last quarter in December") << dec31 << "Label13" << QDate(2024, 7, 1) << QDate(2024, 9, 30);
    QTest::newRow("this year") << dec31 << "Label8" << QDate(2024, 1, 1) << dec31;
    QTest::newRow("last year") << mar15 << "Label14" << QDate(2023, 1, 1) << QDate(2023, 12, 31);
  }
  void shortcuts() {
    QFETCH(QDate, today);
    QFETCH(QString, label);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    // The last minute of the day still has to count as that day.
    Clock::setFixed(QDateTime(today, QTime(23, 59)));
    QWidget host;
    auto* a = new DateBox(&host, QStringLiteral("DTPicker1"));
    auto* b = new DateBox(&host, QStringLiteral("DTPicker2"));
    // No row expects this date, so a box the panel leaves unwritten fails the comparison.
    a->setDate(QDate(2000, 1, 1));
    b->setDate(QDate(2000, 1, 1));
    int rebuilds = 0;
    QDate seenFrom, seenTo;
    PeriodShortcutPanel panel(&host, a, b, [&] {
      ++rebuilds;
      seenFrom = a->date();
      seenTo = b->date();
    });
    host.show();
    panel.open();
    QVERIFY(panel.popup()->isVisible());
    QTest::mouseClick(host.findChild<QLabel*>(label), Qt::LeftButton);
    // Two dates are written but only one rebuild may come of it.
    QCOMPARE(rebuilds, 1);
    QCOMPARE(seenFrom, from);   // the rebuild sees both dates already written
    QCOMPARE(seenTo, to);
    QVERIFY(!panel.popup()->isVisible());
  }

  void popupOpensUnderItsTriggerAndClosesOverTheHostsSurfaces() {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* a = new DateBox(&host, QStringLiteral("DTPicker1"));
    auto* b = new DateBox(&host, QStringLiteral("DTPicker2"));
    auto* grid = new QLabel(QStringLiteral("grid"), &host);
    auto* other = new QLabel(QStringLiteral("other"), &host);
    int rebuilds = 0;
    PeriodShortcutPanel panel(&host, a, b, [&] { ++rebuilds; });
    // Only the grid is named; the other label stays unnamed to show that the pointer may cross it
    // without closing the pop-up.
    panel.closeOn(grid);
    layout->addWidget(panel.trigger());
    layout->addWidget(grid);
    layout->addWidget(other);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(panel.trigger()->text(), "时段选择");
    QVERIFY(!panel.popup()->isVisible());
    const QStringList captions{"\u3000今\u3000\u3000天", "\u3000本 星 期", "\u3000本 月 份", "\u3000上 月 份",
                               "\u3000本 季 度", "\u3000上 季 度", "  本 年 份", "  上 年 份"};
    QStringList shown;
    for (QLabel* l : panel.popup()->findChildren<QLabel*>()) shown << l->text();
    // The lists are compared whole, so the order, the padding spaces and the absence of a further
    // label are checked too.
    QCOMPARE(shown, captions);

    moveOver(panel.trigger());
    QVERIFY(panel.popup()->isVisible());
    // QRect's bottom is its last row of pixels, hence the one added: a trigger at y 10 and 20 high
    // has its bottom at 29, and the pop-up starts at 30.
    QCOMPARE(panel.popup()->pos(), panel.trigger()->geometry().bottomLeft() + QPoint(0, 1));
    moveOver(other);
    QVERIFY(panel.popup()->isVisible());
    moveOver(grid);
    QVERIFY(!panel.popup()->isVisible());
    QTest::mouseClick(panel.trigger(), Qt::LeftButton);
    QVERIFY(panel.popup()->isVisible());
    // Opening and closing without a choice must not rebuild.
    QCOMPARE(rebuilds, 0);
  }
};

QTEST_MAIN(PeriodShortcutPanelTest)
#include "PeriodShortcutPanelTest.moc"
