// LORVAN_DB_TEST
// The purchase payment and the sales receipt side by side: one suite, each case run on both sides,
// what differs between them a column of values. Saves row by row, totals and allocation, every
// refusal, delete with give-back, faults, two workstations, print and export.
#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <thread>

#include "core/Settlement.h"
#include "platform/Report.h"
#include "platform/Transaction.h"
#include "purchasing/FuKuan.h"
#include "purchasing/PaymentFixture.h"
#include "sales/SalesFixture.h"
#include "sales/XSsoukuan.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"

namespace settlement_twins_test {

using testing::control;

namespace {

// What a side is made of; the texts the tests expect stand in the _data tables instead.
struct Side {
  // A reference, not a copy: a Side may be used only as long as the kind it was made from exists.
  const SettlementKind& kind;
  // The prefix starts a source document's number, and the source kind is the text in 业务类型 that
  // marks such a document's row in SearchDG.
  QString form, chooser, partner, sourcePrefix, sourceKind, ledger;
};

// Any name other than "payment" gives the receipt side, so a mistyped name in a data row would
// quietly test receipts.
Side side(const QString& name) {
  if (name == QLatin1String("payment"))
    return {purchasing::paymentKind(), "FuKuan", "Selkaidan", "华丰五金", "SH", "采购收货", "YFKminxi"};
  return {sales::receiptKind(), "XSsoukuan", "XSselkaidan", "东方机械", "KD", "销售开单", "YSKminxi"};
}

// The first column of the tables in this suite. A data function adds its own columns after it, so
// a row begins with the side's name.
void addSides() { QTest::addColumn<QString>("sideName"); }
// A case that needs nothing but the side.
void bothSides() {
  addSides();
  QTest::newRow("payment") << "payment";
  QTest::newRow("receipt") << "receipt";
}

// Open documents of each side's partner: partly paid, open, paid in full (not offered), another
// partner's. A payment line takes the receipt's date, a receipt line the invoice's due date.
void seedOpenDocuments(db::Connection& c) {
  // A second supplier, needed so that the payment side can have a document that belongs to
  // somebody else.
  c.tryExecute(QStringLiteral("insert into gonyin (供应商) values ('远东钢材')"));
  // Both sides are seeded in every test, whichever one it runs, so a chooser that mixed them up
  // would list too much.
  for (const QString name : {"payment", "receipt"}) {
    const Side s = side(name);
    struct Row {
      const char *date, *serial, *due;
      double amount;
      const char *paid, *open;
      bool own;
    };
    // Paid and open add up to the amount in each row, 200 + 800.00 = 1000 in the first, as
    // balanced requires. The paid texts are written both ways, "0" and "90.00", as the program has
    // to read either.
    const Row rows[] = {{"2024/05/01", "05/01-0001", "2024/06/01", 1000, "200", "800.00", true},
                        {"2024/05/02", "05/02-0001", "2024/06/02", 300, "0", "300.00", true},
                        {"2024/05/03", "05/03-0001", "2024/06/03", 90, "90.00", "0.00", true},
                        {"2024/05/04", "05/04-0001", "2024/06/04", 70, "0", "70.00", false}};
    // The number is built from the side's prefix and the row's serial, such as SH-2024/05/01-0001.
    // A row that is not the partner's own goes to the other supplier or customer.
    for (const Row& r : rows)
      c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 已付金额, 已退金额, 未付款, 收款期限, 执行完毕) "
                               "values (?, ?, ?, ?, ?, ?, '0', ?, ?, '否')"),
                {QString::fromUtf8(r.date), s.sourceKind, s.sourcePrefix + "-2024/" + QString::fromUtf8(r.serial),
                 r.own ? s.partner : (name == "payment" ? QStringLiteral("远东钢材") : QStringLiteral("南方贸易")), r.amount,
                 QString::fromUtf8(r.paid), QString::fromUtf8(r.open), QString::fromUtf8(r.due)});
  }
}

// What a settlement writes: its lines, its index row together with the settled documents' amounts,
// the ledger and the log. Tests that expect the log to grow take Rzhi out again.
QStringList tables(const Side& s) { return {s.kind.lineTable, "SearchDG", s.ledger, "Rzhi"}; }

// Every open document of the side: paid, returned and open add up to its amount.
bool balanced(db::Connection& c, const Side& s) {
  // Selects by the source kind, so the settlements' own index rows are not looked at.
  QSqlQuery q = c.select(QStringLiteral("select 金额, 已付金额, 已退金额, 未付款 from SearchDG where 业务类型 = ?"), {s.sourceKind});
  while (q.next()) {
    qint64 parts = 0;
    // Adds in whole cents, so that the comparison is not upset by the rounding of decimal
    // fractions.
    for (int i = 1; i <= 3; ++i) parts += fmt::toCents(fmt::moneyValue(q.value(i).toString()));
    if (parts != fmt::toCents(q.value(0).toDouble())) return false;
  }
  return true;
}

// The date is that of the tests' day and the discount is fixed at 5. Amounts are passed as text,
// the way they come from the form.
settle::Header header(const Side& s, const QString& number, const QString& amount, const QString& type) {
  return {QDate(2024, 5, 7), number, s.partner, amount, "5", "备注", type, "张三"};
}

// Stores a settlement without the form. No lines makes it an advance, lines make it a settlement.
// It returns the number actually used, as the callback would accept a new one.
QString save(db::Connection& c, const Side& s, const QString& number, const QString& amount,
             const QList<settle::Line>& lines = {}) {
  const QString type = lines.isEmpty() ? s.kind.advanceType : s.kind.settleType;
  const docs::SaveOutcome out = settle::save(c, s.kind, header(s, number, amount, type), lines, [](const QString&) { return true; });
  // Ends the whole program: the tests that call this check what happens to a stored settlement and
  // mean nothing without one.
  if (out.status != docs::SaveOutcome::Saved) qFatal("not saved: %s", qPrintable(out.message));
  return out.number;
}

// A real source document of 15.00 (a purchase receipt or a sales invoice) and its own delete.
QString saveSource(db::Connection& c, const QString& sideName) {
  // Ten at 1.5, which is the 15.00 the tests pay in full.
  const docs::DocumentLine l = fixture::receiptLine("G1", "螺丝 M6", 10, 1.5);
  if (sideName == QLatin1String("payment")) {
    const purchasing::ReceiptHeader h{QDate(2024, 5, 7), "华丰五金", "成品仓", "", "", "张三"};
    purchasing::saveReceipt(c, h, "SH-2024/05/07-0001", {l}, [](const QString&) { return true; });
    return "SH-2024/05/07-0001";
  }
  // The invoice is given no number; the one returned below is the first of the day, so this may be
  // called only while the day has no invoice.
  fixture::saveInvoice(c, fixture::invoiceHeader("原料仓"), {l});
  return "KD-2024/05/07-0001";
}
// Refusals leave this function as exceptions before the commit, and callers count on that: one
// expects docs::Refusal, another catches it in its thread.
void eraseSource(db::Connection& c, const QString& sideName, const QString& number) {
  db::Transaction tx(c);
  if (sideName == QLatin1String("payment"))
    purchasing::eraseReceipt(c, number, "张三");
  else
    sales::eraseInvoice(c, number, "张三");
  tx.commit();
}

QStringList column(const QTableView* grid, int c) { return fixture::column(grid, c); }

}  // namespace

// The same steps run on both settlement forms, with the differences given as data. Tests go
// through the form, through settle::save or through settle::write, then compare the tables with a
// record or with exact rows. The FormTest base supplies the databases and the driver.
class SettlementTwinsTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Besides the common sales seed, both sides get their open documents before each data row, so
  // amounts and numbers start the same in every test.
  void init() {
    fixture::start(dbs, driver, fixture::seedSales);
    seedOpenDocuments(dbs->business);
  }
  // Several tests set a fault on the connection class; none of it may last into the next row.
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  // A settlement through the chooser and the automatic allocation, then an advance, row by row.
  void settlementAndAdvance_data() {
    addSides();
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("kindText");        // own 业务类型, 业务类别 and log object
    QTest::addColumn<QString>("dueA");            // the line date the first document hands over
    QTest::addColumn<QString>("stored");          // amount and discount as stored: "700|5"
    QTest::addColumn<QString>("settledTable");    // own SearchDG.表
    QTest::addColumn<QString>("advanceTable");
    QTest::addColumn<QString>("partnerAfter");    // the partner box after an advance
    // A payment stores the amount and discount with the blanks as typed and keeps the partner
    // after an advance. A receipt stores them trimmed and empties the partner box. The date handed
    // over is the document's own for a payment and the due date for a receipt.
    QTest::newRow("payment") << "payment" << "FK" << "采购付款" << "2024/05/01" << " 700 | 5 " << "Fukuan" << "Fukuan"
                             << "华丰五金";
    // For an advance the table name is stored in small letters on this side only.
    QTest::newRow("receipt") << "receipt" << "SK" << "销售收款" << "2024/06/01" << "700|5" << "XSFukuan" << "xsfukuan"
                             << "";
  }
  void settlementAndAdvance() {
    QFETCH(QString, sideName);
    QFETCH(QString, prefix);
    QFETCH(QString, kindText);
    QFETCH(QString, dueA);
    QFETCH(QString, stored);
    QFETCH(QString, settledTable);
    QFETCH(QString, advanceTable);
    QFETCH(QString, partnerAfter);
    const Side s = side(sideName);
    auto& c = dbs->business;
    const QString number = prefix + "-2024/05/07-0001", next = prefix + "-2024/05/07-0002";
    const QString a = s.sourcePrefix + "-2024/05/01-0001", b = s.sourcePrefix + "-2024/05/02-0001";

    QWidget* f = Forms::show(s.form);
    // A new form proposes the day's first number before anything is typed.
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), number);
    testing::choose(f, "Combo1", s.partner);
    testing::click(f, "Label14");
    auto* list = control<QTableWidget>(Forms::find(s.chooser), "MSHFlexGrid1");
    QCOMPARE(column(list, 2), QStringList({a, b}));   // paid in full and another partner's are not offered
    // The signal stands in for a mouse click on the second row, document b.
    emit list->cellClicked(1, 0);
    testing::click(Forms::find(s.chooser), "Command2");
    testing::click(f, "Label14");
    testing::click(Forms::find(s.chooser), "Command2");   // OK without a click: the first listed
    auto* grid = control<QTableView>(f, "MSHFlexGrid1");
    // Lines stand in the order they were added, b before a, and the total row follows directly
    // after the last one.
    QCOMPARE(column(grid, 0).mid(0, 3), QStringList({b, a, "    合　　　计"}));
    QCOMPARE(fixture::cell(grid, 1, 1), dueA);

    // Typed with blanks around them on purpose, to show what each side stores.
    testing::type(f, "Text4", " 700 ");
    testing::type(f, "Text2", " 5 ");
    testing::type(f, "Text5", "五月");
    // Spreads the 700 from the top of the grid: b is open with 300.00 and takes that, a takes the
    // remaining 400.00 of its 800.00.
    testing::click(f, "Command5");
    QCOMPARE(column(grid, 6).mid(0, 3), QStringList({"300.00", "400.00", "700.00"}));
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());

    // The start shared by both line rows, as the amount, discount and type of the settlement are
    // repeated on each of its lines.
    const QString head = number + "|2024/05/07|" + s.partner + "|" + stored + "|" + s.kind.settleType + "|";
    // The second document's date is built by replacing the last digit of the first one's,
    // 2024/06/01 becoming 2024/06/02. The last field is the line's place in the grid, so a has 2
    // and b has 1. Paid and open are the amounts before this settlement.
    QCOMPARE(fixture::dump(c, {s.kind.lineTable}),
             QStringList({s.kind.lineTable + ": " + head + a + "|" + dueA + "|1000|200|0|800.00|400.00|五月|2",
                          s.kind.lineTable + ": " + head + b + "|" + dueA.left(9) + "2|300|0|0|300.00|300.00|五月|1"}));
    // 200 paid before plus 400 now makes 600.00, and 800.00 - 400.00 leaves 400.00 open.
    QCOMPARE(fixture::settled(c, a), QStringLiteral("600.00|0|400.00"));
    QCOMPARE(fixture::settled(c, b), QStringLiteral("300.00|0|0.00"));
    QSqlQuery own = c.select("select 业务类型, 名称, 金额, 表 from SearchDG where 单号 = ?", {number});
    QVERIFY(own.next());
    // The index row holds the bare 700 on both sides, also where the line table keeps the blanks.
    QCOMPARE(QStringList({own.value(0).toString(), own.value(1).toString(), own.value(2).toString(), own.value(3).toString()}),
             QStringList({kindText, s.partner, "700", settledTable}));
    // A settlement posts its amount in the third of the four amount fields. The advance further
    // down posts in the second, so the ledger tells the two apart.
    QCOMPARE(fixture::dump(c, {s.ledger}),
             QStringList({s.ledger + ": 1|" + s.partner + "|2024/05/07|" + number + "|" + kindText + "|0|0|700|0"}));
    QCOMPARE(fixture::dump(c, {"Rzhi"}).join(';').count(kindText + "|保存|" + number), 1);
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), next);
    // After the save the form is ready for the next settlement: a new number, a grid without lines
    // or total row, and empty totals.
    QCOMPARE(column(grid, 0).join("").trimmed(), QString());
    QCOMPARE(control<QLabel>(f, "C_j3")->text(), QString());

    testing::choose(f, "Combo3", s.kind.advanceType);
    testing::type(f, "Text4", "1234.5");
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    // An advance has no source document, so the fields for it stay empty. The remark typed for the
    // first settlement is still there, while the discount is not.
    QCOMPARE(fixture::dump(c, {s.kind.lineTable}).filter(next),
             QStringList({s.kind.lineTable + ": " + next + "|2024/05/07|" + s.partner + "|1234.5||" + s.kind.advanceType +
                          "||||||||五月|3"}));
    QCOMPARE(fixture::dump(c, {s.ledger}).filter(next),
             QStringList({s.ledger + ": 2|" + s.partner + "|2024/05/07|" + next + "|" + kindText + "|0|1234.5|0|0"}));
    QCOMPARE(c.scalar("select 表 from SearchDG where 单号 = ?", {next}).toString(), advanceTable);
    QCOMPARE(fixture::dump(c, {"Rzhi"}).join(';').count(kindText + "|保存|" + next), 1);
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), prefix + "-2024/05/07-0003");
    // The amount and the type are emptied after an advance; whether the partner stays depends on
    // the side.
    QCOMPARE(control<QLineEdit>(f, "Text4")->text(), QString());
    QCOMPARE(control<QLineEdit>(f, "Text8")->text(), QString());
    QCOMPARE(control<QLineEdit>(f, "Text3")->text(), partnerAfter);
    // An advance belongs to no document, so the sums still have to hold for all of them.
    QVERIFY(balanced(c, s));
  }

  // A committed save whose line buffer cannot be refilled nor the saved lines shown: one message,
  // the saved number shown, nothing left to save or delete.
  void savedSettlementWhoseRefreshFailsSaysSoOnce_data() { bothSides(); }
  void savedSettlementWhoseRefreshFailsSaysSoOnce() {
    QFETCH(QString, sideName);
    const Side s = side(sideName);
    auto& c = dbs->business;
    const QString number = s.kind.prefix + "-2024/05/07-0001";
    QWidget* f = Forms::show(s.form);
    testing::choose(f, "Combo1", s.partner);
    // An advance needs no lines, so an amount is enough to reach the save.
    testing::choose(f, "Combo3", s.kind.advanceType);
    testing::type(f, "Text4", "50");
    // The line buffer lives in the work database and the settlement in the business database. With
    // the buffer table out of the way the save itself commits, and only the refresh after it
    // fails.
    dbs->work.execute(QStringLiteral("alter table %1 rename to gone").arg(s.kind.bufferTable));
    testing::click(f, "Command4");
    // Put back before anything is checked, so a failing check cannot leave the table under the
    // wrong name.
    dbs->work.execute(QStringLiteral("alter table gone rename to %1").arg(s.kind.bufferTable));
    QCOMPARE(driver->texts().size(), 1);
    // The message has to say that the document is saved and under which number, or the user would
    // enter it a second time.
    QVERIFY2(driver->lastText().startsWith("单据已保存为 " + number + "，但刷新单据失败："), qPrintable(driver->lastText()));
    QCOMPARE(c.scalar("select count(*) from SearchDG where 单号 = ?", {number}).toInt(), 1);
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), number);
    // Saving again would store the same settlement twice, and a delete would act on lines the form
    // could not show, so all three buttons are off.
    for (const char* b : {"Command1", "Command4", "Command2"}) QVERIFY(!control<QPushButton>(f, b)->isEnabled());
  }

  // Three documents added one after the other, then an amount spread over them.
  void linesTotalsAndAllocation_data() {
    addSides();
    QTest::addColumn<QString>("returned");   // the returned total
    QTest::addColumn<QString>("ids");        // buffer IDs in grid order after three lines
    QTest::addColumn<QString>("fullLine");   // what a line paid in full keeps (it shows as amounts do)
    QTest::addColumn<QString>("message");    // an amount above the open total
    QTest::addColumn<bool>("editorBlanked"); // by BrowseNext
    // IDs 1 to 8 in order: on the payment side the lines keep the IDs of the buffer rows they
    // fill.
    QTest::newRow("payment") << "payment" << "1,500.00" << "1 2 3 4 5 6 7 8" << "1,234.50" << "付款金额不能大于总付款金额！"
                             << false;
    // Here the rows after the first have new IDs, 9 to 11, in the middle of the grid. The ID
    // therefore does not give the order on this side, and a separate column has to.
    QTest::newRow("receipt") << "receipt" << "1,500.00" << "1 9 10 11 5 6 7 8" << "1234.50" << "收款金额不能大于总付款金额！"
                             << true;
  }
  void linesTotalsAndAllocation() {
    QFETCH(QString, sideName);
    QFETCH(QString, returned);
    QFETCH(QString, ids);
    QFETCH(QString, fullLine);
    QFETCH(QString, message);
    QFETCH(bool, editorBlanked);
    const Side s = side(sideName);
    auto* f = static_cast<SettlementForm*>(Forms::show(s.form));
    // The texts are number, amount, paid, returned, open and date. The grid shows the date second,
    // so the order here is not that of its columns.
    f->Addg({"X1", "10000", "0", "1,200.00", "1234.50", "2024/06/01"});
    f->Addg({"X2", "2000", "0", "300.00", "1700.00", "2024/06/01"});
    // A document with nothing open, to see that the allocation passes over it.
    f->Addg({"X3", "0", "0", "0", "0.00", "2024/06/01"});
    auto* grid = control<QTableView>(f, "MSHFlexGrid1");
    QCOMPARE(column(grid, 0).mid(0, 4), QStringList({"X1", "X2", "X3", "    合　　　计"}));
    // 10000 + 2000 + 0, while the returned total is 1,200.00 + 300.00 = 1,500.00; a text with a
    // grouping comma has to be added correctly.
    QCOMPARE(control<QLabel>(f, "C_jine")->text(), QStringLiteral("12,000.00"));
    QCOMPARE(control<QLabel>(f, "C_j1")->text(), returned);
    // The same total stands in the grid's total row, which follows the three lines.
    QCOMPARE(fixture::cell(grid, 3, 4), returned);
    // Each total stands under its own column: as the form opens, with a column widened, and with
    // the grid scrolled sideways.
    const auto misplaced = [&] {
      const QHeaderView* h = grid->horizontalHeader();
      // Header sections and labels have different parents, so both are converted to positions in
      // the form before they are compared.
      const int right = grid->viewport()->mapTo(f, QPoint(grid->viewport()->width(), 0)).x();
      QStringList off;
      int shown = 0;
      // Pairs each total label with the grid column it sums up.
      for (const auto& [name, c] : QList<QPair<const char*, int>>{{"C_jine", 2}, {"C_j", 3}, {"C_j1", 4}, {"C_j2", 5}, {"C_j3", 6}}) {
        const auto* total = control<QLabel>(f, name);
        const int left = grid->viewport()->mapTo(f, QPoint(h->sectionViewportPosition(c), 0)).x();
        // A column counts as in sight when its left edge is inside the visible area. One whose
        // start is scrolled out on the left has its label hidden, even if part of it still shows.
        const bool inSight = h->sectionViewportPosition(c) >= 0 && left < right;
        if (total->isVisible() != inSight) off << QStringLiteral("%1 shown %2").arg(name).arg(total->isVisible());
        if (!inSight) continue;
        ++shown;
        // The label has to begin exactly at its column and end where the column ends, or at the
        // edge of the visible area when the column runs past it.
        const int edge = total->mapTo(f, QPoint()).x();
        if (edge != left || edge + total->width() != std::min(left + h->sectionSize(c), right))
          off << QStringLiteral("%1 at %2..%3, its column at %4..%5").arg(name).arg(edge).arg(edge + total->width()).arg(left).arg(left + h->sectionSize(c));
      }
      // If all labels were hidden, nothing would have been compared, so that is reported as a
      // fault of its own.
      return shown > 0 ? off : QStringList{"no total in sight"};
    };
    QCOMPARE(misplaced(), QStringList());
    // Widening column 3 moves the columns to its right, and their labels have to follow.
    grid->setColumnWidth(3, grid->columnWidth(3) + 40);
    // Makes the columns far wider than the grid, so that there is something to scroll in the step
    // below.
    grid->setColumnWidth(7, grid->columnWidth(7) + 900);
    QCOMPARE(misplaced(), QStringList());
    grid->horizontalScrollBar()->setValue(1);
    QCOMPARE(misplaced(), QStringList());
    // A side without an order column of its own is read by ID.
    const QString order = s.kind.bufferOrderColumn.isEmpty() ? QStringLiteral("ID") : s.kind.bufferOrderColumn;
    QStringList shown;
    QSqlQuery q = dbs->work.select(QStringLiteral("select ID from %1 order by %2").arg(s.kind.bufferTable, order));
    while (q.next()) shown << q.value(0).toString();
    QCOMPARE(shown.join(' '), ids);

    // The lines have 1234.50 + 1700.00 + 0.00 = 2934.50 open, so 3000 cannot be spread.
    testing::type(f, "Text4", "3000");
    testing::click(f, "Command5");
    QCOMPARE(driver->lastText(), message);
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    // After the refusal no line has been given a part, not even the first, which could have been
    // paid in full.
    QCOMPARE(column(grid, 6).mid(0, 4), QStringList({" ", " ", " ", "0.00"}));
    testing::type(f, "Text4", "2000");
    testing::click(f, "Command5");
    // The first line is paid in full, the second takes the rest, the third nothing.
    QCOMPARE(column(grid, 6).mid(0, 4), QStringList({"1,234.50", "765.50", " ", "2,000.00"}));
    // A line paid in full takes over the open amount in the form its side uses. The receipt keeps
    // "1234.50" in the line, although the grid shows it with a comma.
    QCOMPARE(f->lines().at(0).now, fullLine);

    // BrowseNext past the last: the editor row is blanked where the side says so.
    dbs->work.execute(QStringLiteral("update %1 set %2 = 'X9'").arg(s.kind.editorTable, s.kind.sourceColumn));
    // No settlement is stored, so stepping forward ends at once with the message.
    testing::click(f, "Label10");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QCOMPARE(dbs->work.scalar(QStringLiteral("select %1 from %2").arg(s.kind.sourceColumn, s.kind.editorTable)).toString(),
             editorBlanked ? QStringLiteral(" ") : QStringLiteral("X9"));
  }

  void refusalsWriteNothing_data() {
    addSides();
    QTest::addColumn<QString>("type");   // "settle", "advance" or the text itself
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("paidNow");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    struct Case {
      const char *name, *type, *partner, *amount, *paidNow, *payment, *receipt, *title;
    };
    // "P" stands for the side's own partner. The two message columns hold the payment's and the
    // receipt's wording, which is the same for some refusals.
    const Case cases[] = {
        {"letters", "settle", "P", "abc", "100", "付款金额应为数字！", "付款金额应为数字！", "保存"},
        {"bad grouping", "settle", "P", "1,2,3", "100", "付款金额应为数字！", "付款金额应为数字！", "保存"},
        {"huge exponent", "settle", "P", "1e400", "100", "付款金额应为数字！", "付款金额应为数字！", "保存"},
        {"lines differ", "settle", "P", "150", "100", "付款金额与合计金额不相等！", "收款金额与合计金额不相等！", "提示"},
        {"no partner", "settle", " ", "100", "100", "供应商不能为空！", "客户不能为空！", "提示"},
        {"zero", "settle", "P", "0", "", "付款金额不能为0！", "付款金额不能为0！", "提示"},
        {"zero advance", "advance", "P", "0.00", "", "付款金额不能为0！", "付款金额不能为0！", "提示"},
        {"empty type", "", "P", "100", "100", "付款类型不能为空！", "收款类型不能为空！", "提示"},
        {"unknown type", "现金", "P", "100", "", "付款类型不能为空！", "收款类型不能为空！", "提示"},
    };
    // Makes a row for each case on each side, with the side in the row's name so that a failure
    // tells which one it was.
    for (const QString name : {"payment", "receipt"})
      for (const Case& k : cases)
        QTest::newRow(qPrintable(name + ": " + QString::fromUtf8(k.name)))
            << name << QString::fromUtf8(k.type) << QString::fromUtf8(k.partner) << QString::fromUtf8(k.amount)
            << QString::fromUtf8(k.paidNow) << QString::fromUtf8(name == "payment" ? k.payment : k.receipt)
            << QString::fromUtf8(k.title);
  }
  void refusalsWriteNothing() {
    QFETCH(QString, sideName);
    QFETCH(QString, type);
    QFETCH(QString, partner);
    QFETCH(QString, amount);
    QFETCH(QString, paidNow);
    QFETCH(QString, message);
    QFETCH(QString, title);
    const Side s = side(sideName);
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, tables(s));
    const QString a = s.sourcePrefix + "-2024/05/01-0001";
    // Both save buttons have to refuse in the same way, with the same message and title.
    for (const QString button : {"Command1", "Command4"}) {
      auto* f = static_cast<SettlementForm*>(Forms::show(s.form));
      control<QLineEdit>(f, "Text3")->setText(partner == "P" ? s.partner : partner);
      f->Addg({a, "1000", "200", "0", "800.00", "2024/06/01"});
      // The amount the line is to pay. In "lines differ" it is 100 against a header amount of 150.
      if (!paidNow.isEmpty()) f->enterCell(0, paidNow);
      // Set directly in the box rather than chosen from the list, since the list could not supply
      // an empty or unknown type.
      control<QLineEdit>(f, "Text8")->setText(type == "settle"    ? s.kind.settleType
                                              : type == "advance" ? s.kind.advanceType
                                                                  : type);
      control<QLineEdit>(f, "Text4")->setText(amount);
      driver->clear();
      testing::click(f, button);
      // For "1e400" the number is too large for a double and is refused like letters, not taken as
      // infinite.
      QCOMPARE(driver->lastText(), message);
      QCOMPARE(driver->messages.last().title, title);
      QVERIFY(Forms::find(s.form));   // the form stays open with its line
      QCOMPARE(fixture::cell(control<QTableView>(f, "MSHFlexGrid1"), 0, 0), a);
      QCOMPARE(fixture::dump(c, tables(s)), before);
      // Closed so that the second button starts from a new form; otherwise the line added above
      // would be there twice.
      Forms::unload(s.form);
    }
  }

  // The chooser wants a partner and opens for a settlement only.
  void chooserNeedsAPartnerAndASettlement_data() {
    addSides();
    QTest::addColumn<QString>("message");
    QTest::newRow("payment") << "payment" << "供应商不能为空！";
    QTest::newRow("receipt") << "receipt" << "客户不能为空！";
  }
  void chooserNeedsAPartnerAndASettlement() {
    QFETCH(QString, sideName);
    QFETCH(QString, message);
    const Side s = side(sideName);
    QWidget* f = Forms::show(s.form);
    // Nothing has been chosen yet, so the missing partner is what is reported.
    testing::click(f, "Label14");
    QCOMPARE(driver->lastText(), message);
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    QVERIFY(!Forms::find(s.chooser));
    testing::choose(f, "Combo1", s.partner);
    testing::choose(f, "Combo3", s.kind.advanceType);
    driver->clear();
    // With the partner given but the type an advance, the click does nothing at all: no chooser
    // and no message.
    testing::click(f, "Label14");
    QCOMPARE(driver->texts(), QStringList());
    QVERIFY(!Forms::find(s.chooser));
  }

  // A real document paid in full through the form, the settlement deleted: "0" paid again and the
  // document's own delete accepts it; the tables are as before, the log aside.
  void deleteGivesBackAndFreesTheDocument_data() {
    bothSides();
  }
  void deleteGivesBackAndFreesTheDocument() {
    QFETCH(QString, sideName);
    const Side s = side(sideName);
    auto& c = dbs->business;
    // A document saved by its own service is used here instead of a seeded index row, because its
    // own delete has to find real rows.
    const QString source = saveSource(c, sideName);
    QStringList kept = tables(s);
    // The log is the one table that does not return to its former state, as saving and deleting
    // both add to it.
    kept.removeAll("Rzhi");
    const QStringList before = fixture::dump(c, kept);

    auto* f = static_cast<SettlementForm*>(Forms::show(s.form));
    testing::choose(f, "Combo1", s.partner);
    testing::click(f, "Label14");
    auto* list = control<QTableWidget>(Forms::find(s.chooser), "MSHFlexGrid1");
    // The seeded documents are in the list too, so the row is looked up by number.
    const int row = int(column(list, 2).indexOf(source));
    QVERIFY(row >= 0);
    emit list->cellClicked(row, 0);
    testing::click(Forms::find(s.chooser), "Command2");
    QCOMPARE(fixture::cell(control<QTableView>(f, "MSHFlexGrid1"), 0, 0), source);
    // No amount is typed before the allocation, and the document is still paid in full, 15.00.
    testing::click(f, "Command5");
    testing::click(f, "Command4");
    QCOMPARE(fixture::settled(c, source), QStringLiteral("15.00|0|0.00"));
    // While a settlement stands against it the source document cannot be deleted.
    QVERIFY_THROWS_EXCEPTION(docs::Refusal, eraseSource(c, sideName, source));

    // After the save the form shows a new, empty settlement, so the stored one has to be browsed
    // back before it can be deleted.
    testing::click(f, "Label9");
    // Answers the question with No first, which must leave the payment standing.
    driver->answers << ui::Answer::No;
    testing::click(f, "Command2");
    QCOMPARE(driver->messages.last().title, QStringLiteral("删除"));
    QCOMPARE(fixture::settled(c, source), QStringLiteral("15.00|0|0.00"));
    // No answer is queued this time, and the driver then lets the delete go ahead.
    testing::click(f, "Command2");
    // Paid is the text "0" again, not "0.00", the same form a document has before it is first
    // paid.
    QCOMPARE(fixture::settled(c, source), QStringLiteral("0|0|15.00"));
    QCOMPARE(fixture::dump(c, kept), before);
    QCOMPARE(fixture::dump(c, {"Rzhi"}).join(';').count("|删除|" + s.kind.prefix + "-2024/05/07-0001"), 1);
    // The refusal of before is gone: the same delete now goes through.
    eraseSource(c, sideName, source);
    QCOMPARE(c.scalar("select count(*) from SearchDG where 单号 = ?", {source}).toInt(), 0);
  }

  // Each side's parts are checked as it registers: sound as built; a part named by a column its
  // table lacks, printing what its layout does not read, or exporting to the number's line is told,
  // and a side with one is refused, in every build.
  void partsAreCheckedAsTheSideRegisters_data() { bothSides(); }
  void partsAreCheckedAsTheSideRegisters() {
    QFETCH(QString, sideName);
    const Side s = side(sideName);
    // Both sides as they are really registered have to come out without a problem, which also
    // shows that the faults found below come from the changed name.
    QCOMPARE(docs::settlementProblems(s.kind), QStringList());
    SettlementKind bad = s.kind;
    // One wrong name is reported twice, because the part is checked against the line table's
    // columns and against what the print layout reads.
    bad.amountColumn = QStringLiteral("金额X");
    QList<docs::HeaderField> parts = docs::settlementParts(bad);
    QCOMPARE(parts.size(), 5);
    const QStringList wrong = docs::settlementProblems(bad);
    QCOMPARE(wrong.size(), 2);
    QVERIFY2(wrong[0].contains("no column of " + s.kind.lineTable), qPrintable(wrong[0]));
    QVERIFY2(wrong[1].contains("does not read"), qPrintable(wrong[1]));
    // The check runs during registration itself, before the name is taken, so a refused side
    // leaves no entry behind. The function that would make the form returns nothing and is not
    // needed for this.
    QVERIFY_THROWS_EXCEPTION(Forms::RefusedDefinition, docs::registerDocument("BadSide", bad, [] { return nullptr; }));
    QVERIFY(!Forms::isRegistered("BadSide"));
    parts = docs::settlementParts(s.kind);
    // Slot 3 is passed as already taken, so the part that moves there collides and gives exactly
    // one problem.
    parts[0].exportSlot = 3;
    QList<int> taken{3};
    QCOMPARE(docs::partProblems("x ", s.kind.lineTable, parts, taken).size(), 1);
  }

  // Opened by its number: exactly that one, in the viewing state with the side's title.
  void openedByNumber_data() {
    addSides();
    QTest::addColumn<QString>("title");
    QTest::newRow("payment") << "payment" << "已往采购付款单";
    QTest::newRow("receipt") << "receipt" << "已往销售付款单";
  }
  void openedByNumber() {
    QFETCH(QString, sideName);
    QFETCH(QString, title);
    const Side s = side(sideName);
    auto& c = dbs->business;
    // The amounts are "10" followed by the serial, 100001 and 100002, so the amount shown tells
    // which of the two was opened.
    for (const QString serial : {"0001", "0002"}) save(c, s, s.kind.prefix + "-2024/05/07-" + serial, "10" + serial);
    // Asks for the first of two stored on the same day, so that simply opening the latest would be
    // noticed.
    QWidget* f = OpenDocument(s.kind.prefix, QDate(2024, 5, 7), s.kind.prefix + "-2024/05/07-0001");
    QVERIFY(f);
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), s.kind.prefix + "-2024/05/07-0001");
    QCOMPARE(control<QLineEdit>(f, "Text4")->text(), QStringLiteral("100,001.00"));   // the stored amount as money
    QCOMPARE(control<QLabel>(f, "Label1")->text(), title);
    // In the viewing state a stored settlement cannot be saved again, but it can be deleted.
    QVERIFY(!control<QPushButton>(f, "Command1")->isEnabled());
    QVERIFY(control<QPushButton>(f, "Command2")->isVisible());
  }

  void failedDeleteChangesNothing_data() {
    bothSides();
  }
  void failedDeleteChangesNothing() {
    QFETCH(QString, sideName);
    const Side s = side(sideName);
    auto& c = dbs->business;
    const QString a = s.sourcePrefix + "-2024/05/01-0001";
    // The texts of a line are number, date, amount, paid, returned, open and the part paid now.
    save(c, s, s.kind.prefix + "-2024/05/07-0001", "300", {{a, "2024/06/01", "1000", "200", "0", "800.00", "300"}});
    QWidget* f = Forms::show(s.form);
    testing::click(f, "Label9");
    const QStringList before = fixture::dump(c, tables(s));
    // Set only after the form has loaded the settlement and the tables are recorded, so it can hit
    // nothing but the delete.
    db::Connection::failMatching(QRegularExpression("delete from " + s.ledger));
    testing::click(f, "Command2");
    // Without this the test could pass on a failure from somewhere else, or before the ledger was
    // reached.
    QVERIFY(db::Connection::faultFired());
    db::Connection::disarmFaults();
    QVERIFY2(driver->lastText().startsWith("删除失败："), qPrintable(driver->lastText()));
    QCOMPARE(fixture::dump(c, tables(s)), before);
    // The form still shows the settlement, in step with the tables, so the user can try the delete
    // again.
    QCOMPARE(fixture::cell(control<QTableView>(f, "MSHFlexGrid1"), 0, 0), a);
  }

  // Two workstations at once on one open document: two settlements both count; a settlement and the
  // document's own delete end one after the other.
  void twoWorkstations_data() {
    bothSides();
  }
  void twoWorkstations() {
    QFETCH(QString, sideName);
    const Side s = side(sideName);
    auto& c = dbs->business;
    if (c.isSqlite()) QSKIP("two workstations at once need the server");
    // `first` inside a transaction here; `second` on another workstation's connection, with its own.
    const auto concurrently = [&](const std::function<void(db::Connection&)>& first,
                                  const std::function<void(db::Connection&)>& second) {
      // The transaction stays open while the other thread works, so the row changed by the first
      // is locked until the commit below.
      db::Transaction tx(c);
      first(c);
      // A refusal is caught inside the thread, as an exception leaving a thread function ends the
      // program.
      std::thread other([&] {
        try {
          db::Connection o;   // opened in its own thread
          o.open(dbs->businessTarget, false);
          second(o);
        } catch (const docs::Refusal&) {
          // refused once the first had committed: a serial outcome
        }
      });
      QTest::qWait(300);   // the second waits on the document's row
      // Has to come before the join: the other thread may be waiting for this row, and waiting for
      // it with the transaction open would never end.
      tx.commit();
      other.join();
    };
    const QString a = s.sourcePrefix + "-2024/05/01-0001";   // 1000: 200 paid, 800.00 open
    const auto settling = [&](const QString& number, const settle::Line& line, const QString& amount) {
      // The number, line and amount are captured by value, because they are gone once settling
      // returns; only the side, which lives as long as the test, is held by reference.
      return [&s, number, line, amount](db::Connection& on) {
        db::Transaction t(on);
        settle::write(on, s.kind, header(s, number, amount, s.kind.settleType), {line});
        t.commit();
      };
    };
    // Both settlements carry the same line, with 800.00 open as read before either was written, so
    // the second one works from figures that are out of date by then.
    const settle::Line line{a, "2024/06/01", "1000", "200", "0", "800.00", "300"};
    concurrently(
        [&](db::Connection& on) {
          settle::write(on, s.kind, header(s, s.kind.prefix + "-2024/05/07-0001", "300", s.kind.settleType), {line});
        },
        settling(s.kind.prefix + "-2024/05/07-0002", line, "300"));
    // 200 + 300 + 300 = 800.00. Had the second written what its line says, only 500.00 would be
    // paid, so the amounts must be added to the row as it stands.
    QCOMPARE(fixture::settled(c, a), QStringLiteral("800.00|0|200.00"));
    QVERIFY(balanced(c, s));

    // The real document: the settlement holds its row, the delete then sees it paid and refuses.
    const QString source = saveSource(c, sideName);
    const settle::Line real{source, "2024/06/07", "15", "0", "0", "15.00", "15"};
    // The settlement is written first and the delete comes second. Its refusal is swallowed in the
    // thread, so the check on the document's amounts below shows that it is still there and paid.
    concurrently(
        [&](db::Connection& on) {
          settle::write(on, s.kind, header(s, s.kind.prefix + "-2024/05/07-0003", "15", s.kind.settleType), {real});
        },
        [&](db::Connection& on) { eraseSource(on, sideName, source); });
    QCOMPARE(fixture::settled(c, source), QStringLiteral("15.00|0|0.00"));
    QVERIFY(balanced(c, s));
  }

  // The printed settlement on its own header row, lines in the grid's order; the export read back.
  void printAndExport_data() {
    addSides();
    QTest::addColumn<QString>("headerTable");
    QTest::addColumn<QString>("otherHeaderTable");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("exportTitle");
    QTest::addColumn<QString>("exportPartner");
    // The two sides print from different header tables in the work database, and each row names
    // the other side's as the one that must stay untouched.
    QTest::newRow("payment") << "payment" << "prin" << "XSPrint"
                             << QStringList{"采购付款单", "供 应 商:", "付款金额:", "付款类型:", "应付款", "开单:"}
                             << "采购付款单据" << "供应商:华丰五金";
    QTest::newRow("receipt") << "receipt" << "XSPrint" << "prin"
                             << QStringList{"销售收款单", "客    户:", "收款金额:", "收款类型:", "应收款", "开单:"}
                             << "销 售 收 款 单 据" << "客  户:东方机械";
  }
  void printAndExport() {
    QFETCH(QString, sideName);
    QFETCH(QString, headerTable);
    QFETCH(QString, otherHeaderTable);
    QFETCH(QStringList, parts);
    QFETCH(QString, exportTitle);
    QFETCH(QString, exportPartner);
    const Side s = side(sideName);
    const QString a = s.sourcePrefix + "-2024/05/01-0001", b = s.sourcePrefix + "-2024/05/02-0001";
    // Puts a row into the other side's header table, so that a print which emptied or overwrote it
    // would be noticed.
    dbs->work.tryExecute(QStringLiteral("insert into %1 (单号) values ('before')").arg(otherHeaderTable));
    const QStringList other = fixture::dump(dbs->work, {otherHeaderTable});

    auto* f = static_cast<SettlementForm*>(Forms::show(s.form));
    testing::choose(f, "Combo1", s.partner);
    f->Addg({a, "1000", "200", "0", "800.00", "2024/06/01"});
    f->Addg({b, "300", "0", "0", "300.00", "2024/06/02"});
    // Without a typed amount both documents are paid in full, 800.00 + 300.00 = 1,100.00, the sum
    // looked for in the print.
    testing::click(f, "Command5");
    testing::click(f, "Label11");
    // Printing works from the form before any save, so the number is the one the form proposes.
    QCOMPARE(dbs->work.scalar(QStringLiteral("select 单号 from %1").arg(headerTable)).toString(), s.kind.prefix + "-2024/05/07-0001");
    QCOMPARE(dbs->work.scalar(QStringLiteral("select %1 from %2").arg(s.kind.partnerColumn, headerTable)).toString(), s.partner);
    QCOMPARE(fixture::dump(dbs->work, {otherHeaderTable}), other);
    const QString text = driver->lastReportText;
    for (const QString& part : parts + QStringList{"示例机械厂", "张三", "1,100.00", "折扣金额:", "记账:", "审核:"})
      QVERIFY2(text.contains(part), qPrintable(part));
    // The order has to be that of the grid, with the total after the last document.
    QVERIFY(text.indexOf(a) < text.indexOf(b) && text.indexOf(b) < text.indexOf("合　　　计"));
    // The print reads the lines as the grid shows them: no blank row between the documents.
    QSqlQuery q = dbs->work.select(dataenv::command(s.kind.printCommand)->linesSql);
    QStringList printed;
    while (q.next() && printed.size() < 3) printed << q.value(s.kind.sourceColumn).toString();
    QCOMPARE(printed, QStringList({a, b, "    合　　　计"}));
    // The report as a PDF.
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setHtml(driver->lastReportHtml);
    QCOMPARE(report::savePdf(doc, dir.filePath("r.pdf")), QString());
    QFile pdf(dir.filePath("r.pdf"));
    // The first five bytes are the signature every PDF file begins with.
    QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-");

    // Set only around the click, since the temporary directory goes away when the test ends.
    exportgrid::setFolder(dir.path());
    testing::click(f, "Label6");
    exportgrid::setFolder(QString());
    QCOMPARE(driver->opened.size(), 1);
    QStringList values;
    for (const testing::Cell& cell : testing::readCells(driver->opened.first().toLocalFile())) values << cell.value;
    // The export joins label and value in one cell and writes the amount as the bare 1100, where
    // the print groups it as 1,100.00.
    for (const QString& part : {exportTitle, exportPartner, s.kind.typeLabel + s.kind.settleType, s.kind.amountLabel + "1100",
                                s.kind.nowColumn, a, b, QStringLiteral("    合　　　计")})
      QVERIFY2(values.contains(part), qPrintable(part));
  }
};

QTEST_MAIN(SettlementTwinsTest)

}  // namespace settlement_twins_test

#include "SettlementTwinsTest.moc"
