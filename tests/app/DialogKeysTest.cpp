// LORVAN_DB_TEST
// The clerk's keyboard in every registered dialog, over a database with goods, processes and open
// plans: Enter pressed on and on from where a dialog opens confirms it and never cancels it; every
// chooser (a dialog that takes a row of its list and goes) takes its row by Enter and by a double
// click as by its 确定 or its click.
#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/RegisterForms.h"
#include "core/Protocols.h"
#include "platform/Clock.h"
#include "production/PlanService.h"
#include "purchasing/PurchaseFixture.h"
#include "shell/DuvaDe.h"
#include "shell/LoginFixture.h"
#include "widgets/form/DialogKeys.h"

using testing::LoginFixture;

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

QStringList dialogs() {
  QStringList out;
  for (const QString& name : Forms::registeredForms())
    if (Forms::kindOf(name) == Forms::Kind::Dialog) out << name;
  return out;
}

QWidget* keyTarget(QWidget* window) {
  QWidget* focus = window->focusWidget();
  return focus && focus->isVisible() ? focus : window;
}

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
      for (int press = 0; press < 12 && confirmed.isEmpty() && cancelled.isEmpty() && !gone(d); ++press) {
        QTest::keyClick(keyTarget(d), Qt::Key_Return);
        testing::settle();
      }
      QVERIFY2(cancelled.isEmpty(), qPrintable(name + ": Enter pressed " + cancelText));
      // A box's own Enter may run what 确定 runs and close the dialog without pressing it.
      QVERIFY2(!confirmed.isEmpty() || gone(d), qPrintable(name + ": Enter never pressed " + confirmText));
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
