/*
 * Drives the about box and the three desktop-opening helpers, and checks the labels and the exact
 * URLs requested. Each test's own ScriptedDriver collects those URLs in its opened list.
 */
#include <QtTest>

#include <QFileInfo>
#include <QLabel>

#include "widgets/form/Forms.h"
#include "shell/Help.h"
#include "support/ScriptedDriver.h"
#include "support/Widgets.h"

// Registers only the about box, as the build does for every form.
void lorvan_register_form_AllGY();

class AboutBoxTest : public QObject {
  Q_OBJECT
private slots:
  // Qt Test runs this once before the tests, so the form is registered by the time Forms::show
  // looks it up by name.
  void initTestCase() { lorvan_register_form_AllGY(); }

  void showsTheMakerAndOpensTheSite() {
    testing::ScriptedDriver driver;
    QWidget* box = Forms::show(QStringLiteral("AllGY"));
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("关于"));
    QCOMPARE(testing::control<QLabel>(box, "Label2(0)")->text(), QStringLiteral("版本：岱屿　网络版"));
    QCOMPARE(testing::control<QLabel>(box, "Label2(1)")->text(), QStringLiteral("2002年8月20日"));
    QCOMPARE(testing::control<QLabel>(box, "Label4")->text(), maker::company());
    QCOMPARE(testing::control<QLabel>(box, "Label6")->text(), QStringLiteral("E-mail：") + maker::email());
    // No telephone number is set, so its line is not shown.
    QVERIFY(testing::control<QLabel>(box, "Label5")->isHidden());

    auto* link = testing::control<QLabel>(box, "Label3");
    QVERIFY(!link->isHidden());
    // Emitting the signal directly tests what the link is connected to, without needing a mouse
    // position inside the label's rich text.
    emit link->linkActivated(maker::site());
    QCOMPARE(driver.opened, QList<QUrl>{QUrl(maker::site())});
    QVERIFY(Forms::find(QStringLiteral("AllGY")));   // stays open after the link

    testing::click(box, "Command1");
    QVERIFY(!Forms::find(QStringLiteral("AllGY")));
  }

  void helpMailAndSiteOpenOnTheDesktop() {
    testing::ScriptedDriver driver;
    openHelp();
    openMail();
    openMakerSite();
    // QCOMPARE leaves the test on a mismatch, so the at(0) to at(2) calls below never index past a
    // short list.
    QCOMPARE(driver.opened.size(), 3);
    const QUrl help = driver.opened.at(0);
    QVERIFY(help.isLocalFile());
    QCOMPARE(QFileInfo(help.toLocalFile()).fileName(), QStringLiteral("help.html"));
    // QFileInfo::size() is 0 for a missing file too, so this one check covers both a missing and
    // an empty help page.
    QVERIFY(QFileInfo(help.toLocalFile()).size() > 0);   // shipped beside the program
    QCOMPARE(driver.opened.at(1), QUrl(QStringLiteral("mailto:") + maker::email()));
    QCOMPARE(driver.opened.at(2), QUrl(maker::site()));
  }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
