// LORVAN_DB_TEST
// List boxes by keys, with real keys on the focused control over a populated database on a
// 1366×768 desk: Down in an empty list box chooses its first entry whether the list holds one entry
// or many, the quotation's customer is chosen by keys as any document's partner, and F4 and Escape
// leave the focus in the box, with or without entries to show.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "app/LoggedInDesk.h"
#include "app/RegisterForms.h"
#include "app/WindowWays.h"
#include "masterdata/PartnerKind.h"
#include "masterdata/PartnerService.h"
#include "shell/MenuTable.h"
#include "support/Widgets.h"

using testing::LoggedIn;
using testing::settle;

namespace list_keys_test {

QWidget* focus() { return QApplication::focusWidget(); }
QString focusName() { return focus() ? testing::boxOf(focus())->objectName() : QStringLiteral("nothing"); }

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(focus(), Qt::Key(key), modifiers);
  settle();
}

// The window and box of a case (windowColumns()), and how a person reaches it: by a menu item or
// by the form itself, then by a list's button.
struct Place {
  QString menuItem, form, opener, dialog, box, setup;

  static Place fetched() {
    QFETCH(QString, menuItem);
    QFETCH(QString, form);
    QFETCH(QString, opener);
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(QString, setup);
    return {menuItem, form, opener, dialog, box, setup};
  }

  QPointer<QWidget> open(LoggedIn& fx) const {
    if (!setup.isEmpty()) fx.business.execute(setup);
    if (menuItem.isEmpty())
      Forms::show(form);
    else
      menuAction(LoggedIn::main(), menuItem)->trigger();
    settle();
    if (opener.isEmpty()) return Forms::find(form);
    testing::click(Forms::find(form), opener);
    settle();
    return Forms::find(dialog);
  }
};

QString shownIn(QWidget* box) {
  if (auto* list = qobject_cast<QComboBox*>(box)) return list->currentText();
  return qobject_cast<QLineEdit*>(box)->text();
}

// The columns that say which window and box a case is in.
void windowColumns() {
  QTest::addColumn<QString>("menuItem");
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("opener");
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("setup");   // SQL run on the business database before the window opens
}

}  // namespace list_keys_test

using namespace list_keys_test;

class ListKeysTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // Down in a list box the form emptied chooses the first entry, a second Down the next.
  void downInAnEmptyListChoosesTheFirstEntry_data() {
    windowColumns();
    QTest::addColumn<int>("downs");
    const QString goods[] = {"", "kuchun_ziliao", "Command1", "AddHP"};
    const QString staff[] = {"", "YgzlD", "Command1", "Ygedit"};
    const QString piece[] = {"Jjgx11", "JJgx", "Command1", "JJgxEdit"};
    const QString time[] = {"Jsgx12", "JJgx", "Command1", "JJgxEdit"};
    const auto row = [](const char* name, const QString (&way)[4], const char* box, const char* setup, int downs) {
      QTest::newRow(name) << way[0] << way[1] << way[2] << way[3] << QString::fromLatin1(box) << QString::fromUtf8(setup) << downs;
    };
    row("货品类别, one category", goods, "Combo1", "delete from leibie where rtrim(货品类别) <> '五金'", 1);
    row("货品类别, several", goods, "Combo1", "", 1);
    row("货品类别, several, Down twice", goods, "Combo1", "", 2);
    row("计量单位, one unit", goods, "Combo2", "delete from danwei where rtrim(计量单位) <> '个'", 1);
    row("计量单位, one unit, Down twice", goods, "Combo2", "delete from danwei where rtrim(计量单位) <> '个'", 2);
    row("计量单位, several", goods, "Combo2", "", 1);
    row("计量单位, several, Down twice", goods, "Combo2", "", 2);
    row("部门, one department", staff, "Combo1", "delete from ygbm where rtrim(部门名称) <> '一车间'", 1);
    row("部门, several", staff, "Combo1", "", 1);
    row("学历", staff, "Combo2", "", 1);
    row("学历, Down twice", staff, "Combo2", "", 2);
    row("计件工种, one", piece, "Combo1", "", 1);
    row("计件工种, several", piece, "Combo1", "insert into Gjjgz (工种, 类型) select '铣工', 类型 from Gjjgz where rtrim(工种) = '车工'", 1);
    row("计件工种, several, Down twice", piece, "Combo1",
        "insert into Gjjgz (工种, 类型) select '铣工', 类型 from Gjjgz where rtrim(工种) = '车工'", 2);
    row("计时工种, one", time, "Combo1", "", 1);
  }
  void downInAnEmptyListChoosesTheFirstEntry() {
    QFETCH(int, downs);
    const Place place = Place::fetched();
    const QString& box = place.box;
    LoggedIn fx;
    QPointer<QWidget> w = place.open(fx);
    QVERIFY(w && w->isVisible());
    auto* list = testing::control<QComboBox>(w, box);
    QVERIFY(list->count() > 0);
    QVERIFY2(list->currentText().isEmpty(), qPrintable(list->currentText()));
    list->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), box);
    for (int i = 0; i < downs; ++i) press(Qt::Key_Down);
    const int chosen = qMin(downs, list->count()) - 1;
    QCOMPARE(list->currentText(), list->itemText(chosen));
    QCOMPARE(list->currentIndex(), chosen);
    QVERIFY(w && w->isVisible());
    QVERIFY2(fx.driver.messages.isEmpty(), qPrintable(fx.driver.texts().join(" | ")));
  }

  // The quotation's customer by keys alone: Down and Up choose in the closed list, F4 and Alt+Down
  // open it and Enter there chooses, the focus staying in the box; Tab leaves it for the date and
  // Shift+Tab comes back to it.
  void quotationCustomerByKeys() {
    LoggedIn fx;
    const partners::AddResult added =
        partners::add(fx.business, partners::customer(),
                      {{partners::customer().nameColumn, QStringLiteral("南方电器")},
                       {QStringLiteral("代号"), partners::nextCode(fx.business, partners::customer())}});
    QVERIFY2(added.error.isEmpty(), qPrintable(added.error));
    QWidget* w = Forms::show(QStringLiteral("BaojiaD"));
    settle();
    const QStringList opened = testing::openForms();
    auto* box = testing::control<QLineEdit>(w, QStringLiteral("Text3"));
    auto* list = testing::control<QComboBox>(w, QStringLiteral("Combo1"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(focusName(), QStringLiteral("Text3"));
    press(Qt::Key_Down);
    QCOMPARE(box->text(), list->itemText(0));
    press(Qt::Key_Down);
    QCOMPARE(box->text(), list->itemText(1));
    press(Qt::Key_Up);
    QCOMPARE(box->text(), list->itemText(0));
    const QList<QPair<int, Qt::KeyboardModifiers>> openers{{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}};
    int row = 1;
    for (const auto& [key, modifiers] : openers) {
      press(key, modifiers);
      QVERIFY2(list->view()->isVisible(), "the customer list did not open");
      QAbstractItemView* view = list->view();
      QTest::keyClick(view, Qt::Key_Home);
      for (int i = 0; i < row; ++i) QTest::keyClick(view, Qt::Key_Down);
      QTest::keyClick(view, Qt::Key_Return);
      settle();
      QVERIFY(!list->view()->isVisible());
      QCOMPARE(box->text(), list->itemText(row));
      QCOMPARE(focusName(), QStringLiteral("Text3"));
      row = 0;
    }
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("DTPicker1"));
    press(Qt::Key_Backtab);
    QCOMPARE(focusName(), QStringLiteral("Text3"));
    box->clear();
    press(Qt::Key_Down);
    QCOMPARE(box->text(), list->itemText(0));
    QCOMPARE(testing::openForms(), opened);
    QVERIFY2(fx.driver.messages.isEmpty(), qPrintable(fx.driver.texts().join(" | ")));
  }

  // F4 then Escape in a list box, with entries to show or none: the window stays, the focus is in
  // the box and a name typed next lands there.
  void f4AndEscapeLeaveTheFocusInTheBox_data() {
    windowColumns();
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("department");   // chosen first, filling the person list
    QTest::addColumn<bool>("entries");         // the list has entries to show
    QTest::newRow("领料人, no staff listed") << "" << "linliao" << "" << "" << "Text2" << "" << "sg" << "" << false;
    QTest::newRow("领料人, a department's staff") << "" << "linliao" << "" << "" << "Text2" << "" << "sg" << "销售部" << true;
    QTest::newRow("计件工种, none defined") << "Jjgx11" << "JJgx" << "Command1" << "JJgxEdit" << "Combo1" << "delete from Gjjgz"
                                        << "Combo1" << "" << false;
    QTest::newRow("计件工种, one") << "Jjgx11" << "JJgx" << "Command1" << "JJgxEdit" << "Combo1" << "" << "Combo1" << "" << true;
  }
  void f4AndEscapeLeaveTheFocusInTheBox() {
    QFETCH(QString, listName);
    QFETCH(QString, department);
    QFETCH(bool, entries);
    const Place place = Place::fetched();
    const QString& box = place.box;
    LoggedIn fx;
    QPointer<QWidget> w = place.open(fx);
    QVERIFY(w && w->isVisible());
    if (!department.isEmpty()) testing::choose(w, QStringLiteral("List1"), department);
    auto* list = testing::control<QComboBox>(w, listName);
    QCOMPARE(list->count() > 0, entries);
    QWidget* target = testing::control(w, box);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), box);
    press(Qt::Key_F4);
    QCOMPARE(list->view()->isVisible(), entries);
    QTest::keyClick(entries ? static_cast<QWidget*>(list->view()) : focus(), Qt::Key_Escape);
    settle();
    QVERIFY2(w && w->isVisible(), "Escape closed the window");
    QVERIFY(!list->view()->isVisible());
    QCOMPARE(focusName(), box);
    QTest::keyClicks(focus(), QStringLiteral("Wang"));
    settle();
    QCOMPARE(shownIn(target), QStringLiteral("Wang"));
  }
};

int main(int argc, char** argv) { return testing::runOnDeskScreen<ListKeysTest>(argc, argv); }
#include "ListKeysTest.moc"
