// LORVAN_DB_TEST
// One keyboard, by real keys on the focused control of real windows over a populated database: in a
// dialog, a document, a settlement, a report and a chooser, Enter on a box, on the last box, on a
// check box, on a tab bar and on a button answers alike, and each window is walked by one key filter.
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

#include "app/LoggedInDesk.h"
#include "app/RegisterForms.h"
#include "app/WindowWays.h"
#include "widgets/document/DocumentKeys.h"
#include "widgets/form/Keys.h"

using testing::LoggedIn;
using testing::settle;

namespace one_keyboard_test {

QWidget* focus() { return QApplication::focusWidget(); }

// The boxes of a window in its tab order, ticks left out.
QList<QWidget*> boxesIn(QWidget* window) {
  QList<QWidget*> boxes;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if (window->isAncestorOf(w) && keys::controlOf(w) == w && keys::placeOf(w) == keys::Place::Box && (w->focusPolicy() & Qt::TabFocus) &&
        !boxes.contains(w))
      boxes << w;
  return boxes;
}

// A control of the window for each place; a window without a check box or a tab bar is given one.
QWidget* placeIn(QWidget* window, const QString& place) {
  const QList<QWidget*> boxes = boxesIn(window);
  if (place == QLatin1String("box")) return boxes.value(0);
  if (place == QLatin1String("last box")) return boxes.isEmpty() ? nullptr : boxes.last();
  if (place == QLatin1String("check box")) {
    for (QCheckBox* c : window->findChildren<QCheckBox*>())
      if (c->isVisible() && c->isEnabled()) return c;
    auto* c = new QCheckBox(QStringLiteral("试"), window);
    c->show();
    return c;
  }
  if (place == QLatin1String("tab bar")) {
    for (QTabBar* t : window->findChildren<QTabBar*>())
      if (t->isVisible()) return t;
    auto* t = new QTabBar(window);
    t->addTab(QStringLiteral("甲"));
    t->addTab(QStringLiteral("乙"));
    t->show();
    return t;
  }
  for (QPushButton* b : testing::buttonsOf(window))
    if (b->isVisible() && b->isEnabled() && b != dialogkeys::cancelButton(window)) return b;
  return nullptr;
}

QPointer<QWidget> openWindow(const QString& way) {
  if (!way.contains(QLatin1Char('.'))) return testing::open(testing::WayIn{{}, {}, way});
  return testing::open(testing::WayIn{way.section('.', 0, 0), way.section('.', 1, 1).section(' ', 0, 0), way.section(' ', -1)});
}

class OneKeyboardTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // The answers: "moves on" (the focus goes to another control of the window, nothing pressed),
  // "confirms" (its confirming button pressed), "into lines" (the focus in the line grid),
  // "stays" (nothing pressed, nothing stored, the window open) and "clicks" (the button's click).
  void enterAnswersAlikeEverywhere_data() {
    QTest::addColumn<QString>("way");     // a form, or list.button → dialog
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("answer");
    const QList<QPair<const char*, const char*>> windows{{"dialog", "YgzlD.Command1 → Ygedit"},
                                                         {"document", "shouhuo"},
                                                         {"settlement", "FuKuan"},
                                                         {"report", "YSzanbo"},
                                                         {"chooser", "Seldd"}};
    for (const auto& [kind, way] : windows) {
      const QString k = QString::fromLatin1(kind);
      const bool document = k == QLatin1String("document") || k == QLatin1String("settlement");
      const QString last = document ? "into lines" : k == QLatin1String("dialog") ? "confirms" : k == QLatin1String("report") ? "stays" : "moves on";
      for (const auto& [place, answer] : QList<QPair<QString, QString>>{
               {"box", "moves on"}, {"last box", last}, {"check box", "stays"}, {"tab bar", "stays"}, {"button", "clicks"}})
        QTest::newRow(qPrintable(k + ", " + place)) << QString::fromUtf8(way) << place << answer;
    }
  }
  void enterAnswersAlikeEverywhere() {
    QFETCH(QString, way);
    QFETCH(QString, place);
    QFETCH(QString, answer);
    LoggedIn fx;
    QPointer<QWidget> w = openWindow(way);
    QVERIFY(w && w->isVisible());
    QWidget* at = placeIn(w, place);
    QVERIFY2(at, qPrintable(way + " has no " + place));
    at->setFocus(Qt::TabFocusReason);
    settle();
    QCOMPARE(keys::controlOf(focus()), at);
    QPushButton* confirm = dialogkeys::confirmButton(w);
    QStringList pressed;
    QObject watch;
    for (QPushButton* b : testing::buttonsOf(w))
      QObject::connect(b, &QPushButton::clicked, &watch, [&pressed, b] { pressed << b->objectName(); });
    const QByteArray before = testing::contents(fx.business);
    QTest::keyClick(focus(), Qt::Key_Return);
    settle();
    const QString said = fx.driver.texts().join(QLatin1Char(' '));
    if (answer == QLatin1String("clicks")) {
      QCOMPARE(pressed, QStringList{at->objectName()});
    } else if (answer == QLatin1String("confirms")) {
      QVERIFY(confirm);
      QCOMPARE(pressed, QStringList{confirm->objectName()});
    } else {
      QVERIFY2(pressed.isEmpty(), qPrintable("Enter pressed " + pressed.join(' ')));
      QVERIFY2(w && w->isVisible(), "Enter closed the window");
      QVERIFY2(testing::contents(fx.business) == before, "Enter stored something");
      QVERIFY2(said.isEmpty(), qPrintable(said));
      auto* grid = w->findChild<QAbstractItemView*>(QStringLiteral("MSHFlexGrid1"));
      const bool inLines = grid && (focus() == grid || grid->isAncestorOf(focus()));
      if (answer == QLatin1String("moves on")) QVERIFY2(keys::controlOf(focus()) != at, qPrintable(focus()->objectName()));
      if (answer == QLatin1String("into lines")) QVERIFY(inLines);
    }
  }

  // A document window is walked by one key filter, its own, installed as the window is made.
  void aDocumentWindowHasOneKeyFilter() {
    LoggedIn fx;
    const QStringList keep = testing::openForms();
    for (const char* name : {"shouhuo", "XSkaidan", "CKdiaobo", "linliao", "SenchanJH", "FuKuan", "XSsoukuan"}) {
      QPointer<QWidget> w = Forms::show(QString::fromLatin1(name));
      settle();
      QVERIFY(w);
      const int filters = keys::WindowKeys::countOn(w);
      QVERIFY2(filters == 1 && dynamic_cast<docs::DocumentKeys*>(keys::WindowKeys::of(w)),
               qPrintable(QString::fromLatin1(name) + " has " + QString::number(filters) + " key filters"));
      testing::closeAllBut(keep, fx);
    }
  }
};

}  // namespace one_keyboard_test

int main(int argc, char** argv) { return testing::runOnDeskScreen<one_keyboard_test::OneKeyboardTest>(argc, argv); }
#include "OneKeyboardTest.moc"
