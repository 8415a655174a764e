// LORVAN_DB_TEST
// The clerk moves on by keys over a populated database. In every dialog and every window of the
// work area with 确定, Enter in a box goes to the next box of the tab order and presses, says and
// stores nothing; only Enter in the last box presses 确定. The password change and a new operator
// are done by keys alone. In every window with a list of rows (choosers filled for a partner with
// documents), Tab and Shift+Tab leave the list, and Tab goes on to the window's 确定 and 取消.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "app/LoggedInDesk.h"
#include "app/RegisterForms.h"
#include "app/WindowWays.h"
#include "core/Password.h"
#include "core/Protocols.h"
#include "core/Settlement.h"
#include "purchasing/FuKuan.h"
#include "sales/XSsoukuan.h"
#include "shell/LoginFixture.h"
#include "widgets/form/DialogKeys.h"

using testing::boxesOf;
using testing::boxOf;
using testing::buttonsOf;
using testing::closeAllBut;
using testing::contents;
using testing::keyTarget;
using testing::LoggedIn;
using testing::LoginFixture;
using testing::openForms;
using testing::WayIn;
using testing::waysIn;

namespace {

// The button Enter in the last box presses: a dialog's confirming button, a window of the work
// area's 确定.
QPushButton* confirmOf(QWidget* window, const QString& form) {
  if (Forms::kindOf(form) == Forms::Kind::Dialog) return dialogkeys::confirmButton(window);
  for (QPushButton* b : buttonsOf(window))
    if (b->isVisible() && b->isEnabled() && (testing::bare(b) == QStringLiteral("确定") || testing::bare(b) == QStringLiteral("确认")))
      return b;
  return nullptr;
}

// Types a number into each empty box that takes one, so that a press of 确定 would store.
void fillEmptyBoxes(QWidget* window) {
  static int typed = 500;
  ++typed;
  for (QLineEdit* box : window->findChildren<QLineEdit*>())
    if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && box->text().isEmpty() && box->echoMode() == QLineEdit::Normal &&
        boxOf(box) == box)
      box->setText(QString::number(typed));
}

QString named(const QWidget* w) { return w ? w->objectName() + QStringLiteral(" (") + w->metaObject()->className() + QLatin1Char(')') : QStringLiteral("nothing"); }

// A document for the source and settlement choosers to serve, of a partner that has documents
// they list.
struct Caller : QObject, SourceDocumentChooser, PaymentSourceChooser {
  QString partner;
  const SettlementKind* kind = &sales::receiptKind();
  void AddG_O(const SourceLine&) override {}
  void Addg(const SettledDocument&) override {}
  QString chooserPartner() const override { return partner; }
  const SettlementKind& settlementKind() const override { return *kind; }
};

QList<QAbstractItemView*> listsWithRows(QWidget* window) {
  QList<QAbstractItemView*> lists;
  for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>())
    if (list->window() == window->window() && window->isAncestorOf(list) && list->isVisible() && list->model() &&
        list->model()->rowCount() > 0 && list->editTriggers() == QAbstractItemView::NoEditTriggers)
      lists << list;
  return lists;
}

// Lists a chooser's documents for the first partner that has any.
void fillChooser(QWidget* window, Caller& caller, db::Connection& business) {
  auto* source = dynamic_cast<SourceChooserDialog*>(window);
  auto* settlement = dynamic_cast<SettlementChooserDialog*>(window);
  if (!source && !settlement) return;
  QSqlQuery partners = business.select(QStringLiteral("select distinct 名称 from SearchDG order by 名称"));
  while (partners.next()) {
    caller.partner = partners.value(0).toString();
    for (const SettlementKind* kind : {&sales::receiptKind(), &purchasing::paymentKind()}) {
      caller.kind = kind;
      if (source)
        source->chooseFor(&caller);
      else
        settlement->chooseFor(&caller);
      testing::settle();
      if (!listsWithRows(window).isEmpty()) return;
    }
  }
}

}  // namespace

class KeyboardWalkTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // Enter in each box but the last, with every box filled in, moves to the next box and the window
  // stays as it was: no button pressed, no word said, no row written. Enter in the last box presses
  // 确定.
  void enterMovesOnAndOnlyTheLastBoxConfirms() {
    LoggedIn fx;
    const QStringList keep = openForms();
    QStringList walked;
    for (const WayIn& way : waysIn(fx, keep)) {
      closeAllBut(keep, fx);
      QPointer<QWidget> d = open(way);
      if (!d || !d->isVisible()) continue;
      QPushButton* confirm = confirmOf(d, way.dialog);
      const QList<QWidget*> boxes = boxesOf(d);
      if (!confirm || boxes.isEmpty()) continue;
      const QString confirmName = confirm->objectName();
      fillEmptyBoxes(d);
      QStringList pressed;
      QObject watch;
      for (QPushButton* b : buttonsOf(d))
        QObject::connect(b, &QPushButton::clicked, &watch, [&pressed, name = b->objectName()] { pressed << name; });
      const QByteArray before = contents(fx.business);
      const qsizetype said = fx.driver.messages.size();
      const QString where = way.describe() + QStringLiteral(": Enter in ");
      QStringList names;
      for (QWidget* box : boxes) names << named(box);
      for (qsizetype i = 0; i + 1 < boxes.size(); ++i) {
        if (testing::keepsItsEnter(way.dialog, boxes[i])) continue;
        boxes[i]->setFocus();
        QTest::keyClick(keyTarget(d), Qt::Key_Return);
        testing::settle();
        QVERIFY2(d && d->isVisible(), qPrintable(where + names[i] + " closed the window"));
        QVERIFY2(boxOf(d->focusWidget()) == boxes[i + 1],
                 qPrintable(where + names[i] + " went to " + named(d->focusWidget()) + ", not " + names[i + 1]));
        QVERIFY2(pressed.isEmpty(), qPrintable(where + names[i] + " pressed " + pressed.join(' ')));
        QVERIFY2(fx.driver.messages.size() == said, qPrintable(where + names[i] + " said " + fx.driver.texts().mid(said).join(' ')));
      }
      QVERIFY2(contents(fx.business) == before, qPrintable(way.describe() + ": Enter in a box wrote to the database"));
      walked << way.dialog;
      if (testing::keepsItsEnter(way.dialog, boxes.last())) continue;
      boxes.last()->setFocus();
      QTest::keyClick(keyTarget(d), Qt::Key_Return);
      testing::settle();
      QVERIFY2(pressed == QStringList{confirmName},
               qPrintable(where + "its last box " + names.last() + " pressed [" + pressed.join(' ') + "], not " + confirmName));
    }
    for (const char* dialog : {"Editpw", "Adsc1", "Ygedit", "gysedit", "JJgxEdit", "KeHuedit", "KeHuadd", "gysaddnew", "xianzehp",
                               "SelXsdd", "Seldd", "XS_sel_dan", "TH_sel_dan"})
      QVERIFY2(walked.contains(QString::fromLatin1(dialog)), dialog);
  }

  // The password change by keys: the old password and Enter, the new one and Enter, the same again
  // and Enter changes it to the new one; nothing before the last Enter.
  void passwordChangesByKeysAlone() {
    LoginFixture fx;
    LoginFixture::addUser(fx.business, QStringLiteral("张三"), password::hash(QStringLiteral("old"), 1000), 2);
    const auto stored = [&fx] { return fx.business.scalar(QStringLiteral("select 密码 from ksdl where ID = 2")); };
    fx.start();
    fx.logIn(QStringLiteral("张三"), QStringLiteral("old"));
    fx.driver.clear();
    QWidget* w = Forms::show(QStringLiteral("Editpw"));
    testing::settle();
    testing::control(w, QStringLiteral("txt"))->setFocus();   // the clerk's click into the first box
    for (const auto& [typed, next] : {std::pair{"old", "Text1"}, std::pair{"n3w", "Text2"}}) {
      QTest::keyClicks(keyTarget(w), QString::fromLatin1(typed));
      QTest::keyClick(keyTarget(w), Qt::Key_Return);
      testing::settle();
      QCOMPARE(fx.driver.texts(), QStringList());
      QCOMPARE(keyTarget(w)->objectName(), QString::fromLatin1(next));
      QVERIFY(password::matches(QStringLiteral("old"), stored()));
    }
    QTest::keyClicks(keyTarget(w), QStringLiteral("n3w"));
    QTest::keyClick(keyTarget(w), Qt::Key_Return);
    testing::settle();
    QCOMPARE(fx.driver.texts(), QStringList{QStringLiteral("更改密码成功！")});
    QVERIFY(password::matches(QStringLiteral("n3w"), stored()));
    QVERIFY(!Forms::find(QStringLiteral("Editpw")));
  }

  // A new operator by keys: his name and Enter, his password and Enter stores him with it.
  void newOperatorByKeysAlone() {
    LoginFixture fx;
    fx.start();
    fx.logIn(QStringLiteral("高级管理员"), QString());
    fx.driver.clear();
    testing::click(Forms::show(QStringLiteral("Asouquan")), QStringLiteral("Command1"));
    testing::settle();
    QWidget* d = Forms::find(QStringLiteral("Adsc1"));
    QVERIFY(d && d->isVisible());
    const auto stored = [&fx] { return fx.business.select(QStringLiteral("select 密码 from ksdl where 用户名 = ?"), {QStringLiteral("lisi")}); };
    QTest::keyClicks(keyTarget(d), QStringLiteral("lisi"));
    QTest::keyClick(keyTarget(d), Qt::Key_Return);
    testing::settle();
    QCOMPARE(fx.driver.texts(), QStringList());
    QVERIFY(!stored().next());
    QCOMPARE(keyTarget(d)->objectName(), QStringLiteral("Text3"));
    QTest::keyClicks(keyTarget(d), QStringLiteral("pw9"));
    QTest::keyClick(keyTarget(d), Qt::Key_Return);
    testing::settle();
    QVERIFY(!Forms::find(QStringLiteral("Adsc1")));
    QSqlQuery q = stored();
    QVERIFY(q.next());
    QVERIFY(password::matches(QStringLiteral("pw9"), q.value(0)));
  }

  // From a list's row, Tab and Shift+Tab each leave the list, and Tab on and on (one way or the
  // other, past a grid one types in) reaches the window's 确定 and 取消 (or 关闭).
  void tabLeavesEveryListForItsButtons() {
    LoggedIn fx;
    const QStringList keep = openForms();
    QList<WayIn> ways = waysIn(fx, keep);
    QSet<QString> tried;
    for (const WayIn& way : ways) tried << way.dialog;
    for (const QString& name : Forms::registeredForms())
      if (Forms::kindOf(name) != Forms::Kind::Window && !keep.contains(name) && !tried.contains(name)) ways << WayIn{{}, {}, name};
    QStringList left;
    for (const WayIn& way : ways) {
      closeAllBut(keep, fx);
      QPointer<QWidget> d = open(way);
      if (!d || !d->isVisible()) continue;
      Caller caller;
      fillChooser(d, caller, fx.business);
      for (QAbstractItemView* list : listsWithRows(d)) {
        const QString where = way.describe() + QLatin1Char(' ') + list->objectName();
        QPushButton* confirm = dialogkeys::confirmButton(d);
        QPushButton* cancel = dialogkeys::cancelButton(d);
        // Tab one way and the other round the window, as far as it goes, from the list's first row.
        QSet<QWidget*> reached;
        const qsizetype stops = d->findChildren<QWidget*>().size();
        for (const bool back : {false, true}) {
          const Qt::KeyboardModifiers shift = back ? Qt::ShiftModifier : Qt::NoModifier;
          list->setFocus();
          list->setCurrentIndex(list->model()->index(0, 0));
          QTest::keyClick(list, back ? Qt::Key_Backtab : Qt::Key_Tab, shift);
          QVERIFY2(d->focusWidget() != list, qPrintable(where + (back ? ": Shift+Tab" : ": Tab") + " stays in the list"));
          for (qsizetype press = 0; press < stops && d && d->focusWidget() != list; ++press) {
            reached << d->focusWidget();
            QTest::keyClick(keyTarget(d), back ? Qt::Key_Backtab : Qt::Key_Tab, shift);
          }
        }
        for (QPushButton* button : {confirm, cancel})
          QVERIFY2(!button || reached.contains(button), qPrintable(where + ": Tab never reaches " + (button ? button->text() : QString())));
        left << way.dialog;
      }
    }
    for (const char* chooser : {"XSselkaidan", "Selkaidan", "SelXsdd", "Seldd", "XS_sel_dan", "TH_sel_dan", "xianzehp", "AddHP"})
      QVERIFY2(left.contains(QString::fromLatin1(chooser)), chooser);
  }
};

QTEST_MAIN(KeyboardWalkTest)
#include "KeyboardWalkTest.moc"
