// The button row of every registered report, as the window opens: its captions and buttons side by
// side, none lying over another, each caption whole and set apart from the button after it by more
// than a character's width.
#include <QtTest>

#include <QLabel>
#include <QPushButton>

#include "support/FormTest.h"
#include "support/Reports.h"

class ReportButtonRowTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void nothingLiesOverTheCaption_data() {
    QTest::addColumn<QString>("form");
    for (const QString& name : ReportWindow::registered())
      if (!ReportWindow::definitionOf(name).buttons.isEmpty()) QTest::newRow(qPrintable(name)) << name;
  }
  void nothingLiesOverTheCaption() {
    QFETCH(QString, form);
    ReportWindow* w = testing::report(form);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QList<QWidget*> row;
    for (const ReportButton& b : w->definition().buttons)
      if (QWidget* c = w->findChild<QWidget*>(b.name); c && c->isVisible()) row << c;
    QVERIFY(!row.isEmpty());
    for (qsizetype i = 0; i < row.size(); ++i) {
      const QRect at = row[i]->geometry();
      QVERIFY2(w->rect().contains(at), qPrintable(row[i]->objectName()));
      for (qsizetype j = 0; j < row.size(); ++j)
        if (j != i && row[j]->geometry().intersects(at))
          QFAIL(qPrintable(row[j]->objectName() + " lies over " + row[i]->objectName()));
      auto* caption = qobject_cast<QLabel*>(row[i]);
      if (!caption) continue;
      const QFontMetrics fm = caption->fontMetrics();
      QVERIFY2(caption->contentsRect().width() >= fm.horizontalAdvance(caption->text()), qPrintable(caption->text() + " is cut"));
      // The nearest control on its right, in the same row.
      for (QWidget* other : row) {
        const QRect o = other->geometry();
        if (other == caption || o.left() < at.right() || o.bottom() < at.top() || o.top() > at.bottom()) continue;
        const int gap = o.left() - (at.left() + caption->contentsRect().left() + fm.horizontalAdvance(caption->text()));
        QVERIFY2(gap > fm.horizontalAdvance(QStringLiteral("汉")),
                 qPrintable(QStringLiteral("%1 ends %2 px before %3").arg(caption->text()).arg(gap).arg(other->objectName())));
      }
    }
  }
};

QTEST_MAIN(ReportButtonRowTest)
#include "ReportButtonRowTest.moc"
