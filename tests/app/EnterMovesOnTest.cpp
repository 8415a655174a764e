// LORVAN_DB_TEST
// The last keys that confirmed too early, by real keys over a populated database: Enter on a right's
// check box moves on and stores nothing until 确定; Enter in a period's date box refreshes by the
// dates shown and moves on; Enter in the goods picker's code looks the goods up; the wage line
// dialogs store a line where the company has no departments and name the box left empty.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/LoggedInDesk.h"
#include "app/RegisterForms.h"
#include "app/WindowWays.h"
#include "core/Protocols.h"
#include "payroll/NoticePanel.h"
#include "purchasing/PurchaseFixture.h"
#include "shell/LoginFixture.h"


namespace enter_moves_on_test {

using testing::contents;
using testing::keyTarget;
using testing::LoggedIn;
using testing::LoginFixture;

void enter(QWidget* window) {
  QTest::keyClick(keyTarget(window), Qt::Key_Return);
  testing::settle();
}

// Types into the focused box: Latin text by keys, Chinese as an input method commits it.
void typeText(QWidget* window, const QString& text) {
  bool latin = true;
  for (QChar c : text) latin = latin && c.unicode() < 0x80;
  if (latin) {
    QTest::keyClicks(keyTarget(window), text);
    return;
  }
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(keyTarget(window), &commit);
}

void typeAndEnter(QWidget* window, const QString& text) {
  typeText(window, text);
  enter(window);
}

// What the window shows of its period: the rows of its lists and the entries of its list boxes.
QStringList shown(QWidget* window) {
  QStringList rows;
  const auto add = [&rows](const QAbstractItemModel* m) {
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
      rows << cells.join('|');
    }
  };
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
    if (view->isVisible() && view->model()) add(view->model());
  for (QComboBox* box : window->findChildren<QComboBox*>())
    if (box->isVisible()) add(box->model());
  return rows;
}

struct Picked : GoodsPickerProtocol {
  QList<PickedGoods> goods;
  void Addg(const PickedGoods& g) override { goods << g; }
};



// The rights window of a clerk allowed everything, opened from the user list's 授权.
QPointer<QWidget> rightsOfAClerk(LoggedIn& fx) {
  LoginFixture::addUser(fx.business, QStringLiteral("clerk1"), QString(), 7);
  for (int m = 0; m < 93; ++m)
    fx.business.execute(QStringLiteral("insert into ksjc (ID, yonhu, Bh, zhi) values (?, ?, ?, 1)"), {m + 1, QStringLiteral("clerk1"), m});
  QWidget* users = Forms::show(QStringLiteral("Asouquan"));
  testing::settle();
  auto* tree = users->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
  QTreeWidgetItem* clerk = tree->findItems(QStringLiteral("clerk1"), Qt::MatchExactly).value(0);
  if (!clerk) return nullptr;
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(clerk).center());
  testing::click(users, QStringLiteral("Command4"));   // 授权
  testing::settle();
  return Forms::find(QStringLiteral("AdminSC"));
}

class EnterMovesOnTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // A clerk's rights walked by Enter, one unticked by Space on the way: the window stays, nothing
  // is stored, the focus waits on 确定 after the tab's last box, and 确定 stores what was shown.
  void rightsAreStoredOnlyByConfirm() {
    LoggedIn fx;
    QPointer<QWidget> rights = rightsOfAClerk(fx);
    QVERIFY(rights && rights->isVisible());
    auto* first = rights->findChild<QCheckBox*>(QStringLiteral("J(0)"));
    QVERIFY(first->isChecked());
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(keyTarget(rights), Qt::Key_Space);   // 客户资料 unticked
    QVERIFY(!first->isChecked());
    const QByteArray before = contents(fx.business);
    QWidget* confirm = rights->findChild<QPushButton*>(QStringLiteral("Command1"));
    QSet<QWidget*> walked;
    for (int press = 0; press < 100 && rights && rights->focusWidget() != confirm; ++press) {
      QVERIFY2(qobject_cast<QCheckBox*>(rights->focusWidget()), "Enter left the boxes for another control");
      walked << rights->focusWidget();
      enter(rights);
      QVERIFY2(rights && rights->isVisible(), "Enter on a box closed the window");
    }
    QCOMPARE(rights->focusWidget(), confirm);
    QCOMPARE(walked.size(), 15);   // every box of the first tab, once
    QVERIFY2(contents(fx.business) == before, "Enter on a box stored the rights");
    QVERIFY(fx.driver.messages.isEmpty());
    enter(rights);
    QVERIFY(!rights);
    QCOMPARE(fixture::rowTexts(fx.business, QStringLiteral("select Bh from ksjc where yonhu = 'clerk1' and zhi = 0")), QStringList{"0"});
    QCOMPARE(fx.business.scalar(QStringLiteral("select count(*) from ksjc where yonhu = 'clerk1'")).toInt(), 93);
  }

  // Enter and Tab over the rights' tab bar, with a right unticked by Space: on the tab of 基础资料
  // and on the bar's scroll arrow Enter stores nothing and the window stays; only 确定 stores.
  void aTabBarNeverConfirms() {
    LoggedIn fx;
    QPointer<QWidget> rights = rightsOfAClerk(fx);
    QVERIFY(rights && rights->isVisible());
    auto* first = rights->findChild<QCheckBox*>(QStringLiteral("J(0)"));
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(keyTarget(rights), Qt::Key_Space);
    QVERIFY(!first->isChecked());
    const QByteArray before = contents(fx.business);
    auto* bar = rights->findChild<QTabBar*>();
    for (int press = 0; press < 40 && rights->focusWidget() != bar; ++press) QTest::keyClick(keyTarget(rights), Qt::Key_Tab);
    QCOMPARE(rights->focusWidget(), bar);
    QCOMPARE(bar->currentIndex(), 0);   // 基础资料
    enter(rights);
    QVERIFY2(rights && rights->isVisible(), "Enter on the tab bar closed the window");
    QVERIFY2(contents(fx.business) == before, "Enter on the tab bar stored the rights");
    // Narrowed until the tabs scroll: Enter on the ▶ arrow.
    rights->parentWidget()->resize(260, rights->parentWidget()->height());
    testing::settle();
    QToolButton* arrow = nullptr;
    for (QToolButton* b : bar->findChildren<QToolButton*>())
      if (b->isVisible() && b->arrowType() == Qt::RightArrow) arrow = b;
    QVERIFY(arrow);
    arrow->setFocus(Qt::TabFocusReason);
    enter(rights);
    QVERIFY2(rights && rights->isVisible(), "Enter on the scroll arrow closed the window");
    QVERIFY2(contents(fx.business) == before, "Enter on the scroll arrow stored the rights");
    QVERIFY(fx.driver.messages.isEmpty());
    QWidget* confirm = rights->findChild<QPushButton*>(QStringLiteral("Command1"));
    for (int press = 0; press < 40 && rights->focusWidget() != confirm; ++press) QTest::keyClick(keyTarget(rights), Qt::Key_Tab);
    enter(rights);
    QVERIFY(!rights);
    QCOMPARE(fixture::rowTexts(fx.business, QStringLiteral("select Bh from ksjc where yonhu = 'clerk1' and zhi = 0")), QStringList{"0"});
  }

  // In every window with a period, a date typed and Enter refreshes by the dates shown (the rows
  // are those its 刷新 shows for them) and moves on: from 日期从 to 至.
  void periodBoxesRefreshByEnter_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QDate>("from");
    QTest::newRow("应收款帐薄") << "YSzanbo" << QDate(2024, 5, 6);
    QTest::newRow("工资管理") << "JGzGL" << QDate(2024, 5, 6);
    QTest::newRow("生产进度") << "SCJd" << QDate(2024, 5, 6);
  }
  void periodBoxesRefreshByEnter() {
    QFETCH(QString, form);
    QFETCH(QDate, from);
    LoggedIn fx;
    QWidget* w = Forms::show(form);
    testing::settle();
    auto* fromBox = w->findChild<QDateEdit*>(QStringLiteral("DTPicker1"));
    auto* toBox = w->findChild<QDateEdit*>(QStringLiteral("DTPicker2"));
    const QStringList before = shown(w);
    fromBox->setFocus(Qt::TabFocusReason);
    typeAndEnter(w, from.toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(fromBox->date(), from);
    QCOMPARE(w->focusWidget(), toBox);
    const QStringList byEnter = shown(w);
    QVERIFY2(byEnter != before, "the rows stayed those of the first period");
    testing::click(w, QStringLiteral("Command4"));   // 刷新
    testing::settle();
    QCOMPARE(byEnter, shown(w));
  }

  // Enter in the picker's code: the goods of that code fill the boxes as a pick from the list does
  // and the quantity is next, whose Enter hands them over; a code no goods has picks nothing and
  // the keys move on to 名称.
  void goodsCodeLooksUpByEnter_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("goods");   // code|name|category|unit|price handed over, empty: none
    QTest::newRow("a code of the list") << "P1" << "P1|铁柜|成品|个|500";
    QTest::newRow("the start of a code") << "P" << "";
    QTest::newRow("no such code") << "P0" << "";
  }
  void goodsCodeLooksUpByEnter() {
    QFETCH(QString, code);
    QFETCH(QString, goods);
    LoggedIn fx;
    QWidget* w = Forms::show(QStringLiteral("xianzehp"));
    Picked caller;
    dynamic_cast<GoodsPicker*>(w)->pickFor(&caller, PickerGoods::FinishedGoods);
    testing::settle();
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("Text2"));
    w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setFocus(Qt::TabFocusReason);
    typeAndEnter(w, code);
    QCOMPARE(name->text(), goods.section('|', 1, 1));
    QCOMPARE(keyTarget(w)->objectName(), goods.isEmpty() ? QStringLiteral("Text2") : QStringLiteral("Text3"));
    if (goods.isEmpty()) return;
    typeAndEnter(w, QStringLiteral("2"));   // the quantity
    QCOMPARE(caller.goods.size(), 1);
    const PickedGoods& g = caller.goods.first();
    QCOMPARE(QStringList({g.code, g.name, g.category, g.unit, QString::number(g.price)}).join('|'), goods);
    QCOMPARE(g.quantity, 2.0);
  }

  // A wage line typed by keys: stored with no department where the company has none; where it has
  // some, the department is needed; a missing box is named.
  void wageLinesByKeys_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("departments");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("notice");   // empty: stored
    QTest::newRow("piece, no departments") << "JiJianGz" << "JJLLedit" << false << "" << "张三" << "";
    QTest::newRow("time, no departments") << "JishiGz" << "JsLLedit" << false << "" << "张三" << "";
    QTest::newRow("other, no departments") << "Jqitagz" << "JQtedit" << false << "" << "张三" << "";
    QTest::newRow("piece, a department") << "JiJianGz" << "JJLLedit" << true << "一车间" << "张三" << "";
    QTest::newRow("piece, none chosen") << "JiJianGz" << "JJLLedit" << true << "" << "张三" << "  请填写完整!（所属部门）";
    QTest::newRow("other, none chosen") << "Jqitagz" << "JQtedit" << true << "" << "张三" << "  请填写完整!（所属部门）";
    QTest::newRow("time, no employee") << "JishiGz" << "JsLLedit" << false << "" << "" << "  请填写完整!（员工姓名）";
  }
  void wageLinesByKeys() {
    QFETCH(QString, list);
    QFETCH(QString, dialog);
    QFETCH(bool, departments);
    QFETCH(QString, department);
    QFETCH(QString, employee);
    QFETCH(QString, notice);
    LoggedIn fx;
    if (!departments) fx.business.execute(QStringLiteral("delete from ygbm"));
    const QString table = dialog == QStringLiteral("JJLLedit") ? QStringLiteral("GjjLL")
                          : dialog == QStringLiteral("JsLLedit") ? QStringLiteral("GjsLL")
                                                                 : QStringLiteral("GqitaB");
    const QStringList before = fixture::rowTexts(fx.business, QStringLiteral("select rtrim(部门), rtrim(姓名) from ") + table);
    testing::click(Forms::show(list), QStringLiteral("Command2"));   // 新增
    testing::settle();
    QPointer<QWidget> d = Forms::find(dialog);
    QVERIFY(d && d->isVisible());
    QCOMPARE(testing::boxOf(keyTarget(d))->objectName(), QStringLiteral("Combo1"));
    typeAndEnter(d, department);
    typeAndEnter(d, employee);
    if (dialog != QStringLiteral("JQtedit")) {
      enter(d);   // the date as it stands
      const bool piece = dialog == QStringLiteral("JJLLedit");
      typeAndEnter(d, piece ? QStringLiteral("车工") : QStringLiteral("钳工"));
      typeAndEnter(d, piece ? QStringLiteral("打磨") : QStringLiteral("装配"));
      QTest::keyClicks(keyTarget(d), QStringLiteral("2"));   // the rate
      QTest::keyClick(keyTarget(d), Qt::Key_Tab);
      QTest::keyClicks(keyTarget(d), QStringLiteral("10"));   // the quantity
    }
    QWidget* confirm = d->findChild<QPushButton*>(QStringLiteral("Command2"));
    confirm->setFocus(Qt::TabFocusReason);
    enter(d);
    const QStringList after = fixture::rowTexts(fx.business, QStringLiteral("select rtrim(部门), rtrim(姓名) from ") + table);
    if (notice.isEmpty()) {
      if (d) QFAIL(qPrintable("the dialog stayed open, saying " + d->findChild<NoticePanel*>()->message()));
      QCOMPARE(after.size(), before.size() + 1);
      QVERIFY(after.contains(department + QLatin1Char('|') + employee));
    } else {
      QVERIFY(d && d->isVisible());
      QCOMPARE(after, before);
      QCOMPARE(d->findChild<NoticePanel*>()->message(), notice);
    }
  }
};

QTEST_MAIN(EnterMovesOnTest)

}  // namespace enter_moves_on_test

#include "EnterMovesOnTest.moc"
