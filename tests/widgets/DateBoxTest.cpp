// The date box, typed into by real keys as a person types: a date typed the way the box shows it
// lands as typed, separators included, wherever the focus came from; a date that cannot be brings
// back the one held before.
#include <QtTest>

#include <QLineEdit>
#include <QVBoxLayout>

#include "widgets/form/DateBox.h"

namespace {

const QDate kHeld(2026, 12, 12);

QWidget* focus() { return QApplication::focusWidget(); }

void keys(const QString& typed) {
  for (const QChar c : typed) {
    if (c == QLatin1Char('<'))   // "<" stands for Backspace
      QTest::keyClick(focus(), Qt::Key_Backspace);
    else
      QTest::keyClick(focus(), c.toLatin1());
  }
}

// A box between two text boxes in an active window.
struct Window {
  QWidget window;
  QLineEdit* before = new QLineEdit(&window);
  DateBox* box;
  QLineEdit* after;
  Window(bool dashes, QDate held) {
    auto* layout = new QVBoxLayout(&window);
    box = new DateBox(&window, QStringLiteral("DTPicker1"), dashes ? DateBox::Style::Dashes : DateBox::Style::Slashes);
    after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(box);
    layout->addWidget(after);
    box->setDate(held);
    window.show();
    window.activateWindow();
  }
  // The focus arrives by Tab, or by Shift+Tab from the box after it.
  bool tabIn(bool backwards) {
    if (!QTest::qWaitForWindowActive(&window)) return false;
    (backwards ? static_cast<QWidget*>(after) : before)->setFocus();
    QTest::keyClick(focus(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    return box->hasFocus();
  }
};

}  // namespace

class DateBoxTest : public QObject {
  Q_OBJECT
private slots:
  void landsAsTyped_data() {
    QTest::addColumn<bool>("dashes");
    QTest::addColumn<bool>("backwards");   // the focus arrives by Shift+Tab, in the day
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("landed");
    QTest::addColumn<QDate>("held");
    auto row = [](const char* name, bool dashes, bool backwards, const char* typed, QDate landed, QDate held = kHeld) {
      QTest::newRow(name) << dashes << backwards << QString::fromLatin1(typed) << landed << held;
    };
    row("separated", false, false, "2026/11/05", QDate(2026, 11, 5));
    row("one-digit month and day", false, false, "2026/1/5", QDate(2026, 1, 5));
    row("digits alone", false, false, "20261231", QDate(2026, 12, 31));
    row("the box shows -", true, false, "2026-11-05", QDate(2026, 11, 5));
    row("- box, one-digit parts", true, false, "2026-1-5", QDate(2026, 1, 5));
    row("- box, digits alone", true, false, "20261105", QDate(2026, 11, 5));
    row("a year alone keeps the rest", false, false, "2027", QDate(2027, 12, 12));
    row("a kept day past the month's end", false, false, "2027/2", QDate(2027, 2, 28), QDate(2026, 12, 31));
    row("corrected by Backspace", false, false, "2026/11/06<5", QDate(2026, 11, 5));
    row("a 13th month is not taken", false, false, "2026/13/5", QDate(2026, 1, 5));
    row("a day that cannot be", false, false, "2026/2/30", kHeld);
    row("half a year", false, false, "202", kHeld);
    row("in the day: the day", false, true, "5", QDate(2026, 12, 5));
    row("in the day: a whole date", false, true, "2026/11/05", QDate(2026, 11, 5));
    row("in the day: digits alone", false, true, "20260105", QDate(2026, 1, 5));
  }
  void landsAsTyped() {
    QFETCH(bool, dashes);
    QFETCH(bool, backwards);
    QFETCH(QString, typed);
    QFETCH(QDate, landed);
    QFETCH(QDate, held);
    Window w(dashes, held);
    QVERIFY(w.tabIn(backwards));
    keys(typed);
    QTest::keyClick(focus(), Qt::Key_Tab);
    QCOMPARE(w.box->date(), landed);
    QCOMPARE(w.box->text(), landed.toString(dashes ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy/MM/dd")));
    QCOMPARE(focus(), w.after);   // Tab after typing leaves the box
  }

  // A whole date counts the moment it is typed (a button that takes no focus reads it), shows as
  // typed until the box is left, and Enter keeps it.
  void aWholeDateCountsAtOnce() {
    Window w(false, kHeld);
    QSignalSpy changed(w.box, &QDateEdit::dateChanged);
    QVERIFY(w.tabIn(false));
    keys(QStringLiteral("2026/1/5"));
    QCOMPARE(w.box->date(), QDate(2026, 1, 5));
    QCOMPARE(w.box->text(), QStringLiteral("2026/1/5"));
    QCOMPARE(changed.count(), 1);
    QTest::keyClick(focus(), Qt::Key_Return);
    QCOMPARE(w.box->date(), QDate(2026, 1, 5));
    QCOMPARE(w.box->text(), QStringLiteral("2026/01/05"));
  }

  // A form that answers a typed date by moving the focus on (a message, another box) ends the
  // typing with the date held.
  void aFormMovingTheFocusOnEndsTheTyping() {
    Window w(false, kHeld);
    QObject::connect(w.box, &QDateEdit::dateChanged, w.after, [&w] { w.after->setFocus(); });
    QVERIFY(w.tabIn(false));
    keys(QStringLiteral("2026/1/5"));
    QCOMPARE(focus(), w.after);
    QCOMPARE(w.box->date(), QDate(2026, 1, 5));
    QCOMPARE(w.box->text(), QStringLiteral("2026/01/05"));
  }
};

QTEST_MAIN(DateBoxTest)
#include "DateBoxTest.moc"
