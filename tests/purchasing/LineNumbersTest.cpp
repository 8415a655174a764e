// LORVAN_DB_TEST
// The figures of a document line are numbers from the picker or the typed cell to the stored line:
// the line holds what was picked or typed (kept to the places its column keeps), the grid shows it in
// its pattern, the total adds the amounts in whole cents, and the save stores the numbers held.
#include <QtTest>

#include <QLabel>
#include <QTableWidget>

#include "purchasing/PurchaseFixture.h"
#include "support/FormTest.h"
#include "widgets/document/DocumentForm.h"
#include "support/Widgets.h"

namespace line_numbers_test {

using docs::LineRole;

namespace {
// The receipt grid's columns.
enum Column { Code = 0, Quantity = 4, Price = 5, Amount = 6 };

QString cell(QWidget* f, int row, int column) {
  const QTableWidgetItem* i = testing::control<QTableWidget>(f, "MSHFlexGrid1")->item(row, column);
  return i ? i->text() : QString();
}
}  // namespace

class LineNumbersTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver); }

  // A quantity typed in the picker stays as typed until it is stored to four places; the price is
  // kept to the cent, and the amount is the quantity to four places at that price.
  void pickedFiguresReachTheStoredLine() {
    docs::DocumentForm* f = open();
    f->Addg(fixture::picked("G1", "螺丝 M6", 1.23456, 2.675));
    const docs::Line l = f->buffer().lines().first();
    QCOMPARE(l.number(LineRole::Quantity).value_or(-1), 1.23456);
    QCOMPARE(l.number(LineRole::Price).value_or(-1), 2.68);
    QCOMPARE(l.number(LineRole::Amount).value_or(-1), 3.31);
    QCOMPARE(QStringList({cell(f, 0, Quantity), cell(f, 0, Price), cell(f, 0, Amount)}),
             QStringList({"1.2346", "2.68", "3.31"}));
    save(f);
    QCOMPARE(stored(), QStringList({"1.2346", "2.68", "3.31"}));
  }

  // A typed figure is read once, as the entry rules read it, and the line keeps that number.
  void typedFiguresAreKeptAsNumbers_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("shown");    // quantity, price, amount cells
    QTest::addColumn<QStringList>("saved");    // quantity, price, amount stored
    QTest::newRow("grouped thousands") << " 1,234.5 " << "2" << QStringList{"1234.5", "2.00", "2,469.00"}
                                       << QStringList{"1234.5", "2", "2469"};
    QTest::newRow("trailing point") << "12." << ".5" << QStringList{"12", "0.50", "6.00"} << QStringList{"12", "0.5", "6"};
    QTest::newRow("more places than kept") << "0.123456" << "1,000.005" << QStringList{"0.1235", "1000.01", "123.50"}
                                           << QStringList{"0.1235", "1000.01", "123.5"};
  }
  void typedFiguresAreKeptAsNumbers() {
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    docs::DocumentForm* f = open();
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Quantity, quantity);
    f->enterCell(0, Price, price);
    QTEST(QStringList({cell(f, 0, Quantity), cell(f, 0, Price), cell(f, 0, Amount)}), "shown");
    save(f);
    QTEST(stored(), "saved");
  }

  // Many small amounts add up to the cent.
  void totalAddsAmountsInCents() {
    docs::DocumentForm* f = open();
    for (int i = 0; i < 30; ++i) f->Addg(fixture::picked("G2", "垫片", 1, 0.1));
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("3.00"));
  }

private:
  docs::DocumentForm* open() {
    auto* f = static_cast<docs::DocumentForm*>(Forms::show("shouhuo"));
    testing::choose(f, "Combo1", "华丰五金");
    testing::choose(f, "Combo2", "成品仓");
    return f;
  }
  void save(docs::DocumentForm* f) {
    driver->clear();
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar("select count(*) from Csouhuo").toInt(), 1);
  }
  // The first stored line's quantity, price and amount, as numbers written out plainly.
  QStringList stored() {
    QSqlQuery q = dbs->business.select("select 数量, 成本价格, 金额 from Csouhuo order by ID");
    if (!q.next()) return {};
    return {docs::plainNumber(q.value(0).toDouble()), docs::plainNumber(q.value(1).toDouble()),
            docs::plainNumber(q.value(2).toDouble())};
  }
};

QTEST_MAIN(LineNumbersTest)

}  // namespace line_numbers_test

#include "LineNumbersTest.moc"
