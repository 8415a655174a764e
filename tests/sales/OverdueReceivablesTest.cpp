// LORVAN_DB_TEST
// The overdue receivables: which invoices are listed and in which order, the invoice opened,
// and a print that holds exactly the listed rows.
#include <QtTest>

#include <QTableView>

#include "platform/Clock.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "widgets/form/Forms.h"

namespace overdue_receivables_test {

class OverdueReceivablesTest : public testing::FormTest {
  Q_OBJECT
  QStringList openedNumbers;

  void invoice(const QString& number, const QString& deadline, const QString& open, const QString& type = "销售开单") {
    dbs->business.execute("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 业务员, 未付款, 收款期限) "
                          "values ('2024/05/01', ?, ?, 'O''Neil', 12, '张三', ?, ?)",
                          {type, number, open, deadline});
  }
  QStringList listed(ReportWindow* f) {
    QStringList out;
    for (int r = 0; r < f->grid()->model()->rowCount(); ++r) out << f->grid()->model()->index(r, 2).data().toString();
    return out;
  }

private slots:
  void init() {
    startForms();
    Clock::setFixed(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
  }

  void selection_data() {
    QTest::addColumn<QString>("deadline");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("listed");
    QTest::newRow("due yesterday") << "2024/05/30" << "12.00" << "销售开单" << true;
    QTest::newRow("due today") << "2024/05/31" << "12.00" << "销售开单" << false;
    QTest::newRow("settled") << "2024/05/30" << "0.00" << "销售开单" << false;
    QTest::newRow("zero") << "2024/05/30" << "0" << "销售开单" << false;
    QTest::newRow("empty") << "2024/05/30" << "" << "销售开单" << false;
    QTest::newRow("negative") << "2024/05/30" << "-5.00" << "销售开单" << false;
    QTest::newRow("thousands") << "2024/01/02" << "1,234.00" << "销售开单" << true;
    QTest::newRow("not an invoice") << "2024/05/30" << "12.00" << "采购收货" << false;
  }
  void selection() {
    QFETCH(QString, deadline);
    QFETCH(QString, open);
    QFETCH(QString, type);
    QFETCH(bool, listed);
    invoice("KD-2024/05/01-0001", deadline, open, type);
    QCOMPARE(testing::report("ChaoqiYS")->grid()->model()->rowCount(), listed ? 1 : 0);
  }

  // By deadline, ties by entry order; 单据 opens the first row until another is clicked; the print
  // holds the listed rows in their order, even when the table changed after the list was read, under
  // the document type at the top right and over the print time.
  void orderOpenAndPrint() {
    invoice("KD-2024/05/01-0003", "2024/05/20", "30.00");
    invoice("KD-2024/05/01-0001", "2024/05/10", "10.00");
    invoice("KD-2024/05/01-0002", "2024/05/20", "20.00");
    auto* f = testing::report("ChaoqiYS");
    f->setDocumentOpener([this](const QString& prefix, const QDate& date, const QString& number) {
      openedNumbers << prefix + " " + date.toString("yyyy/MM/dd") + " " + number;
      return nullptr;
    });
    const QStringList order{"KD-2024/05/01-0001", "KD-2024/05/01-0003", "KD-2024/05/01-0002"};
    QCOMPARE(listed(f), order);
    QVERIFY(!testing::control<QWidget>(f, "DTPicker1")->isVisible());

    testing::click(f, "Command4");
    f->grid()->setCurrentIndex(f->grid()->model()->index(2, 0));
    testing::click(f, "Command4");
    QCOMPARE(openedNumbers, QStringList({"KD 2024/05/01 KD-2024/05/01-0001", "KD 2024/05/01 KD-2024/05/01-0002"}));

    invoice("KD-2024/05/01-0004", "2024/05/01", "40.00");
    testing::click(f, "Command2");
    const QString& text = driver->lastReportText;
    QVERIFY(text.contains("超　期　应　收　款"));
    QCOMPARE(driver->reportAlignment("类型:销售开单"), Qt::AlignRight);
    QVERIFY(text.contains("2024/05/31 09:00:00"));   // printed at
    QVERIFY(!text.contains("KD-2024/05/01-0004"));
    QVERIFY(text.indexOf(order[0]) < text.indexOf(order[1]) && text.indexOf(order[1]) < text.indexOf(order[2]));
  }
};

QTEST_MAIN(OverdueReceivablesTest)

}  // namespace overdue_receivables_test

#include "OverdueReceivablesTest.moc"
