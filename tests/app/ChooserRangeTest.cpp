// LORVAN_DB_TEST
// Every chooser of an earlier document, over a populated database, hands over only documents of the
// dates its boxes show. Enter in a date lists the documents anew by the dates shown and goes on (从
// to 至, 至 to the list); Enter on the list takes its row. 确定 under dates typed since the list
// was read lists anew and takes nothing.
#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app/LoggedInDesk.h"
#include "app/RegisterForms.h"
#include "core/Protocols.h"
#include "widgets/document/SourceChooser.h"
#include "widgets/form/QueryModel.h"


namespace chooser_range_test {

using testing::keyTarget;
using testing::LoggedIn;

// The document the chooser serves: what it was handed.
struct Caller : QObject, SourceDocumentChooser {
  QString partner;
  QStringList sources;   // the source number of every line handed over
  void AddG_O(const SourceLine& s) override { sources << s.line.source; }
  QString chooserPartner() const override { return partner; }
};

// The newest document the chooser lists, of any partner.
struct Newest {
  QString partner, number;
  QDate date;
};

Newest newestOf(db::Connection& business, const choosers::ChooserSettings& settings) {
  QStringList marks;
  QVariantList kinds;
  for (const choosers::ListedKind& k : settings.kinds) {
    marks << QStringLiteral("?");
    kinds << k.kind;
  }
  QSqlQuery q = business.select(QStringLiteral("select 名称, 单号, 日期 from SearchDG where 业务类型 in (") + marks.join(',') +
                                    QStringLiteral(") order by 日期 desc"),
                                kinds);
  if (!q.next()) return {};
  return {q.value(0).toString().trimmed(), q.value(1).toString(), QDate::fromString(q.value(2).toString(), QStringLiteral("yyyy/MM/dd"))};
}

QDate dateOf(db::Connection& business, const QString& number) {
  return QDate::fromString(business.scalar(QStringLiteral("select 日期 from SearchDG where 单号 = ?"), {number}).toString(),
                           QStringLiteral("yyyy/MM/dd"));
}

// Types a date into a date box as a person does: into the box, then year, month and day, each
// section moving on to the next when full.
void typeDate(QDateEdit* box, const QDate& date) {
  box->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(keyTarget(box->window()), date.toString(QStringLiteral("yyyyMMdd")));
}


class ChooserRangeTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // The newest document's date is N. `from` and `to` are days from N, typed in that order;
  // `enter`: each date is followed by Enter and the list's row is taken by Enter; else the
  // dates are typed and 确定 is clicked. `takes`: whether the newest document is handed over.
  void onlyTheDatesShownAreTaken_data() {
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("takes");
    for (const char* chooser : {"Seldd", "SelXsdd", "TH_sel_dan", "XS_sel_dan"}) {
      const QString c = QString::fromLatin1(chooser);
      QTest::newRow(qPrintable(c + ": 至 before it, Enter")) << c << -30 << -1 << true << false;
      QTest::newRow(qPrintable(c + ": 至 before it, 确定")) << c << -30 << -1 << false << false;
      QTest::newRow(qPrintable(c + ": from it, Enter")) << c << 0 << 0 << true << true;
    }
  }
  void onlyTheDatesShownAreTaken() {
    QFETCH(QString, chooser);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, enter);
    QFETCH(bool, takes);
    LoggedIn fx;
    QPointer<QWidget> w = Forms::show(chooser);
    auto* dialog = dynamic_cast<choosers::SourceChooser*>(w.data());
    QVERIFY(dialog);
    const Newest newest = newestOf(fx.business, dialog->settings());
    QVERIFY2(newest.date.isValid(), "the populated database has a document to choose");
    // Nothing of the newest is taken yet, so it has lines to hand over.
    const choosers::ChooserSettings& settings = dialog->settings();
    if (!settings.fields.taken.isEmpty())
      for (const choosers::ListedKind& k : settings.kinds)
        fx.business.execute(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set ") + settings.fields.taken +
                                QStringLiteral(" = 0 where 单号 = ?"),
                            {newest.number});
    Caller caller;
    caller.partner = newest.partner;
    dialog->chooseFor(&caller);   // listed from the chooser's first day to today: the newest among them
    testing::settle();
    auto* list = w->findChild<QTableView*>(QStringLiteral("MSHFlexGrid1"));
    auto* fromBox = w->findChild<QDateEdit*>(QStringLiteral("DTPicker1"));
    auto* toBox = w->findChild<QDateEdit*>(QStringLiteral("DTPicker2"));
    QVERIFY(list->model()->rowCount() > 0);

    const QDate first = newest.date.addDays(from), last = newest.date.addDays(to);
    typeDate(fromBox, first);
    if (enter) {
      QTest::keyClick(keyTarget(w), Qt::Key_Return);
      QCOMPARE(w->focusWidget(), toBox);
    }
    typeDate(toBox, last);
    QCOMPARE(fromBox->date(), first);
    QCOMPARE(toBox->date(), last);
    if (enter) {
      QTest::keyClick(keyTarget(w), Qt::Key_Return);
      testing::settle();
      QVERIFY2(w && w->isVisible(), "Enter in 至 closed the chooser");
      QVERIFY2(caller.sources.isEmpty(), "Enter in 至 took a document");
      QCOMPARE(w->focusWidget(), list);
      QTest::keyClick(keyTarget(w), Qt::Key_Return);
    } else {
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
      testing::settle();
      QVERIFY2(w && w->isVisible(), "确定 over a list of other dates closed the chooser");
      QVERIFY2(caller.sources.isEmpty(), "确定 over a list of other dates took a document");
    }
    testing::settle();
    // What the list shows, and so what can be taken, lies within the dates shown.
    if (w) {
      auto* rows = static_cast<QueryModel*>(list->model());
      for (int r = 0; r < rows->rowCount(); ++r) {
        const QDate d = QDate::fromString(rows->value(r, QStringLiteral("日期")).toString(), QStringLiteral("yyyy/MM/dd"));
        QVERIFY2(d >= first && d <= last, qPrintable(rows->value(r, QStringLiteral("单号")).toString() + " listed"));
      }
    }
    for (const QString& number : std::as_const(caller.sources)) {
      const QDate d = dateOf(fx.business, number);
      QVERIFY2(d >= first && d <= last, qPrintable(number + " of " + d.toString(Qt::ISODate) + " taken"));
    }
    QCOMPARE(caller.sources.contains(newest.number), takes);
    if (w) w->close();
  }
};

QTEST_MAIN(ChooserRangeTest)

}  // namespace chooser_range_test

#include "ChooserRangeTest.moc"
