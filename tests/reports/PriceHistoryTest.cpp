// LORVAN_DB_TEST
// The customer and supplier price histories: the fold against the fixture's lines and direct SQL,
// the partner and goods choices, the window (no build at load, the picker's hand-over, print and
// export), two workstations building at once, and a build failing at any statement.
#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <thread>

#include "core/Protocols.h"
#include "core/StatusPanel.h"
#include "db/Schema.h"
#include "masterdata/xianzehp.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "purchasing/LedgerFixture.h"
#include "reports/PriceHistoryBuild.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"

namespace price_history_test {

using ledgerfixture::rows;

namespace {

// One seeded sales line. The table is part of the data because invoices, cash sales and returns
// lie in three tables with the same columns, so one insert statement can serve them.
struct Line {
  const char* table;
  const char* date;
  const char* partner;
  const char* code;
  double price;
};

// May 2024. 宏达 buys G1 at seven prices, newest first 14, 12, 13, 12, 11, 11, 10: an equal run, a
// price coming back, a sixth distinct price that drops out. G2 once by invoice and once for cash on
// one day: the cash sale, written later, is newer. O'Neil: G1 at 9.999, G2 on the last day, G3 that
// kuchun lacks. A return and the lines outside May play no part; a line without a customer sorts
// first.
const Line kLines[] = {
    {"xskd", "2024/05/01", "宏达", "G1", 10},      {"xskd", "2024/05/02", "宏达", "G1", 11},
    {"xskd", "2024/05/03", "宏达", "G1", 11},      {"xskd", "2024/05/04", "宏达", "G1", 12},
    {"xskd", "2024/05/05", "宏达", "G1", 13},      {"xskd", "2024/05/06", "宏达", "G1", 12},
    {"XKXSb", "2024/05/07", "宏达", "G1", 14},     {"XKXSb", "2024/05/10", "宏达", "G2", 3},
    {"xskd", "2024/05/10", "宏达", "G2", 2},       {"XStuihuo", "2024/05/20", "宏达", "G1", 99},
    {"xskd", "2024/04/30", "宏达", "G1", 98},      {"xskd", "2024/06/01", "宏达", "G1", 97},
    {"xskd", "2024/05/09", "O'Neil", "G1", 9.999}, {"xskd", "2024/05/31", "O'Neil", "G2", 5},
    {"xskd", "2024/05/11", "O'Neil", "G3", 4},     {"XKXSb", "2024/05/15", "", "G1", 7},
};

// The whole of May for every customer.
const QStringList kMay{"G1|螺丝|个|||||7|1.5|1",       "|||||||||2",  "|O'Neil||||||||3",
                       "G1|螺丝 M3|个|||||10|1.5|4",   "G2|螺母|个|||||5|0.33|5",
                       "|||||||||6",                   "|宏达||||||||7",
                       "G1|螺丝|个|11|12|13|12|14|1.5|8", "G2|螺母|个||||2|3|0.33|9"};

// The clock is set to the last day of May before any window opens. The customers are entered in
// the order in which Combo1 is later expected to list them, and 大成 is a supplier without
// purchases.
void seed(db::Connection& c) {
  Clock::setFixed(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
  for (const char* name : {"宏达", "O'Neil"}) c.execute("insert into kehu (客户) values (?)", {QString::fromUtf8(name)});
  for (const char* name : {"华丰", "大成"}) c.execute("insert into gonyin (供应商) values (?)", {QString::fromUtf8(name)});
  // G3 is left out on purpose, so that lines without a goods record can be seen to drop out. The
  // price 0.333 has three decimals to show the rounding to 0.33.
  c.execute("insert into kuchun (货品编码, 品名规格, 单位, 单价) values ('G1', '螺丝', '个', 1.5), ('G2', '螺母', '个', 0.333)");
  for (const Line& l : kLines) {
    const QString table = QString::fromLatin1(l.table);
    // O'Neil's G1 is written under another name: the goods line takes the name of the newest line.
    const QString code = QString::fromLatin1(l.code);
    // Read as a chain: the code settles G2 and G3, and only for G1 does the customer matter. The
    // quantity is 1 throughout, so the price is also bound as the amount.
    const QString name = code == "G2" ? "螺母" : code == "G3" ? "垫片" : QString::fromUtf8(l.partner) == "O'Neil" ? "螺丝 M3" : "螺丝";
    c.execute(QStringLiteral("insert into %1 (单号, 日期, 客户, 货品编码, 品名规格, 单位, 单价, 数量, 金额) "
                             "values ('D', ?, ?, ?, ?, '个', ?, 1, ?)")
                  .arg(table),
              {QString::fromUtf8(l.date), QString::fromUtf8(l.partner), QString::fromLatin1(l.code), name, l.price, l.price});
  }
  // Purchases: 华丰's G1 at 8, 9, 9; a return to 华丰 at 50 is not read.
  for (const auto& [date, price] : {QPair<QString, double>{"2024/05/02", 8}, {"2024/05/03", 9}, {"2024/05/04", 9}})
    c.execute("insert into Csouhuo (单号, 日期, 供应商, 货品编码, 品名规格, 单位, 成本价格, 数量, 金额) "
              "values ('SH', ?, '华丰', 'G1', '螺丝', '个', ?, 1, ?)",
              {date, price, price});
  // Dated after the purchases, so if returns were read, 50 would stand as the newest price.
  c.execute("insert into Ctuihuo (单号, 日期, 供应商, 货品编码, 品名规格, 单位, 成本价格, 数量, 金额) "
            "values ('CT', '2024/05/05', '华丰', 'G1', '螺丝', '个', 50, 1, 50)");
}

// Selects every column, so the strings in kMay follow the column order of the table: code, name,
// unit, five prices from oldest to newest, reference price, ID. A column added to the table
// changes every expected row.
QStringList folded(db::Connection& work, const char* table = "khbj") {
  return rows(work, QStringLiteral("select * from %1 order by ID").arg(table));
}

}  // namespace

class PriceHistoryTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  // Runs the customer build without a window, by default over the whole of May and, with an empty
  // list, for every goods.
  void build(const QString& partner, const QStringList& goods = {}, const QDate& from = {2024, 5, 1},
             const QDate& to = {2024, 5, 31}) {
    pricehistory::build(dbs->business, dbs->work, pricehistory::customers(), {from, to, partner, goods});
  }
  static QStringList shown(const ReportWindow* f) { return testing::shownRows(f); }
  // Gives the object through which the picker hands goods back to the window. Both the search and
  // the cast yield null when it is missing, so callers test the result first.
  static GoodsPickerProtocol* goodsChoice(ReportWindow* f) {
    return dynamic_cast<GoodsPickerProtocol*>(f->findChild<QObject*>("goodsChoice"));
  }

private slots:
  void init() {
    startForms();
    seed(dbs->business);
    exportgrid::setFolder(exports.path());
  }

  void foldOfMay() {
    build("⊕- 所有客户");
    QCOMPARE(folded(dbs->work), kMay);
    // The copied lines: invoices, then cash sales, each by customer descending; prices at cents.
    QCOMPARE(rows(dbs->business, "select ID, 客户, 货品编码, 单价 from Khbj_T where 货品编码 <> 'G1' or 客户 <> '宏达' order by ID"),
             QStringList({"7|宏达|G2|2", "8|O'Neil|G1|10", "9|O'Neil|G2|5", "10|O'Neil|G3|4", "12|宏达|G2|3", "13||G1|7"}));
    // Straight from the sources: every goods line's 报价五 is the price of its newest line, its
    // reference price kuchun's, each at cents.
    QSqlQuery q = dbs->business.select(
        "select l.客户, l.货品编码, l.单价, k.单价 from (select 日期, 客户, 货品编码, 单价, 1 as s, ID from xskd union all "
        "select 日期, 客户, 货品编码, 单价, 2, ID from XKXSb) l inner join kuchun k on k.货品编码 = l.货品编码 "
        "where l.日期 >= '2024/05/01' and l.日期 <= '2024/05/31' order by l.客户, l.货品编码, l.日期 desc, l.s desc, l.ID desc");
    // The rows arrive newest first within a customer and goods, so the first row of each key holds
    // the price wanted and the rest are skipped. On one day a cash sale (s = 2) beats an invoice
    // (s = 1): G2 of 宏达 is 3 and not 2.
    QStringList newest;
    QString last;
    while (q.next()) {
      const QString key = q.value(0).toString() + '|' + q.value(1).toString();
      if (key == last) continue;
      last = key;
      // Rounds to cents as the build is expected to do: 9.999 becomes 10 and 0.333 becomes 0.33.
      newest << key + '|' + QString::number(std::round(q.value(2).toDouble() * 100) / 100) + '|' +
                    QString::number(std::round(q.value(3).toDouble() * 100) / 100);
    }
    QStringList built;
    QString partner;
    // Takes kMay apart again, which the first check has already shown to equal the table. A row
    // without a code is either a spacer or a customer's name, and the name holds for the goods
    // rows after it. The first goods row comes before any name and so belongs to the blank
    // customer.
    for (const QString& r : kMay) {
      const QStringList c = r.split('|');
      if (c[0].isEmpty()) {
        if (!c[1].isEmpty()) partner = c[1];
        continue;
      }
      built << partner + '|' + c[0] + '|' + c[7] + '|' + c[8];
    }
    QCOMPARE(built, newest);
  }

  void choices_data() {
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QStringList>("goods");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");
    const QDate first(2024, 5, 1), last(2024, 5, 31);
    // A named customer brings a spacer and a name row before the goods. The six distinct steps 10,
    // 11, 12, 13, 12, 14 leave the last five, right-aligned; with two prices, as for G2, the first
    // three columns stay empty.
    const QStringList hongda{"|||||||||1", "|宏达||||||||2", "G1|螺丝|个|11|12|13|12|14|1.5|3", "G2|螺母|个||||2|3|0.33|4"};
    QTest::newRow("one customer, trailing blanks") << "宏达  " << QStringList() << first << last << hongda;
    QTest::newRow("a quote") << "O'Neil" << QStringList() << first << last
                             << QStringList({"|||||||||1", "|O'Neil||||||||2", "G1|螺丝 M3|个|||||10|1.5|3", "G2|螺母|个|||||5|0.33|4"});
    // 宏 is the beginning of 宏达 but must not match: the name is compared whole. The result is an
    // empty table, not the rows of the earlier build.
    QTest::newRow("nobody of that name") << "宏" << QStringList() << first << last << QStringList();
    // Naming a goods twice must not double its lines or prices. The blank customer bought no G2,
    // so the list starts with O'Neil's spacer.
    QTest::newRow("a goods picked twice") << "⊕- 所有客户" << QStringList({"G2", "G2"}) << first << last
                                          << QStringList({"|||||||||1", "|O'Neil||||||||2", "G2|螺母|个|||||5|0.33|3", "|||||||||4",
                                                          "|宏达||||||||5", "G2|螺母|个||||2|3|0.33|6"});
    // The text counts as one goods code, quote included, and no line has that code.
    QTest::newRow("a quote in a code") << "⊕- 所有客户" << QStringList({"G' or 1=1"}) << first << last << QStringList();
    // When none of a customer's goods remain, the spacer and the name row have to stay away too.
    QTest::newRow("only goods kuchun lacks") << "O'Neil" << QStringList({"G3"}) << first << last << QStringList();
    // Start and end are the same day, and both bounds are inclusive: the sale of 1 May at 10 is
    // found, and the one of 2 May is not.
    QTest::newRow("the first day") << "宏达" << QStringList() << first << first
                                   << QStringList({"|||||||||1", "|宏达||||||||2", "G1|螺丝|个|||||10|1.5|3"});
    QTest::newRow("the last day") << "⊕- 所有客户" << QStringList() << last << last
                                  << QStringList({"|||||||||1", "|O'Neil||||||||2", "G2|螺母|个|||||5|0.33|3"});
    // A reversed period is no error here; the build runs and leaves the table empty.
    QTest::newRow("start after end") << "⊕- 所有客户" << QStringList() << last << first << QStringList();
  }
  void choices() {
    QFETCH(QString, partner);
    QFETCH(QStringList, goods);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    // Leaves nine rows and their IDs behind, so a second build that failed to clear the table or
    // went on numbering would be caught.
    build("⊕- 所有客户");   // an earlier build is replaced
    build(partner, goods, from, to);
    QCOMPARE(folded(dbs->work), expected);
  }

  void supplierHistory() {
    pricehistory::build(dbs->business, dbs->work, pricehistory::suppliers(),
                        {QDate(2024, 5, 1), QDate(2024, 5, 31), "⊕- 所有供应商", {}});
    // Three purchases at 8, 9 and 9 fold into two prices, since an equal neighbour adds no column.
    // The reference price 1.5 comes from kuchun as it does for customers, and the returned 50 is
    // absent.
    QCOMPARE(folded(dbs->work, "Gysbj"), QStringList({"|||||||||1", "|华丰||||||||2", "G1|螺丝|个||||8|9|1.5|3"}));
    QCOMPARE(rows(dbs->business, "select ID, 供应商, 单价 from Gysbj_T order by ID"),
             QStringList({"1|华丰|8", "2|华丰|9", "3|华丰|9"}));
  }

  // The lines are copied and folded by the engine: a build's statements do not grow with them.
  void statementsDoNotGrow() {
    QList<int> counts;
    for (int n : {4, 60}) {
      // Removes the lines of the previous round, so that the second round has 60 extra lines and
      // not 64. The number 'N' keeps the seeded lines, numbered 'D', apart.
      dbs->business.execute("delete from xskd where 单号 = 'N'");
      // Days run from 1 to 28 and prices from 1 to 4 in steps of 0.5, so neighbouring lines differ
      // in price and the fold has work to do. The two customers take turns, so both occur even
      // with four lines.
      for (int i = 0; i < n; ++i)
        dbs->business.execute("insert into xskd (单号, 日期, 客户, 货品编码, 品名规格, 单位, 单价, 数量, 金额) "
                              "values ('N', ?, ?, 'G1', '螺丝', '个', ?, 1, 1)",
                              {QStringLiteral("2024/05/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), i % 2 ? "宏达" : "新客", 1 + i % 7 * 0.5});
      // Counting starts right before the build and ends right after it, which keeps the inserts
      // above and the reading below out of the figure.
      db::Connection::countStatements();
      build("⊕- 所有客户");
      db::Connection::disarmFaults();
      counts << db::Connection::statementCount();
    }
    QCOMPARE(counts.at(1), counts.at(0));
    // 9 + 3 = 12. The extra lines of 宏达 are all G1 and fold into the row he already has, while 新客
    // appears although kehu does not list him.
    QCOMPARE(folded(dbs->work).size(), kMay.size() + 3);   // 新客's blank, name and goods lines
  }

  void windowOpensWithoutBuilding() {
    build("⊕- 所有客户");   // the last build stays in the tables
    auto* f = qobject_cast<ReportWindow*>(Forms::show("Khbaojia"));
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), "客户销售报价分析");
    auto* combo = testing::control<QComboBox>(f, "Combo1");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    QCOMPARE(items, QStringList({"⊕- 所有客户", "宏达", "O'Neil"}));
    QCOMPARE(combo->currentText(), "⊕- 所有客户");
    // The tables are full from the build above, yet the grid stays empty until the user builds.
    QCOMPARE(f->rowCount(), 0);
    QCOMPARE(f->grid()->model()->columnCount(), 10);
    QCOMPARE(f->grid()->model()->headerData(8, Qt::Horizontal).toString(), "　参考价格");
    // Column 9 is the ID: it is in the model, and testing::shownRows() gives it, but the user does
    // not see it.
    QVERIFY(f->grid()->horizontalHeader()->isSectionHidden(9));
    QVERIFY(!f->findChild<QWidget*>("Command5"));
    QCOMPARE(testing::control<QLabel>(f, "Label15")->text(), "客户报价分析");
    // Opening the window must not touch the work table, since printing before a build, as done
    // next, depends on its rows.
    QCOMPARE(folded(dbs->work), kMay);

    // Printing before any build prints the last build.
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("客户销售报价分析"));
    QVERIFY(driver->lastReportText.contains("14.00"));

    auto* supplier = qobject_cast<ReportWindow*>(Forms::show("Gysbaojia"));
    auto* suppliers = testing::control<QComboBox>(supplier, "Combo1");
    QCOMPARE(suppliers->itemText(0), "⊕- 所有供应商");
    // The entry for every supplier and the two of gonyin, including 大成, who has no purchases in
    // the period.
    QCOMPARE(suppliers->count(), 3);
    QCOMPARE(testing::control<QLabel>(supplier, "Label15")->text(), "采购报价分析");
  }

  // Every drop-down of Combo2 starts a new choice in the goods picker; the picker hands each goods
  // over; closing it without goods returns to every goods.
  void goodsFromThePicker() {
    auto* f = qobject_cast<ReportWindow*>(Forms::show("Khbaojia"));
    auto* goods = testing::control<QComboBox>(f, "Combo2");
    // Free text in Combo2 is not a choice of goods. The drop-down below clears it, which the empty
    // currentText() shows.
    goods->setEditText("typed text changes nothing");
    goods->showPopup();
    auto* picker = Forms::loaded<xianzehp>();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->goodsShown(), PickerGoods::FinishedGoods);
    QCOMPARE(goods->currentText(), "");
    GoodsPickerProtocol* choice = goodsChoice(f);
    QVERIFY(choice);
    PickedGoods nut;
    nut.code = "G2";
    // Plays the part of the picker, handing the same goods over twice. The box lists each
    // hand-over with a full stop after it, and the build must still give one line per customer.
    choice->Addg(nut);
    choice->Addg(nut);
    QCOMPARE(goods->currentText(), "G2.G2.");
    testing::click(f, "Command4");
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(status::text(), "完成");
    // Spacer, name and goods line for O'Neil and for 宏达, the same six rows as in choices_data().
    QCOMPARE(f->rowCount(), 6);
    QCOMPARE(shown(f).at(2), "G2|螺母|个|||||5.00|0.33|3");

    // The picker is closed and dropped down again, which starts a new choice. G2 from the first
    // round must be forgotten, or the build below would give six rows again instead of nine.
    Forms::unload("xianzehp");
    goods->showPopup();
    Forms::unload("xianzehp");   // closed without goods
    testing::click(f, "Command4");
    QCOMPARE(folded(dbs->work), kMay);
    QCOMPARE(f->rowCount(), kMay.size());

    auto* supplier = qobject_cast<ReportWindow*>(Forms::show("Gysbaojia"));
    testing::control<QComboBox>(supplier, "Combo2")->showPopup();
    QCOMPARE(Forms::loaded<xianzehp>()->goodsShown(), PickerGoods::RawMaterials);
    Forms::unload("xianzehp");
  }

  void printAndExport() {
    auto* f = qobject_cast<ReportWindow*>(Forms::show("Khbaojia"));
    testing::control<QComboBox>(f, "Combo1")->setEditText("宏达");
    f->setPeriod(QDate(2024, 5, 1), QDate(2024, 5, 31));
    testing::click(f, "Command4");
    // January has no lines at all. Grid and export must go on showing May, because the period
    // belongs to the rows built and not to the date boxes.
    f->setPeriod(QDate(2024, 1, 1), QDate(2024, 1, 31));   // changed, not built: the rows shown count
    QCOMPARE(shown(f).at(2), "G1|螺丝|个|11.00|12.00|13.00|12.00|14.00|1.50|3");

    testing::click(f, "Command2");
    QCOMPARE(driver->opened.size(), 1);
    const auto cells = testing::readCells(driver->opened.first().toLocalFile());
    QCOMPARE(cells.value("D1").value, "客户销售报价分析");
    // Row 3 of the sheet states the choices made: the customer, the goods, here none, and the
    // period. The headings follow in row 4 and the data from row 5.
    QCOMPARE(cells.value("A3").value, "客户:宏达");
    QCOMPARE(cells.value("C3").value, "品名:");
    QCOMPARE(cells.value("E3").value, "日期从：2024/05/01 到 2024/05/31");
    QCOMPARE(cells.value("B4").value, "　　品名规格");
    QVERIFY(!cells.contains("J4"));   // no ID
    QCOMPARE(cells.value("B6").value, "宏达");
    QCOMPARE(cells.value("D7").value.toDouble(), 11.0);
    QVERIFY(cells.value("D7").number);
    QCOMPARE(cells.value("I7").value.toDouble(), 1.5);

    // On paper every price at "0.00"; the supplier layout has no code column.
    QVERIFY(dataenv::hasLayout("KhbjR") && dataenv::hasLayout("GysbjR"));
    testing::click(f, "Command1");
    for (const char* part : {"客户销售报价分析", "货品编码", "参考单价", "11.00", "14.00", "1.50", "第1页，共1页"})
      QVERIFY2(driver->lastReportText.contains(QString::fromUtf8(part)), part);
    QTextDocument printed;
    printed.setHtml(driver->lastReportHtml);
    // savePdf() answers with an error text, so an empty string means success. The file is then
    // opened and its first four bytes are checked, to be sure that a PDF was written.
    QCOMPARE(report::savePdf(printed, exports.filePath("khbj.pdf")), QString());
    QFile pdf(exports.filePath("khbj.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(4) == "%PDF");

    auto* supplier = qobject_cast<ReportWindow*>(Forms::show("Gysbaojia"));
    supplier->setPeriod(QDate(2024, 5, 1), QDate(2024, 5, 31));
    testing::click(supplier, "Command4");
    testing::click(supplier, "Command1");
    QVERIFY(driver->lastReportText.contains("供应商采购报价分析"));
    QVERIFY(driver->lastReportText.contains("9.00"));
    // The supplier layout prints names without codes, so neither the heading nor the code G1 may
    // appear, although the work table holds it.
    QVERIFY(!driver->lastReportText.contains("货品编码"));
    QVERIFY(!driver->lastReportText.contains("G1"));
    printed.setHtml(driver->lastReportHtml);
    QCOMPARE(report::savePdf(printed, exports.filePath("gysbj.pdf")), QString());
  }

  // Two workstations build at once over one business database: the second waits for the first, and
  // each work table holds only its own customer's block.
  void twoWorkstations() {
    // Without these rows the last check could not tell whether a build replaces the lines of other
    // customers in the shared table.
    build("⊕- 所有客户");   // lines of both customers already stand in Khbj_T
    QTemporaryDir folder;
    QStringList theirs;
    QString failure;
    // The second workstation shares the business database but gets a work database of its own in a
    // separate folder, as each real workstation has. What it finds is left in theirs and failure
    // and is compared after both builds have ended.
    dbs->meanwhileOnAnother([&] { build("宏达"); },
                            [&](db::Connection& business) {
                              db::Connection work;
                              // Leaving here sets no failure text, but theirs stays empty and the
                              // comparison below then fails.
                              if (!work.open(db::Target{db::Engine::Sqlite, folder.filePath("w2.db"), {}, -1})) return;
                              try {
                                if (const QString e = db::createDatabase(work, db::Store::Work); !e.isEmpty()) {
                                  failure = e;
                                  return;
                                }
                                pricehistory::build(business, work, pricehistory::customers(),
                                                    {QDate(2024, 5, 1), QDate(2024, 5, 31), "O'Neil", {}});
                                theirs = folded(work);
                              } catch (const db::DbError& e) {
                                failure = e.text;
                              }
                              work.close();
                            });
    QCOMPARE(failure, QString());
    QCOMPARE(folded(dbs->work),
             QStringList({"|||||||||1", "|宏达||||||||2", "G1|螺丝|个|11|12|13|12|14|1.5|3", "G2|螺母|个||||2|3|0.33|4"}));
    QCOMPARE(theirs, QStringList({"|||||||||1", "|O'Neil||||||||2", "G1|螺丝 M3|个|||||10|1.5|3", "G2|螺母|个|||||5|0.33|4"}));
    // Khbj_T is shared and refilled by each build, so it ends with the lines of the one that ran
    // second. A mixture of both customers would mean that the builds had overlapped.
    QCOMPARE(rows(dbs->business, "select distinct 客户 from Khbj_T"), QStringList({"O'Neil"}));   // the last build's
  }

  // The rows follow the course of a build: emptying and filling Khbj_T in the business database,
  // joining with the goods, then emptying and writing khbj in the work database. The later the
  // failure, the more has to be undone.
  void failedBuildLeavesBothDatabases_data() {
    QTest::addColumn<QString>("statement");
    QTest::newRow("emptying Khbj_T") << "^delete from Khbj_T";
    QTest::newRow("reading the cash sales") << "from XKXSb where";
    QTest::newRow("filling Khbj_T") << "^insert into Khbj_T";
    QTest::newRow("the join") << "inner join kuchun";
    // The patterns respect case, and the closing $ ends the name, so this one hits khbj in the
    // work database and not Khbj_T.
    QTest::newRow("emptying khbj") << "^delete from khbj$";
    QTest::newRow("writing khbj") << "^insert into khbj \\(";
  }
  void failedBuildLeavesBothDatabases() {
    QFETCH(QString, statement);
    auto* f = qobject_cast<ReportWindow*>(Forms::show("Khbaojia"));
    f->setPeriod(QDate(2024, 5, 1), QDate(2024, 5, 31));
    testing::click(f, "Command4");
    const QStringList lines = rows(dbs->business, "select * from Khbj_T order by ID");
    const QStringList before = shown(f);
    // Makes sure that the first build filled the window; otherwise comparing empty lists below
    // would pass for nothing.
    QCOMPARE(before.size(), kMay.size());
    // Changes the choice so that a successful second build would leave four rows instead of nine,
    // which makes unchanged tables and rows a real proof.
    testing::control<QComboBox>(f, "Combo1")->setEditText("宏达");
    db::Connection::failMatching(QRegularExpression(statement));
    testing::click(f, "Command4");
    QVERIFY(faultShown("数据汇总失败："));
    QCOMPARE(driver->messages.last().title, "提示");
    // Both databases are compared, since a build writes to the two of them: a failure while
    // writing khbj must also bring back the lines in Khbj_T that were already replaced.
    QCOMPARE(rows(dbs->business, "select * from Khbj_T order by ID"), lines);
    QCOMPARE(folded(dbs->work), kMay);
    QCOMPARE(shown(f), before);
  }
};

QTEST_MAIN(PriceHistoryTest)

}  // namespace price_history_test

#include "PriceHistoryTest.moc"
