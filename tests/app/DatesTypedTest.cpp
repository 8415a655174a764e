// LORVAN_DB_TEST
// Dates typed by real keys into the date boxes of real windows over a populated database, the
// focus arriving by Tab as a clerk's does: a document's date and its due date, a report's period,
// a wage dialog, a chooser's period and the employee dialog each land a date as it is typed,
// separators included; a period refreshed by Enter shows the rows of the period typed.
#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <QtTest>

#include "app/LoggedInDesk.h"
#include "app/RegisterForms.h"
#include "support/Widgets.h"
#include "widgets/form/Keys.h"

using testing::LoggedIn;
using testing::settle;

namespace {

QWidget* focus() { return QApplication::focusWidget(); }

void typeKeys(const QString& text) {
  for (const QChar c : text) QTest::keyClick(focus(), c.toLatin1());
  settle();
}

void press(int key) {
  QTest::keyClick(focus(), Qt::Key(key));
  settle();
}

// The form `w` is part of: its window, or its frame's content in the work area.
QWidget* formOf(QWidget* w) {
  while (!w->isWindow() && !w->parentWidget()->inherits("QMdiSubWindow")) w = w->parentWidget();
  return w;
}

// The focus arrives in `box` by Tab from the control before it in its form, in its active window.
bool tabInto(QWidget* box) {
  QWidget* form = formOf(box);
  QApplication::setActiveWindow(box->window());
  if (!QTest::qWaitForWindowActive(box->window())) return false;
  QWidget* before = nullptr;
  for (QWidget* w = box->previousInFocusChain(); w && w != box; w = w->previousInFocusChain())
    if (form->isAncestorOf(w) && keys::controlOf(w) == w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      before = w;
      break;
    }
  if (!before) return false;
  before->setFocus(Qt::TabFocusReason);
  press(Qt::Key_Tab);
  return box->hasFocus();
}

// The window holding the date box `place` names, opened as a person opens it.
QWidget* open(const QString& place) {
  if (place == QLatin1String("document") || place == QLatin1String("due")) return Forms::show(QStringLiteral("XSkaidan"));
  if (place == QLatin1String("report")) return Forms::show(QStringLiteral("YSzanbo"));
  if (place == QLatin1String("wages")) {
    testing::click(Forms::show(QStringLiteral("Jqitagz")), QStringLiteral("Command2"));   // 新增
    settle();
    return Forms::find(QStringLiteral("JQtedit"));
  }
  if (place == QLatin1String("chooser")) {
    QWidget* ret = Forms::show(QStringLiteral("tuihuo"));
    settle();
    testing::choose(ret, QStringLiteral("Combo1"), QStringLiteral("华丰五金"));
    testing::click(ret, QStringLiteral("Label12"));   // 选择被退购进单
    settle();
    return Forms::find(QStringLiteral("TH_sel_dan"));
  }
  testing::click(Forms::show(QStringLiteral("YgzlD")), QStringLiteral("Command1"));   // 新增员工
  settle();
  return Forms::find(QStringLiteral("Ygedit"));
}

QStringList gridRows(QAbstractItemView* grid) {
  QStringList out;
  const QAbstractItemModel* m = grid->model();
  for (int r = 0; r < m->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

}  // namespace

class DatesTypedTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  void landAsTyped_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("separator");   // as the box shows its dates
    QTest::newRow("销售开单, 日期") << "document" << "DTPicker1" << "/";
    QTest::newRow("销售开单, 收款期限") << "due" << "DTPicker2" << "/";
    QTest::newRow("应收款帐薄, 日期从") << "report" << "DTPicker1" << "/";
    QTest::newRow("应收款帐薄, 到") << "report" << "DTPicker2" << "/";
    QTest::newRow("其它工资编辑") << "wages" << "DTPicker1" << "/";
    QTest::newRow("选择被退购进单, 单据时间从") << "chooser" << "DTPicker1" << "/";
    QTest::newRow("员工资料编辑, 出生日期") << "employee" << "DTPicker1" << "-";
  }
  void landAsTyped() {
    QFETCH(QString, place);
    QFETCH(QString, box);
    QFETCH(QString, separator);
    LoggedIn fx;
    QPointer<QWidget> window = open(place);
    settle();
    QVERIFY(window && window->isVisible());
    auto* date = testing::control<QDateEdit>(window, box);
    const QList<QPair<QString, QDate>> typed{{"2026/11/05", QDate(2026, 11, 5)}, {"2026/1/5", QDate(2026, 1, 5)}, {"20261231", QDate(2026, 12, 31)}};
    for (const auto& [text, landed] : typed) {
      const QString keys = QString(text).replace(QLatin1Char('/'), separator);
      QVERIFY2(tabInto(date), qPrintable("Tab did not reach " + box + ", the focus is on " + (focus() ? focus()->objectName() : "nothing")));
      typeKeys(keys);
      QCOMPARE(date->date(), landed);
      press(Qt::Key_Tab);
      QVERIFY(window);
      QCOMPARE(date->date(), landed);
      QCOMPARE(date->text(), landed.toString(QStringLiteral("yyyy") + separator + "MM" + separator + "dd"));
    }
    QVERIFY2(fx.driver.messages.isEmpty(), qPrintable(fx.driver.texts().join(' ')));
  }

  // The period typed and refreshed by Enter in each of its boxes is the one whose rows show: the
  // requisition of 2024/05/03 shows in 2024/5/3 to 2024/05/03 and not in 20240504 to 20240506.
  void aPeriodRefreshedByEnterShowsTheTypedPeriod() {
    LoggedIn fx;
    QWidget* w = Forms::show(QStringLiteral("LLhzB"));
    settle();
    auto* from = testing::control<QDateEdit>(w, QStringLiteral("DTPicker1"));
    auto* to = testing::control<QDateEdit>(w, QStringLiteral("DTPicker2"));
    auto* grid = testing::control<QAbstractItemView>(w, QStringLiteral("MSHFlexGrid1"));
    auto refresh = [&](const QString& first, const QString& last) {
      QVERIFY(tabInto(from));
      typeKeys(first);
      press(Qt::Key_Return);
      QCOMPARE(focus(), to);
      typeKeys(last);
      press(Qt::Key_Return);
    };
    const QString issued = QStringLiteral("LL-2024/05/03-0001");
    refresh(QStringLiteral("20240504"), QStringLiteral("20240506"));
    QCOMPARE(from->date(), QDate(2024, 5, 4));
    QCOMPARE(to->date(), QDate(2024, 5, 6));
    QTRY_VERIFY2(!gridRows(grid).join(' ').contains(issued), qPrintable(gridRows(grid).join('\n')));
    QCOMPARE(fx.driver.texts().last(), QStringLiteral("没有满足条件的记录！"));
    fx.driver.clear();
    refresh(QStringLiteral("2024/5/3"), QStringLiteral("2024/05/03"));
    QCOMPARE(from->date(), QDate(2024, 5, 3));
    QCOMPARE(to->date(), QDate(2024, 5, 3));
    QTRY_VERIFY2(gridRows(grid).join(' ').contains(issued), qPrintable(gridRows(grid).join('\n')));
    QVERIFY2(fx.driver.messages.isEmpty(), qPrintable(fx.driver.texts().join(' ')));
  }
};

int main(int argc, char** argv) { return testing::runOnDeskScreen<DatesTypedTest>(argc, argv); }
#include "DatesTypedTest.moc"
