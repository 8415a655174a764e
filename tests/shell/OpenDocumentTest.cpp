// LORVAN_DB_TEST
#include <QtTest>

#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>

#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/Form.h"
#include "widgets/form/Forms.h"
#include "shell/OpenDocument.h"
#include "core/Protocols.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"

namespace {

// A document form as far as opening by number reaches it: the date picker, the number box and
// the previous-document search over the document index.
class FakeDocument : public Form, public DocumentFormInterface {
public:
  // The object names match the member names, so the two controls can also be found by name from
  // outside the class.
  FakeDocument() {
    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
  }
  // Takes the highest number strictly below the one in the box and dated no later than the picker.
  // Numbers are compared as text, which works while all serials have four digits. When nothing is
  // found, the form and the counter stay as they were.
  void QianDan() override {
    QSqlQuery q = app::mainConnection().select(
        QStringLiteral("select 单号, 日期 from SearchDG where 业务类型 = ? and 日期 <= ? and 单号 < ? "
                       "order by 单号 desc limit 1"),
        {QStringLiteral("销售开单"), DTPicker1->date().toString(QStringLiteral("yyyy/MM/dd")), Text1->text()});
    if (!q.next()) {
      ui::msgBox(QStringLiteral("已经是第一张单据！"), QStringLiteral("提示"));
      return;
    }
    Text1->setText(q.value(0).toString());
    DTPicker1->setDate(QDate::fromString(q.value(1).toString(), QStringLiteral("yyyy/MM/dd")));
    ++browsed;
  }
  // QianDan() reads both controls, so they are filled first. The result is true even when the
  // search found nothing.
  bool showBefore(const QDate& date, const QString& number) override {
    DTPicker1->setDate(date);
    Text1->setText(number);
    QianDan();
    return true;
  }
  void setViewOnly(bool on) override { viewOnly = on; }
  bool holdsUnsavedLines() const override { return false; }

  QDateEdit* DTPicker1;
  QLineEdit* Text1;
  bool viewOnly = false;
  int browsed = 0;
};

}  // namespace

// Opens documents by number through a form that searches a real index table. The form is
// registered once, and init() closes it before each test and data row, so every case starts with
// browsed at 0.
class OpenDocumentTest : public QObject {
  Q_OBJECT
  testing::TestDatabases dbs_;
  testing::ScriptedDriver driver_;

  void addDocument(const QString& number, const QString& date) {
    dbs_.business.execute(QStringLiteral("insert into SearchDG (日期, 单号, 业务类型) values (?, ?, ?)"),
                          {date, number, QStringLiteral("销售开单")});
  }
  // Null while the form is not open, which the tests use to show that nothing was opened.
  FakeDocument* form() { return static_cast<FakeDocument*>(Forms::find(QStringLiteral("XSkaidan"))); }

private slots:
  void initTestCase() {
    dbs_.installAsAppState();
    // the document index as far as the search reads it (the full table where it exists already)
    dbs_.business.execute(QStringLiteral("create table if not exists SearchDG (日期 varchar(10), 单号 varchar(20), "
                                         "业务类型 varchar(20))"));
    Forms::registerForm(QStringLiteral("XSkaidan"), [] { return static_cast<QWidget*>(new FakeDocument); });
    // Serial 0005 is missing on purpose and plays the deleted document. Nothing precedes 0001, and
    // 9998 and 9999 test the upper end of the serials.
    addDocument(QStringLiteral("KD-2003/08/01-0001"), QStringLiteral("2003/08/01"));
    addDocument(QStringLiteral("KD-2003/08/01-0004"), QStringLiteral("2003/08/01"));
    addDocument(QStringLiteral("KD-2003/08/01-0006"), QStringLiteral("2003/08/01"));
    addDocument(QStringLiteral("KD-2003/08/01-0007"), QStringLiteral("2003/08/01"));
    addDocument(QStringLiteral("KD-2003/08/01-0008"), QStringLiteral("2003/08/01"));
    addDocument(QStringLiteral("KD-2003/08/02-9998"), QStringLiteral("2003/08/02"));
    addDocument(QStringLiteral("KD-2003/08/02-9999"), QStringLiteral("2003/08/02"));
    addDocument(QStringLiteral("KD-2003/08/03-0001"), QStringLiteral("2003/08/03"));
  }
  void init() {
    Forms::unloadAll();
    driver_.messages.clear();
    // Module 16 is the right to the sales invoice; one test takes it away again.
    app::session().modules = {16};
  }
  void cleanupTestCase() { Forms::unloadAll(); }

  // The form searches strictly below its number box, so to show 0007 the box must be given
  // something above 0007 but not above 0008. Serial 9999 is the hard case: as text, 10000 sorts
  // before 9999. In the row with the earlier date, the picker must end up no earlier than
  // 2003/08/02, or the date condition would hide the document.
  void opensTheDocumentWithThatNumber_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shown");     // number on show; empty: form not opened
    QTest::addColumn<QString>("message");   // the form's own message, if any
    const QDate day(2003, 8, 1);
    QTest::newRow("exact number") << "KD" << "KD-2003/08/01-0007" << day << "KD-2003/08/01-0007" << "";
    QTest::newRow("first serial") << "KD" << "KD-2003/08/01-0001" << day << "KD-2003/08/01-0001" << "";
    QTest::newRow("serial 9999") << "KD" << "KD-2003/08/02-9999" << QDate(2003, 8, 2) << "KD-2003/08/02-9999" << "";
    QTest::newRow("later date") << "KD" << "KD-2003/08/01-0006" << QDate(2003, 9, 30) << "KD-2003/08/01-0006" << "";
    QTest::newRow("earlier date, found by number")
        << "KD" << "KD-2003/08/02-9998" << QDate(2003, 7, 1) << "KD-2003/08/02-9998" << "";
    QTest::newRow("deleted: nearest earlier") << "KD" << "KD-2003/08/01-0005" << day << "KD-2003/08/01-0004" << "";
    QTest::newRow("deleted: none earlier") << "KD" << "KD-2003/07/31-0003" << QDate(2003, 7, 31) << ""
                                           << "已经是第一张单据！";
    QTest::newRow("lower-case prefix") << "kd" << "kd-2003/08/01-0007" << day << "" << "";
    QTest::newRow("unknown prefix") << "ZZ" << "ZZ-2003/08/01-0007" << day << "" << "";
  }
  void opensTheDocumentWithThatNumber() {
    QFETCH(QString, prefix);
    QFETCH(QString, number);
    QFETCH(QDate, date);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QWidget* w = OpenDocument(prefix, date, number);
    // A prefix that is unknown or in the wrong case opens no form and raises no message.
    if (prefix != QLatin1String("KD")) {
      QVERIFY(!w);
      QVERIFY(!form());
      QVERIFY(driver_.messages.isEmpty());
      return;
    }
    QCOMPARE(w, static_cast<QWidget*>(form()));
    QVERIFY(form()->isVisible());
    // In the row with nothing earlier the form is open all the same, but its search found no
    // document and browsed stays 0.
    QCOMPARE(form()->browsed, shown.isEmpty() ? 0 : 1);
    if (!shown.isEmpty()) {
      QCOMPARE(form()->Text1->text(), shown);
      // The date is part of the number: ten characters from position 3 of KD-2003/08/01-0007 give
      // 2003/08/01.
      QCOMPARE(form()->DTPicker1->date().toString(QStringLiteral("yyyy/MM/dd")), shown.mid(3, 10));
    }
    QCOMPARE(driver_.lastText(), message);
  }

  void openFormIsReplacedAndRightsAreChecked() {
    OpenDocument(QStringLiteral("KD"), QDate(2003, 8, 1), QStringLiteral("KD-2003/08/01-0007"));
    QVERIFY(!form()->viewOnly);
    // a user without the sales invoice module may look, not change
    app::session().modules = {13, 17};
    OpenDocument(QStringLiteral("KD"), QDate(2003, 8, 1), QStringLiteral("KD-2003/08/01-0008"));
    QCOMPARE(form()->Text1->text(), QStringLiteral("KD-2003/08/01-0008"));
    // A count of 2 shows that the second call used the form already open, since a new one would
    // have started again from 0.
    QCOMPARE(form()->browsed, 2);
    QVERIFY(form()->viewOnly);
  }
};

QTEST_MAIN(OpenDocumentTest)
#include "OpenDocumentTest.moc"
