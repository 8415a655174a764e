#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTableWidget>

#include "core/Protocols.h"
#include "widgets/form/Form.h"
#include "widgets/form/Forms.h"
#include "shell/MenuTable.h"
#include "shell/daohan.h"
#include "support/ScriptedDriver.h"
#include "support/Widgets.h"
#include "support/TestDatabases.h"

namespace {

// Keyed by form name and emptied by init(), so the counts belong to the current test or data row.
QHash<QString, int> loads;   // how often each stand-in form was created
// Not emptied by init(), so the lists grow over the whole run. The payroll test compares them
// exactly and relies on no earlier test having handed JJgz or JJgx a kind.
QHash<QString, QList<PayKind>> kinds;   // the kinds of work each stand-in was handed

// A stand-in for any form a tile opens, with the controls some tiles give the focus to.
class StandIn : public Form, public PayrollKindList {
public:
  // Appends, so the list also shows the order in which the kinds arrived, across successive
  // instances of the same form.
  void openKind(PayKind kind) override { kinds[objectName()] << kind; }
  explicit StandIn(const QString& name) {
    setObjectName(name);
    auto* text3 = new QLineEdit(this);
    text3->setObjectName(QStringLiteral("Text3"));
    auto* grid = new QTableWidget(this);
    grid->setObjectName(QStringLiteral("MSHFlexGrid1"));
    ++loads[name];
  }
};

// The factory runs long after this call has returned, so it keeps its own copy of the name rather
// than the reference.
void registerStandIn(const QString& name) {
  Forms::registerForm(name, [name] { return static_cast<QWidget*>(new StandIn(name)); });
}

// Four names are put in by hand, then the forms of the menu table are added, each name once even
// when several menu items open the same form.
QStringList everyTileForm() {
  QStringList forms{QStringLiteral("Khbaojia"), QStringLiteral("Gysbaojia"), QStringLiteral("Gsxxzx"),
                    QStringLiteral("JJgxEdit")};
  for (const MenuItem& m : menuItems())
    if (m.opensForm() && !forms.contains(m.form)) forms << m.form;
  return forms;
}

}  // namespace

class NavigationPanelTest : public QObject {
  Q_OBJECT
  QMainWindow* main_ = nullptr;
  testing::ScriptedDriver driver_;

  // Shows the panel as well as returning it. Since c(), click() and the hover by name go through
  // here, a test that wants to see the panel hidden must use Forms::find instead. The cast holds
  // because the registered factory creates a daohan.
  daohan* panel() { return static_cast<daohan*>(Forms::show(QStringLiteral("daohan"))); }
  QWidget* c(const QString& name) { return testing::control(panel(), name); }
  // Reads the Active colour group by name, so the result does not change with whether the test
  // window has the focus.
  QColor colourOf(const QString& name) {
    return testing::control<QLabel>(panel(), name)->palette().color(QPalette::Active, QPalette::WindowText);
  }
  void click(const QString& name) { QTest::mouseClick(c(name), Qt::LeftButton, {}, QPoint(5, 5)); }
  // A mouse move over a control, delivered as the window system would (a disabled control passes it on).
  void hover(QWidget* w, QPoint at = QPoint(3, 3)) {
    // No button is held, so this is a hover and not a drag. sendEvent returns after the event has
    // been handled, and the colours can be read straight away.
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  void hover(const QString& name) { hover(c(name)); }
  // Switches the page without a mouse event, to set the scene for tests that are about something
  // else.
  void page(int index) { panel()->Label3_Click(index); }

private slots:
  // The panel is the one form registered here; the first test depends on the others still being
  // absent.
  void initTestCase() {
    testing::grantEveryModule();
    Forms::registerForm(QStringLiteral("daohan"), [] { return static_cast<QWidget*>(new daohan); });
    main_ = new QMainWindow;
    auto* area = new QMdiArea(main_);
    main_->setCentralWidget(area);
    buildMenuBar(main_->menuBar(), [](const QString&) {});
    Forms::setMainWindow(main_, area);
    main_->resize(1000, 700);
    // isVisible() is true only while all parents are shown too, so the visibility checks need the
    // main window on screen.
    main_->show();
  }
  void cleanupTestCase() {
    Forms::unloadAll();
    Forms::setMainWindow(nullptr, nullptr);
    delete main_;
  }
  // Runs before every test function and every data row, so the registrations are repeated for all
  // but the first test.
  void init() {
    // the first test starts with none of the forms the tiles open
    if (QLatin1String(QTest::currentTestFunction()) != QLatin1String("tilesFollowTheRegisteredForms"))
      for (const QString& f : everyTileForm()) registerStandIn(f);
    loads.clear();
    driver_.messages.clear();
    driver_.opened.clear();
  }
  // Closing the panel as well makes the next test start on the first page with the first analysis
  // group open.
  void cleanup() { Forms::unloadAll(); }

  // Every tile names a form of the menu table (or one of the panel's own two analyses): until those
  // forms exist every tile is off, with them registered every tile works.
  void tilesFollowTheRegisteredForms() {
    // A tile is recognised by its pointing-hand cursor. The page selectors Label3(n) and the links
    // Label4 and Label5 share that cursor but depend on no form, so they are left out. The search
    // is repeated on each call because closing the panel destroys its labels.
    auto tiles = [this] {
      QList<QLabel*> out;
      for (QLabel* l : panel()->findChildren<QLabel*>())
        if (l->cursor().shape() == Qt::PointingHandCursor && !l->objectName().startsWith(QLatin1String("Label3(")) &&
            l->objectName() != QLatin1String("Label4") && l->objectName() != QLatin1String("Label5"))
          out << l;
      return out;
    };
    // heads of the analysis groups open no form and are always on
    const QStringList heads{"Image27(15)", "Image27(13)", "Image15(2)", "Image14(5)"};
    // Checks both directions: the four heads must be on and every other tile off.
    for (QLabel* l : tiles()) QVERIFY2(l->isEnabled() == heads.contains(l->objectName()), qPrintable(l->objectName()));
    // The old panel is closed before the forms are registered, so the second check looks at one
    // built with them in place.
    Forms::unloadAll();
    for (const QString& f : everyTileForm()) registerStandIn(f);
    for (QLabel* l : tiles()) QVERIFY2(l->isEnabled(), qPrintable(l->objectName()));
  }

  void firstViewIsThePurchasingPage() {
    daohan* p = panel();
    QCOMPARE(p->currentPage(), 1);
    QCOMPARE(p->pictureFile(), QStringLiteral("1.png"));
    QVERIFY(c("jh")->isVisible());
    // Named where windows are named; open, it has no title bar to show the name.
    QCOMPARE(p->windowTitle(), QStringLiteral("业务导航"));
    // The panel's parent is its sub-window in the MDI area, and that is where the frameless flag
    // sits.
    QVERIFY(p->parentWidget()->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(p->size(), QSize(639, 456));
  }

  // The index picks both the page and its picture, so 5 goes with 5.png. Pages share the Frame4
  // shortcuts in different combinations, production has Frame6 in place of Frame4(0), and the
  // analysis page shows none.
  void pagesShowTheirFrameAndShortcuts_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("shortcuts");
    QTest::newRow("purchasing") << 1 << "jh" << "Label1(7)"
                                << QStringList{"Frame4(0)", "Frame4(5)", "Frame4(1)", "Frame4(4)", "Frame4(2)"};
    QTest::newRow("sales") << 5 << "XS" << "Label1(8)"
                           << QStringList{"Frame4(0)", "Frame4(3)", "Frame4(1)", "Frame4(6)", "Frame4(2)"};
    QTest::newRow("warehouse") << 14 << "CK" << "Label1(9)"
                               << QStringList{"Frame4(0)", "Frame4(5)", "Frame4(1)", "Frame4(6)", "Frame4(2)"};
    QTest::newRow("production") << 21 << "SC" << "Label1(10)"
                                << QStringList{"Frame6", "Frame4(5)", "Frame4(1)", "Frame4(6)", "Frame4(2)"};
    QTest::newRow("payroll") << 31 << "Frame8" << "Label1(11)"
                             << QStringList{"Frame4(10)", "Frame4(7)", "Frame4(8)", "Frame4(9)", "Frame4(11)"};
    QTest::newRow("analysis") << 19 << "Frame10" << "Label1(12)" << QStringList{};
  }
  void pagesShowTheirFrameAndShortcuts() {
    QFETCH(int, index);
    QFETCH(QString, frame);
    QFETCH(QString, selected);
    QFETCH(QStringList, shortcuts);
    // Starts from a different page, so the click has to change something: 19 before page 1, and
    // page 1 before all others.
    page(index == 1 ? 19 : 1);
    click(QStringLiteral("Label3(%1)").arg(index));
    QCOMPARE(panel()->pictureFile(), QStringLiteral("%1.png").arg(index));
    // Every frame, shortcut and page marker that a page could leave behind, 25 names in all.
    // Comparing the full set of visible ones also catches a leftover from the previous page; for
    // sales exactly seven may show: XS, Label1(8) and five shortcuts.
    QStringList all{"jh", "XS", "CK", "SC", "Frame8", "Frame10", "Frame6"};
    for (int i = 0; i <= 11; ++i) all << QStringLiteral("Frame4(%1)").arg(i);
    for (int i = 7; i <= 12; ++i) all << QStringLiteral("Label1(%1)").arg(i);
    QStringList shown;
    for (const QString& n : all)
      if (c(n)->isVisible()) shown << n;
    QStringList expected = shortcuts;
    expected << frame << selected;
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(shown, expected);
  }

  void tilesOpenTheirForms_data() {
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("group");   // analysis group head to open first
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("focus");
    QTest::newRow("purchase order") << 1 << "" << "Cg(3)" << "CgDinDan" << "";
    QTest::newRow("purchase return") << 1 << "" << "Cg(1)" << "tuihuo" << "";
    QTest::newRow("sales invoice, customer box") << 5 << "" << "XSk(3)" << "XSkaidan" << "Text3";
    QTest::newRow("cash sale, customer box") << 5 << "" << "XSk(2)" << "XKXS" << "Text3";
    QTest::newRow("sales receipt, customer box") << 5 << "" << "XSk(0)" << "XSsoukuan" << "Text3";
    QTest::newRow("stock per warehouse, grid") << 5 << "" << "Image8" << "FCkuchun" << "MSHFlexGrid1";
    // Two tiles on different pages lead to the same form, here and in the shortage and progress
    // rows that reach a form from the analysis page.
    QTest::newRow("requisition from warehouse") << 14 << "" << "Image2" << "linliao" << "";
    QTest::newRow("requisition from production") << 21 << "" << "Image22" << "linliao" << "";
    QTest::newRow("shortage list") << 21 << "" << "Image21" << "SCQHdan" << "";
    QTest::newRow("shortage from analysis") << 19 << "Image15(2)" << "Image27(25)" << "SCQHdan" << "";
    QTest::newRow("progress from analysis") << 19 << "Image15(2)" << "Image27(27)" << "SCJd" << "";
    QTest::newRow("pay sheet") << 31 << "" << "Image27(8)" << "JGzGL" << "";
    QTest::newRow("customer price analysis") << 19 << "Image14(5)" << "Image27(26)" << "Khbaojia" << "";
    QTest::newRow("material quota") << 21 << "" << "Image18" << "YLde" << "";
  }
  void tilesOpenTheirForms() {
    QFETCH(int, pageIndex);
    QFETCH(QString, group);
    QFETCH(QString, tile);
    QFETCH(QString, form);
    QFETCH(QString, focus);
    page(pageIndex);
    // Analysis tiles sit in groups that may be closed, and the head has to be clicked before the
    // tile can be.
    if (!group.isEmpty()) click(group);
    click(tile);
    QWidget* w = Forms::find(form);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // focusWidget() gives the child that last took the focus within this form, so the check holds
    // even if the test window is not the active one.
    if (!focus.isEmpty()) QCOMPARE(w->focusWidget(), testing::control(w, focus));
    // A single click must create the form once, not load it and then load it again to set the
    // focus.
    QCOMPARE(loads.value(form), 1);
  }

  void payrollTilesReopenTheListInTheirMode() {
    page(31);
    click(QStringLiteral("Image27(3)"));
    QCOMPARE(kinds.value(QStringLiteral("JJgz")), QList<PayKind>{PayKind::Piece});
    QCOMPARE(Forms::find(QStringLiteral("JJgz"))->windowTitle(), QStringLiteral("计件工种"));
    // The same form serves both modes, so the second tile must hand over the new kind and change
    // the title.
    click(QStringLiteral("Image27(10)"));
    QCOMPARE(kinds.value(QStringLiteral("JJgz")), (QList<PayKind>{PayKind::Piece, PayKind::Time}));
    QCOMPARE(Forms::find(QStringLiteral("JJgz"))->windowTitle(), QStringLiteral("计时工种"));
    click(QStringLiteral("Image27(10)"));   // the same mode again still reloads
    // Three clicks, three creations: an open list is closed and built again each time.
    QCOMPARE(loads.value(QStringLiteral("JJgz")), 3);

    // Left open on purpose: the tile for the JJgx list has to close this form too.
    Forms::show(QStringLiteral("JJgxEdit"));
    click(QStringLiteral("Image27(12)"));
    QCOMPARE(kinds.value(QStringLiteral("JJgx")), QList<PayKind>{PayKind::Time});
    QCOMPARE(Forms::find(QStringLiteral("JJgx"))->windowTitle(), QStringLiteral("计时工序"));
    QVERIFY(!Forms::find(QStringLiteral("JJgxEdit")));
  }

  void deniedTileNeitherOpensNorColours() {
    page(1);
    // Switches off a single tile. A disabled control passes the mouse move on to its parent, so
    // the caption beside it must keep its normal colour.
    panel()->setControlAllowed(QStringLiteral("Cg(0)"), false);
    hover(QStringLiteral("Cg(0)"));
    click(QStringLiteral("Cg(0)"));
    QVERIFY(!Forms::find(QStringLiteral("shouhuo")));
    QCOMPARE(colourOf(QStringLiteral("Label20(0)")), panel()->palette().color(QPalette::ButtonText));
    // the other tiles of the page work as usual
    hover(QStringLiteral("Cg(3)"));
    QCOMPARE(colourOf(QStringLiteral("Label20(3)")), QColor(192, 0, 0));
    // Moving onto the page's frame is what puts the caption back to its normal colour.
    hover(QStringLiteral("jh"));
    QCOMPARE(colourOf(QStringLiteral("Label20(3)")), panel()->palette().color(QPalette::ButtonText));
    click(QStringLiteral("Cg(3)"));
    QVERIFY(Forms::find(QStringLiteral("CgDinDan")));
  }

  // The control under the mouse and the label that changes colour are often different: hovering
  // Image25 colours Label23(6). An empty reset means that the mouse leaves for the panel's own
  // background.
  void hoverColours_data() {
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("reset");
    QTest::newRow("sales hot spot colours itself") << 5 << "XSk(1)" << "XSk(1)" << QColor(192, 0, 0) << "XS";
    QTest::newRow("production in red") << 21 << "Image25" << "Label23(6)" << QColor(255, 0, 0) << "SC";
    QTest::newRow("warehouse caption") << 14 << "Image4" << "Label11" << QColor(192, 0, 0) << "CK";
    QTest::newRow("shortcut caption") << 1 << "Image12" << "Label17" << QColor(192, 0, 0) << "Frame4(2)";
    QTest::newRow("link") << 1 << "Label5" << "Label5" << QColor(255, 0, 0) << "";
  }
  void hoverColours() {
    QFETCH(int, pageIndex);
    QFETCH(QString, tile);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(QString, reset);
    page(pageIndex);
    // The resting colour is read rather than assumed, since a link need not start in the same
    // colour as a caption.
    const QColor before = colourOf(caption);
    hover(tile);
    QCOMPARE(colourOf(caption), colour);
    if (reset.isEmpty())
      hover(panel(), QPoint(400, 20));   // the panel's own background
    else
      hover(reset);
    QCOMPARE(colourOf(caption), before);
  }

  void analysisKeepsTheOpenGroup() {
    page(19);
    QVERIFY(c("Frame2(3)")->isVisible());   // the supplier group is open at first
    QVERIFY(c("Line1(3)")->isVisible());
    QVERIFY(!c("Frame2(0)")->isVisible());
    // Opening this group has to close the supplier group, and the separator lines move along with
    // the frames.
    click(QStringLiteral("Image27(13)"));
    for (const char* f : {"Frame2(0)", "Frame2(2)", "Frame2(1)", "Frame2(5)", "Line1(4)", "Line1(7)", "Line1(8)"})
      QVERIFY2(c(QLatin1String(f))->isVisible(), f);
    for (const char* f : {"Frame2(3)", "Frame2(4)", "Line1(3)", "Line1(9)"}) QVERIFY2(!c(QLatin1String(f))->isVisible(), f);
    // The panel stays loaded while the page changes, so the group opened last must still be open
    // on return, not the one a new panel starts with.
    page(1);
    page(19);
    QVERIFY(c("Frame2(0)")->isVisible());
    QVERIFY(!c("Frame2(3)")->isVisible());
  }

  void decorationsDoNothing() {
    for (int index : {1, 5, 21, 31}) {
      page(index);
      for (const QString& name : {QStringLiteral("Image27(5)"), QStringLiteral("Image27(6)"), QStringLiteral("Image14(0)"),
                                  QStringLiteral("Image14(7)"), QStringLiteral("Image15(0)")}) {
        // Not every name exists or is visible on each page, so missing and hidden ones are
        // skipped.
        QWidget* w = panel()->findChild<QWidget*>(name);
        if (w && w->isVisible()) QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 2, 2));
      }
    }
    // Calls the handlers directly with indices that open nothing, whether or not the control can
    // be clicked on the current page.
    panel()->Image14_Click(0);
    panel()->Image15_Click(1);
    panel()->Image27_Click(5);
    QVERIFY(loads.isEmpty());
    // 31 is the last page of the loop, so no click on a decoration may have changed the page.
    QCOMPARE(panel()->currentPage(), 31);
  }

  void headerLinksAndButtons() {
    click(QStringLiteral("Label29"));
    QCOMPARE(driver_.lastText(), QStringLiteral("帮助"));
    QCOMPARE(driver_.messages.last().title, QStringLiteral("帮助"));
    click(QStringLiteral("Label4"));
    click(QStringLiteral("Label5"));
    // The driver records the links instead of opening them. The two must share a host, whatever
    // that host is.
    QCOMPARE(driver_.opened.size(), 2);
    QVERIFY(driver_.opened.at(0).toString().endsWith(QLatin1String("/guestbook/index.asp")));
    QCOMPARE(driver_.opened.at(0).host(), driver_.opened.at(1).host());
    click(QStringLiteral("Label6"));
    QVERIFY(Forms::find(QStringLiteral("Gsxxzx"))->isVisible());
  }

  void closingHidesAndKeepsThePage() {
    page(14);
    click(QStringLiteral("Label2"));
    // Found without panel(), which would show it again.
    QVERIFY(!Forms::find(QStringLiteral("daohan"))->isVisible());
    // The menu offers to show the panel while it is hidden, and not to close it.
    QVERIFY(menuAction(main_, QStringLiteral("XDaohan"))->isEnabled());
    QVERIFY(!menuAction(main_, QStringLiteral("Cdaohan"))->isEnabled());
    daohan* again = panel();   // as "显示导航" does
    QVERIFY(again->isVisible());
    // A newly built panel would be on page 1, so page 14 shows that closing kept its state.
    QCOMPARE(again->currentPage(), 14);
  }

  void minimiseShowsTheCaption() {
    daohan* p = panel();
    p->Label7_Click();
    QCOMPARE(p->windowTitle(), QStringLiteral("业务导航"));
    auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget());
    QVERIFY(sub);
    QVERIFY(sub->isMinimized());
    // Minimising and restoring must not cost the panel its title, its fixed size or its frameless
    // window.
    sub->showNormal();
    QCOMPARE(p->windowTitle(), QStringLiteral("业务导航"));
    QCOMPARE(p->size(), QSize(639, 456));
    QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);
  }
};

QTEST_MAIN(NavigationPanelTest)
#include "NavigationPanelTest.moc"
