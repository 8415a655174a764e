// LORVAN_DB_TEST
// The clerk's keyboard in every registered dialog, over a database with goods, processes and open
// plans, and in every window over a populated one: Enter pressed on and on from where a dialog opens
// confirms it and never cancels it; Enter on any button of a dialog does what a click on it does, so
// Enter on 取消 stores nothing; Escape presses the 取消 or 关闭 of every window that has one,
// whatever its kind; every chooser (a dialog that takes a row of its list and goes) takes its row by
// Enter and by a double click as by its 确定 or its click.
#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/LoggedInDesk.h"
#include "app/WindowWays.h"
#include "app/RegisterForms.h"
#include "core/Protocols.h"
#include "platform/Clock.h"
#include "production/PlanService.h"
#include "purchasing/PurchaseFixture.h"
#include "shell/DuvaDe.h"
#include "shell/LoginFixture.h"
#include "widgets/form/DialogKeys.h"

using testing::buttonsOf;
using testing::closeAllBut;
using testing::contents;
using testing::formsOfKind;
using testing::keyTarget;
using testing::LoggedIn;
using testing::LoginFixture;
using testing::openForms;
using testing::WayIn;
using testing::waysIn;

namespace {

struct Desk : LoginFixture {
  Desk() {
    Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    fixture::seedPurchasing(business);
    seedPlans();
    start();
    logIn(QStringLiteral("高级管理员"), QString());
    if (!Forms::loaded<DuvaDe>()) qFatal("the login did not open the main window");
  }
  ~Desk() { Clock::setFixed(QDateTime()); }

  // An open production plan, an open material plan and two processes of the goods G1.
  void seedPlans() {
    business.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QStringLiteral("一车间")});
    docs::DocumentLine line;
    line.code = QStringLiteral("G1");
    line.name = QStringLiteral("螺丝 M6");
    line.unit = QStringLiteral("个");
    line.quantity = 10;
    line.price = 1.5;
    line.amount = 15;
    const production::PlanHeader h{QDate(2024, 5, 6), QStringLiteral("SJ-2024/05/06-0001"), QStringLiteral("一车间"),
                                   QStringLiteral("B-01"), QDate(2024, 5, 6), QDate(2024, 5, 9), QStringLiteral("张三")};
    production::savePlan(business, h, {line}, [](const QString&) { return true; });
    business.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 备注, 表, 业务员, 仓库, 已付金额, 已退金额, "
                                    "未付款, 合同号, 收款期限, 执行完毕) values (?, ?, ?, ?, 0, '', '', ?, '', 0, 0, 0, '', '', ?)"),
                     {QStringLiteral("2024/05/06"), QStringLiteral("用料计划"), QStringLiteral("YJ-2024/05/06-0001"),
                      QStringLiteral("一车间"), QStringLiteral("B-01"), QStringLiteral("否")});
    for (const char* process : {"打磨", "抛光"})
      business.execute(QStringLiteral("insert into Gjjgx (工序名称, 所属工种) values (?, ?)"),
                       {QString::fromUtf8(process), QStringLiteral("G1")});
  }
};

QStringList dialogs() { return formsOfKind(Forms::Kind::Dialog); }

struct Picked : ProcessPickerProtocol {
  QStringList processes;
  void GxS(const QString& process) override { processes << process; }
};

// Opens the dialog as its opener would; a process picker is opened on the goods G1.
QPointer<QWidget> open(const QString& name, Picked& picked) {
  QPointer<QWidget> d = Forms::show(name);
  if (auto* picker = dynamic_cast<ProcessPicker*>(d.data())) picker->Gxload(&picked, 0, 0, QStringLiteral("G1"));
  testing::settle();
  return d;
}

// The dialog's visible list with rows, its first row current.
QAbstractItemView* listWithRows(QWidget* d) {
  for (QAbstractItemView* list : d->findChildren<QAbstractItemView*>())
    if (list->isVisible() && list->model() && list->model()->rowCount() > 0 && list->window() == d) {
      list->setCurrentIndex(list->model()->index(0, 0));
      return list;
    }
  return nullptr;
}

QPoint firstRow(QAbstractItemView* list) { return list->visualRect(list->model()->index(0, 0)).center(); }

bool gone(const QPointer<QWidget>& d) { return !d || !d->isVisible(); }

void closeDialog(const QString& name, Desk& desk) {
  Forms::unload(name);
  testing::settle();
  desk.driver.messages.clear();
  desk.driver.answers.clear();
}

// What pressing a dialog's button led to.
struct Outcome {
  QString button;         // the one pressed
  QStringList pressed;    // the buttons of the dialog that were pressed, in turn
  QStringList messages;   // what the program said
  bool closed = false;
  bool cancelling = false;     // the button pressed was the dialog's 取消 or 关闭
  bool contentsKept = false;   // then: the database holds what it held
  bool operator==(const Outcome& o) const { return pressed == o.pressed && messages == o.messages && closed == o.closed; }
  QString describe() const {
    return QStringLiteral("[%1] [%2]%3").arg(pressed.join(' '), messages.join(' '), closed ? QStringLiteral(" closed") : QString());
  }
};

// Opens the dialog afresh, types into its empty boxes and presses its `index`th button, by Enter
// with the focus on it or by a click; nothing when that button is not there to press. What it types
// is new each time, so that a second entry is not refused as the first one's twin.
std::optional<Outcome> press(LoggedIn& fx, const QStringList& keep, const WayIn& way, qsizetype index, bool byEnter) {
  static int typed = 100;
  ++typed;
  closeAllBut(keep, fx);
  QPointer<QWidget> d = open(way);
  if (!d || !d->isVisible()) return std::nullopt;
  QPushButton* button = buttonsOf(d).value(index);
  if (!button || !button->isVisible() || !button->isEnabled()) return std::nullopt;
  for (QLineEdit* box : d->findChildren<QLineEdit*>())
    if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && box->text().isEmpty() && box->echoMode() == QLineEdit::Normal &&
        !qobject_cast<QAbstractSpinBox*>(box->parentWidget()) && !qobject_cast<QComboBox*>(box->parentWidget()))
      box->setText(QString::number(typed));
  Outcome out;
  out.button = button->objectName();
  QObject watch;
  for (QPushButton* b : buttonsOf(d))
    QObject::connect(b, &QPushButton::clicked, &watch, [&out, name = b->objectName()] { out.pressed << name; });
  const qsizetype said = fx.driver.messages.size();
  out.cancelling = button == dialogkeys::cancelButton(d);
  const QByteArray before = out.cancelling ? contents(fx.business) : QByteArray();
  if (byEnter) {
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
  } else {
    button->click();
  }
  testing::settle();
  out.messages = fx.driver.texts().mid(said);
  out.closed = !d || !d->isVisible();
  out.contentsKept = out.cancelling && contents(fx.business) == before;
  return out;
}

}  // namespace

class DialogKeysTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // An edit dialog (boxes to type into, 确定 and 取消): Enter pressed again and again where the
  // focus goes presses 确定 before 取消 is ever pressed.
  void enterConfirmsEveryEditDialog() {
    Desk desk;
    int dialogsChecked = 0;
    for (const QString& name : dialogs()) {
      Picked picked;
      QPointer<QWidget> d = open(name, picked);
      if (gone(d)) continue;
      QPushButton* confirm = dialogkeys::confirmButton(d);
      QPushButton* cancel = dialogkeys::cancelButton(d);
      const bool boxes = !d->findChildren<QLineEdit*>().isEmpty();
      if (!confirm || !cancel || !boxes || listWithRows(d)) {
        closeDialog(name, desk);
        continue;
      }
      ++dialogsChecked;
      const QString confirmText = confirm->text(), cancelText = cancel->text();
      QSignalSpy confirmed(confirm, &QPushButton::clicked), cancelled(cancel, &QPushButton::clicked);
      // What a person types first: a dialog may keep the focus in an empty name box, and its
      // first box is the one it names the entry by.
      if (auto* first = qobject_cast<QLineEdit*>(keyTarget(d)); first && first->text().isEmpty()) first->setText(QStringLiteral("1"));
      if (auto* first = d->findChild<QLineEdit*>(); first && first->isVisible() && first->text().isEmpty()) first->setText(QStringLiteral("1"));
      // Enter walks the boxes one by one before the last presses 确定, unless the walk comes to a
      // box that keeps its Enter to itself.
      const qsizetype presses = testing::boxesOf(d).size() + 2;
      bool kept = false;
      for (qsizetype press = 0; press < presses && confirmed.isEmpty() && cancelled.isEmpty() && !gone(d) && !kept; ++press) {
        QWidget* box = testing::boxOf(keyTarget(d));
        QTest::keyClick(keyTarget(d), Qt::Key_Return);
        testing::settle();
        kept = !gone(d) && testing::keepsItsEnter(name, box) && testing::boxOf(keyTarget(d)) == box;
      }
      QVERIFY2(cancelled.isEmpty(), qPrintable(name + ": Enter pressed " + cancelText));
      // A box's own Enter may run what 确定 runs and close the dialog without pressing it.
      QVERIFY2(!confirmed.isEmpty() || gone(d) || kept, qPrintable(name + ": Enter never pressed " + confirmText));
      closeDialog(name, desk);
    }
    QVERIFY(dialogsChecked > 10);
  }

  // A chooser takes its list's row and goes, by its 确定 (or, without one, by a click on the row);
  // Enter on the row and a double click on it do the same.
  void choosersTakeTheirRowByEnterAndDoubleClick() {
    Desk desk;
    QStringList choosers;
    for (const QString& name : dialogs()) {
      Picked picked;
      QPointer<QWidget> d = open(name, picked);
      QAbstractItemView* list = gone(d) ? nullptr : listWithRows(d);
      if (!list) {
        closeDialog(name, desk);
        continue;
      }
      if (QPushButton* confirm = dialogkeys::confirmButton(d))
        confirm->click();
      else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, firstRow(list));
      testing::settle();
      const bool chooser = gone(d);
      closeDialog(name, desk);
      if (!chooser) continue;
      choosers << name;
      const QStringList firstTaken = picked.processes;

      picked.processes.clear();
      d = open(name, picked);
      list = listWithRows(d);
      QVERIFY2(list, qPrintable(name));
      QTest::keyClick(list, Qt::Key_Return);
      testing::settle();
      QVERIFY2(gone(d), qPrintable(name + ": Enter did not take the row"));
      QCOMPARE(picked.processes, firstTaken);
      closeDialog(name, desk);

      picked.processes.clear();
      d = open(name, picked);
      list = listWithRows(d);
      QVERIFY2(list, qPrintable(name));
      // A person's double click: a press and release, then the second press.
      QTest::mousePress(list->viewport(), Qt::LeftButton, {}, firstRow(list));
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, firstRow(list));
      if (!gone(d)) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, firstRow(list));
      testing::settle();
      QVERIFY2(gone(d), qPrintable(name + ": a double click did not take the row"));
      QCOMPARE(picked.processes, firstTaken);
      closeDialog(name, desk);
    }
    for (const char* known : {"SCxz", "Scylxz", "SellGx"})
      QVERIFY2(choosers.contains(QString::fromLatin1(known)), qPrintable(choosers.join(' ')));
  }

  // Enter on each button of every dialog does what a click on it does: the same buttons pressed,
  // the same messages, the dialog closed alike. Enter on 取消 or 关闭 closes the dialog and leaves
  // the database as it was, whatever was typed.
  void enterOnAButtonDoesWhatItsClickDoes() {
    LoggedIn fx;
    const QStringList keep = openForms();
    const QList<WayIn> ways = waysIn(fx, keep);
    QSet<QString> reached;
    int cancels = 0;
    for (const WayIn& way : ways) {
      QPointer<QWidget> d = open(way);
      const qsizetype count = d ? buttonsOf(d).size() : 0;
      for (qsizetype i = 0; i < count; ++i) {
        const std::optional<Outcome> clicked = press(fx, keep, way, i, false);
        if (!clicked) continue;
        const QString button = clicked->button;
        const std::optional<Outcome> entered = press(fx, keep, way, i, true);
        QVERIFY2(entered, qPrintable(way.describe() + " " + button));
        QVERIFY2(*entered == *clicked, qPrintable(way.describe() + QStringLiteral(": Enter on %1 did %2, its click %3")
                                                                     .arg(button, entered->describe(), clicked->describe())));
        if (entered->cancelling) {
          QVERIFY2(entered->closed && entered->contentsKept, qPrintable(way.describe() + ": Enter on " + button + " stored or stayed"));
          ++cancels;
        }
        reached << way.dialog;
      }
      closeAllBut(keep, fx);
    }
    // Lists open their edit dialogs, and the dialogs of the work area are among them.
    for (const char* dialog : {"gysaddnew", "gysedit", "KeHuadd", "Ygedit", "lorvan_edit", "AddHP", "CydwE", "DequEdit", "HPlbEd",
                               "JJgxEdit", "JJgzEdit", "PcEdit", "Adsc1", "Editpw", "AdminSC", "SCxz", "Selkaidan"})
      QVERIFY2(reached.contains(QString::fromLatin1(dialog)), dialog);
    QVERIFY(cancels > 30);
  }

  // Escape presses the 取消 or 关闭 of every window that has one, whatever its kind, and closes a
  // dialog without one: without a word and without a change.
  void escapeCancelsEveryWindow() {
    LoggedIn fx;
    int dialogs = 0;
    QStringList others;   // the windows of the work area with a 取消 or 关闭
    for (const QString& name : Forms::registeredForms()) {
      const Forms::Kind kind = Forms::kindOf(name);
      if (kind == Forms::Kind::Window) continue;
      const bool wasOpen = Forms::find(name) != nullptr;
      QPointer<QWidget> w = Forms::show(name);
      testing::settle();
      if (!w || !w->isVisible()) continue;
      QPushButton* cancel = dialogkeys::cancelButton(w);
      if (cancel || kind == Forms::Kind::Dialog) {
        if (kind == Forms::Kind::Dialog)
          ++dialogs;
        else
          others << name;
        int pressed = 0;
        QObject watch;
        if (cancel) QObject::connect(cancel, &QPushButton::clicked, &watch, [&pressed] { ++pressed; });
        const QString caption = cancel ? cancel->text() : QString();
        const qsizetype said = fx.driver.messages.size();
        const QByteArray before = contents(fx.business);
        QTest::keyClick(keyTarget(w), Qt::Key_Escape);
        testing::settle();
        QVERIFY2(!cancel || pressed == 1, qPrintable(name + ": Escape did not press " + caption));
        QVERIFY2(!w || !w->isVisible(), qPrintable(name + " stays open on Escape"));
        QCOMPARE(fx.driver.texts().mid(said), QStringList());
        QVERIFY2(contents(fx.business) == before, qPrintable(name + ": Escape changed the database"));
      }
      Forms::unload(name);
      testing::settle();
      if (wasOpen) Forms::show(name);
    }
    QVERIFY(dialogs > 15);
    QVERIFY(others.size() > 30);
    for (const char* dialogInTheWorkArea : {"Editpw", "AdminSC"}) QVERIFY(others.contains(QString::fromLatin1(dialogInTheWorkArea)));
  }

  // Enter outside the boxes presses a dialog's confirming button, or takes a list's current row as
  // a double click would; 确定 stands before 取消.
  void enterConfirmsEveryDialog() {
    LoggedIn fx;
    int confirmed = 0;
    for (const QString& name : formsOfKind(Forms::Kind::Dialog)) {
      QPointer<QWidget> d = Forms::show(name);
      testing::settle();
      if (!d || !d->isVisible()) continue;
      QPushButton* confirm = dialogkeys::confirmButton(d);
      QPushButton* cancel = dialogkeys::cancelButton(d);
      if (confirm && cancel) {
        const QPoint a = confirm->mapTo(d, QPoint()), b = cancel->mapTo(d, QPoint());
        QVERIFY2(a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()), qPrintable(name + ": 取消 before 确定"));
      }
      QWidget* target = keyTarget(d);
      // Enter in a box walks on to the next: 确定 is pressed from the last.
      if (const QList<QWidget*> boxes = testing::boxesOf(d); boxes.contains(testing::boxOf(target))) {
        target = boxes.last();
        target->setFocus();
      }
      auto* list = qobject_cast<QAbstractItemView*>(target);
      if (list && list->model() && list->model()->rowCount() > 0) {
        list->setCurrentIndex(list->model()->index(0, 0));
        QSignalSpy taken(list, &QAbstractItemView::doubleClicked);
        QTest::keyClick(target, Qt::Key_Return);
        if (!taken.isEmpty()) ++confirmed;
      } else if (confirm && !testing::keepsItsEnter(name, target)) {
        QSignalSpy pressed(confirm, &QPushButton::clicked);
        QTest::keyClick(d, Qt::Key_Return);
        QVERIFY2(pressed.size() == 1, qPrintable(name + ": Enter did not press " + confirm->text()));
        ++confirmed;
      }
      testing::settle();
      fx.driver.messages.clear();
      Forms::unload(name);
      testing::settle();
    }
    QVERIFY(confirmed > 5);
  }


  // The employee dialog stays open after 确定 for the next employee while its list shows the one
  // stored: the keyboard stays with the dialog, so Escape closes it at once.
  void escapeClosesTheEmployeeDialogAfterItsOk() {
    Desk desk;
    QWidget* list = Forms::show(QStringLiteral("YgzlD"));
    testing::settle();
    testing::click(list, QStringLiteral("Command1"));
    testing::settle();
    QPointer<QWidget> dialog = Forms::find(QStringLiteral("Ygedit"));
    QVERIFY(dialog && dialog->isVisible());
    testing::type(dialog, QStringLiteral("Text1(0)"), QStringLiteral("王五"));
    testing::type(dialog, QStringLiteral("Text1(1)"), QStringLiteral("E09"));
    testing::click(dialog, QStringLiteral("Command1"));
    testing::settle();
    QCOMPARE(desk.business.scalar(QStringLiteral("select count(*) from ygzl where 员工编号 = 'E09'")).toInt(), 1);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(QApplication::activeWindow(), dialog.data());
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(keys);
    QTest::keyClick(keys, Qt::Key_Escape);
    testing::settle();
    QVERIFY(gone(dialog));
  }
};

QTEST_MAIN(DialogKeysTest)
#include "DialogKeysTest.moc"
