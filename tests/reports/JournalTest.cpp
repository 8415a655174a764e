// LORVAN_DB_TEST
// The business journal: the documents found for a table of condition sets, whatever order the
// conditions were defined in; hostile texts find rows or none, never an error; the show button
// opens the row's document (view-only without its right) and the print holds the grid's rows.
#include <QtTest>

#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "reports/YewuDH.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

namespace journal_test {

using testing::control;

namespace {
// Checks the business journal by setting its conditions, pressing the search button and reading
// the document numbers from the result grid. Four index rows, written before each test together
// with a fixed date of 2024/04/30, are the whole stock of data. They are spread over two kinds of
// document, two months and four amounts, so that a condition set can be told by the numbers it
// finds. Changing the session's modules between steps shows which action asks for which right.
const QString r1 = QStringLiteral("KD-2024/03/05-0001"), r2 = QStringLiteral("KD-2024/03/31-0001"),
              r3 = QStringLiteral("KD-2024/04/01-0001"), r4 = QStringLiteral("SH-2024/03/10-0001");
}  // namespace

// The controls are addressed by name. The grid with results and the grid with only a header take
// turns being visible, which the tests use as the sign of found or not found.
class JournalTest : public testing::FormTest {
  Q_OBJECT

  YewuDH* open() { return static_cast<YewuDH*>(Forms::show(QStringLiteral("YewuDH"))); }

  // Values are fetched by the heading 单号, so moving a column does not matter. The cast is
  // unchecked and needs the grid's model to be a QueryModel.
  QStringList found(YewuDH* f) {
    auto* grid = control<QTableView>(f, QStringLiteral("MSHFlexGrid1"));
    auto* rows = static_cast<QueryModel*>(grid->model());
    QStringList numbers;
    for (int r = 0; r < rows->rowCount(); ++r) numbers << rows->value(r, QStringLiteral("单号")).toString();
    return numbers;
  }

  // "control=value": a list entry is chosen (else typed), a box typed into, a date picker "from|to" set.
  void apply(YewuDH* f, const QString& setting) {
    // Only the first '=' separates name and value; section 1 runs to the end. "Combo2=>="
    // therefore gives ">=", and a text with further equals signs stays whole.
    const QString name = setting.section(QLatin1Char('='), 0, 0), value = setting.section(QLatin1Char('='), 1);
    if (name == QStringLiteral("dates")) {
      // DTPicker3 is the start and DTPicker2 the end of the period. The end must not lie after the
      // fixed date, since the form sets a later one back.
      control<QDateEdit>(f, QStringLiteral("DTPicker3"))->setDate(QDate::fromString(value.section('|', 0, 0), "yyyy/MM/dd"));
      control<QDateEdit>(f, QStringLiteral("DTPicker2"))->setDate(QDate::fromString(value.section('|', 1, 1), "yyyy/MM/dd"));
    } else if (name.startsWith(QStringLiteral("Combo")) && control<QComboBox>(f, name)->findText(value) >= 0) {
      // Choosing and typing are separate paths in the form; a value the list lacks can only be
      // typed.
      testing::choose(f, name, value);
    } else {
      testing::type(f, name, value);
    }
  }

private slots:
  void init() {
    startForms();
    // Later than every index row, so no condition set meets the form's limit on future dates, and
    // a known day for futureDateIsSetBack().
    Clock::setFixed(QDateTime(QDate(2024, 4, 30), QTime(10, 0)));
    // Each row gives day, type, number, name, amount and salesman; the remark is written empty by
    // the statement. 90 and 100 matter as amounts: compared as text, 90 would come after 100.
    const QList<QVariantList> rows{
        {"2024/03/05", "销售开单", r1, "华丰五金", 90.0, "张三"},
        {"2024/03/31", "销售开单", r2, "O'Brien", 1.5, "张三"},
        {"2024/04/01", "销售开单", r3, "华丰五金", 1200.0, "李四"},
        {"2024/03/10", "采购收货", r4, "远大供应", 100.0, "李四"}};
    // Stored in another order than their numbers, so the grid's order is the index's.
    for (const QVariantList& r : rows)
      dbs->business.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 备注, 业务员) "
                                           "values (?, ?, ?, ?, ?, '', ?)"),
                            {r[0], r[1], r[2], r[3], r[4], r[5]});
    // 华丰五金 is entered as a customer here and as a department below, so one name can be asked for
    // through either box.
    for (const char* name : {"华丰五金", "O'Brien"})
      dbs->business.execute(QStringLiteral("insert into kehu (客户, 代号) values (?, ?)"), {QString::fromUtf8(name), QString::fromUtf8(name)});
    dbs->business.execute(QStringLiteral("insert into gonyin (供应商, 代号) values ('远大供应', 'Y1')"));
    dbs->business.execute(QStringLiteral("insert into ygbm (部门名称) values ('华丰五金')"));
  }
  // Runs after each test function and data row, even a failed one, so the date set in init() is
  // replaced before the next start.
  void cleanup() {
    Clock::setFixed(QDateTime());
    endForms();
  }

  void opensWithTheHeaderOnly() {
    YewuDH* f = open();
    // isVisibleTo(f) asks whether the grid would show inside the form, so the answer does not
    // depend on the form itself being on screen.
    QVERIFY(!control(f, QStringLiteral("MSHFlexGrid1"))->isVisibleTo(f));
    QVERIFY(control(f, QStringLiteral("MSHFlexGrid2"))->isVisibleTo(f));
    for (const auto& c : f->conditions()) QVERIFY(c.isEmpty());
    // The list keeps one entry per condition from the start, so an entry's index also names its
    // condition.
    QCOMPARE(control<QListWidget>(f, QStringLiteral("List1"))->count(), YewuDH::kItems);
  }

  void conditionSets_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("type alone") << QStringList{"Combo1=采购收货"} << QStringList{r4};
    // r2 is dated on the end day and must be found; r3, one day later, must not.
    QTest::newRow("type and a month, its last day whole")
        << QStringList{"Combo1=销售开单", "dates=2024/03/01|2024/03/31"} << QStringList{r1, r2};
    // Only 名称 holds 华丰五金 in the index, so the department is looked for there. Setting it before
    // the type must give the same rows as the other way round.
    QTest::newRow("department before type") << QStringList{"Combo6=华丰五金", "Combo1=销售开单"} << QStringList{r1, r3};
    // Both conditions apply to the one name of a row and are joined by "and", so no row can
    // satisfy them.
    QTest::newRow("customer and supplier together") << QStringList{"Combo3=华丰五金", "Combo4=远大供应"} << QStringList{};
    // A text comparison would also find r1 with 90. r4 with exactly 100 stays out because the
    // operator is strict.
    QTest::newRow("amount over 100 as a number") << QStringList{"Combo2=>", "Text4=100"} << QStringList{r3};
    // The comma is a thousands separator: read as 1, the amount would let all four rows through.
    QTest::newRow("amount at least 1,000") << QStringList{"Combo2=>=", "Text4=1,000"} << QStringList{r3};
    QTest::newRow("amount below 100") << QStringList{"Combo2=<", "Text4=100"} << QStringList{r1, r2};
    QTest::newRow("a quote matches literally") << QStringList{"Combo3=O'Brien"} << QStringList{r2};
    QTest::newRow("salesman typed") << QStringList{"Combo5=李四"} << QStringList{r3, r4};
    QTest::newRow("number exactly") << QStringList{"Text3=" + r1} << QStringList{r1};
    // Read as a pattern this would find the three KD rows; the number is compared literally, so it
    // finds none.
    QTest::newRow("number with a percent") << QStringList{"Text3=KD%"} << QStringList{};
    // The quotes stay part of the value looked for, and no document has that number.
    QTest::newRow("number with a quote") << QStringList{"Text3=' or '1'='1"} << QStringList{};
    QTest::newRow("200 characters") << QStringList{"Text3=" + QString(200, QChar(0x5355))} << QStringList{};
    QTest::newRow("start after end") << QStringList{"dates=2024/03/31|2024/03/01"} << QStringList{};
  }
  void conditionSets() {
    QFETCH(QStringList, settings);
    QFETCH(QStringList, numbers);
    YewuDH* f = open();
    // Applied in the order listed, because some cases are about the order in which conditions are
    // defined.
    for (const QString& s : settings) apply(f, s);
    testing::click(f, QStringLiteral("Command1"));
    // Checked before the rows: for the cases that expect none, a failed query would otherwise look
    // like an empty result.
    QVERIFY2(driver->messages.isEmpty(), qPrintable(driver->lastText()));
    QCOMPARE(found(f), numbers);
    QCOMPARE(control(f, QStringLiteral("MSHFlexGrid1"))->isVisibleTo(f), !numbers.isEmpty());
    QCOMPARE(control(f, QStringLiteral("MSHFlexGrid2"))->isVisibleTo(f), numbers.isEmpty());
  }

  void resetLeavesTheHeaderOnly() {
    YewuDH* f = open();
    apply(f, QStringLiteral("Combo1=销售开单"));
    QCOMPARE(control<QListWidget>(f, QStringLiteral("List1"))->item(0)->text(), QStringLiteral("业务类型=销售开单"));
    testing::click(f, QStringLiteral("Command1"));
    QCOMPARE(found(f).size(), 3);
    testing::click(f, QStringLiteral("Command2"));
    // A cleared entry shows a single blank, not an empty text.
    QCOMPARE(control<QListWidget>(f, QStringLiteral("List1"))->item(0)->text(), QStringLiteral(" "));
    testing::click(f, QStringLiteral("Command1"));
    // A search without conditions finds nothing, not all four documents.
    QVERIFY(found(f).isEmpty());
    QVERIFY(control(f, QStringLiteral("MSHFlexGrid2"))->isVisibleTo(f));
  }

  void amountBoxTakesNumbersOnly() {
    YewuDH* f = open();
    testing::type(f, QStringLiteral("Text4"), QStringLiteral("12a"));   // no operator yet: nothing happens
    // Index 3 is the amount, both in conditions() and in the list. Without an operator there is no
    // condition to form, so the text stays in the box unjudged.
    QVERIFY(f->conditions().at(3).isEmpty());
    QCOMPARE(control<QLineEdit>(f, QStringLiteral("Text4"))->text(), QStringLiteral("12a"));
    testing::choose(f, QStringLiteral("Combo2"), QStringLiteral(">"));
    testing::type(f, QStringLiteral("Text4"), QStringLiteral("12"));
    QCOMPARE(control<QListWidget>(f, QStringLiteral("List1"))->item(3)->text(), QStringLiteral("单据金额>12"));
    // Once an operator is chosen, a text that is no number empties the box and also takes back the
    // condition made from 12.
    testing::type(f, QStringLiteral("Text4"), QStringLiteral("12a"));
    QCOMPARE(control<QLineEdit>(f, QStringLiteral("Text4"))->text(), QString());
    QVERIFY(f->conditions().at(3).isEmpty());
  }

  void futureDateIsSetBack() {
    YewuDH* f = open();
    auto* to = control<QDateEdit>(f, QStringLiteral("DTPicker2"));
    // The correction follows the change of date at once, with no button pressed: 05/03 becomes the
    // fixed 04/30.
    to->setDate(QDate(2024, 5, 3));
    QCOMPARE(to->date(), QDate(2024, 4, 30));
  }

  void showOpensTheRowsDocument() {
    YewuDH* f = open();
    apply(f, QStringLiteral("Combo1=采购收货"));
    testing::click(f, QStringLiteral("Command1"));
    // Set only after the search, so the right is asked for again when the document is shown.
    app::session().modules = {23};   // the journal, not the receipt
    testing::click(f, QStringLiteral("Command5"));
    QWidget* doc = Forms::find(QStringLiteral("shouhuo"));
    QVERIFY(doc);
    // The index row alone (no stored lines): the receipt form opens on the row's day.
    QVERIFY(control<QLineEdit>(doc, QStringLiteral("Text1"))->text().startsWith(QStringLiteral("SH-2024/03/10-")));
    // The receipt opens without its right, but with this button disabled.
    QVERIFY(!control<QPushButton>(doc, QStringLiteral("Command4"))->isEnabled());
  }

  void printHoldsTheGridsRows() {
    YewuDH* f = open();
    apply(f, QStringLiteral("Combo1=销售开单"));
    testing::click(f, QStringLiteral("Command1"));
    testing::click(f, QStringLiteral("Command4"));
    QCOMPARE(driver->reportTitles, QStringList{QStringLiteral("业务流水帐")});
    for (const QString& n : {r1, r2, r3}) QVERIFY(driver->lastReportText.contains(n));
    QVERIFY(!driver->lastReportText.contains(r4));
    // After nothing was found: the report without lines.
    testing::click(f, QStringLiteral("Command2"));
    // The reset alone does not search; this second click empties the result before it is printed
    // again.
    testing::click(f, QStringLiteral("Command1"));
    testing::click(f, QStringLiteral("Command4"));
    QVERIFY(!driver->lastReportText.contains(QStringLiteral("KD-")));
  }

  void withoutTheRightNothingIsRead() {
    YewuDH* f = open();
    apply(f, QStringLiteral("Combo1=销售开单"));
    // The condition is in place and would find three rows, so an empty result can come only from
    // the right checked at the click. One message says so.
    app::session().modules = {1};
    testing::click(f, QStringLiteral("Command1"));
    QVERIFY(found(f).isEmpty());
    QCOMPARE(driver->messages.size(), 1);
  }
};

QTEST_MAIN(JournalTest)

}  // namespace journal_test

#include "JournalTest.moc"
