// LORVAN_DB_TEST
// The material quota: rows added through the goods picker, edited and deleted by their ID, the
// limits of the quantity and the note, the product search, and failures that leave the quota as
// it was.
#include <QtTest>

#include <QTableView>
#include <QTableWidget>
#include <QThread>

#include "core/GoodsFind.h"
#include "platform/Transaction.h"
#include "production/QuotaService.h"
#include "production/YLde.h"
#include "purchasing/PurchaseFixture.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "widgets/form/Forms.h"

namespace quota_test {

namespace {
// Exercises the material quota form YLde, and the service function behind a quantity edit, against
// the table yldine. A test starts with two finished products beside the fixture's goods, opens the
// form, which chooses the first product, changes grid cells or presses delete, and reads the table
// back, since edits are written at once without a save step. The enum holds the column positions
// of the quota grid and has to follow its layout, because cells are addressed by these numbers.
enum Col { Material, Name, Unit, Quantity, Note, Id };

// Rows in the order they were added, each joined by "|". The note is the last cell, so a row
// without one ends in a bare "|".
QStringList quota(db::Connection& c) {
  return fixture::rowTexts(c, QStringLiteral("select 所组编码, 原料编码, 原料名称, 单位, 定额数量, 参考单价, 说明 from yldine order by ID"));
}
}  // namespace

// The databases and the scripted driver come from the base class; init sets them up again for each
// test, so no quota row carries over.
class QuotaTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // The fixture's own goods are materials. These two carry the category 成品, which makes them the
  // products the form lists when it opens.
  void init() {
    fixture::start(dbs, driver);
    auto& c = dbs->business;
    for (const char* p : {"P1", "P2"})
      c.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性) values (?, ?, 100, '成品', '台', '生产产品')"),
                {QString::fromUtf8(p), QStringLiteral("机架") + QString::fromUtf8(p)});
  }
  // A check that fails returns from the test at once, possibly with a failure still armed, so the
  // end of a test cannot rely on the test's own disarmFaults.
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void addEditAndDeleteRowByRow() {
    auto& c = dbs->business;
    YLde* f = open();
    QCOMPARE(products(f), QStringList({"P1", "P2"}));   // finished products only
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("P1"));
    // A product without quota rows shows DataGrid2 in place of the real grid; the first row added
    // swaps them.
    QVERIFY(testing::control<QTableWidget>(f, "DataGrid2")->isVisible());
    QVERIFY(!grid(f)->isVisible());
    // Calls the handler of the goods picker directly with a picked item: code, name, quantity,
    // price. The row goes to the chosen product, P1, and is stored at once.
    f->Addg(fixture::picked("G1", "螺丝 M6", 2, 1.5));
    f->Addg(fixture::picked("G1", "螺丝 M6", 3, 1.5));   // a material twice gives two rows
    QCOMPARE(quota(c), QStringList({"P1|G1|螺丝 M6|个|2|1.5|", "P1|G1|螺丝 M6|个|3|1.5|"}));
    QVERIFY(grid(f)->isVisible());
    QCOMPARE(grid(f)->rowCount(), 2);

    // Setting the text acts like typing and stores the cell. Both rows hold G1, so only a write by
    // row ID can turn the 3 into 4.25 and leave the 2 alone.
    grid(f)->item(1, Quantity)->setText("4.25");
    grid(f)->item(0, Note)->setText("外购");
    QCOMPARE(quota(c), QStringList({"P1|G1|螺丝 M6|个|2|1.5|外购", "P1|G1|螺丝 M6|个|4.25|1.5|"}));

    // Deletion takes the row of the current cell, whatever its column. The question names G1,
    // which both rows share, yet only the first may go.
    grid(f)->setCurrentCell(0, Name);
    testing::click(f, "Command3");
    QCOMPARE(driver->messages.last().text, QStringLiteral("您真的要删除［G1］吗？"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("删除"));
    QCOMPARE(quota(c), QStringList({"P1|G1|螺丝 M6|个|4.25|1.5|"}));

    // A click anywhere on a product's row chooses its code.
    auto* list = testing::control<QTableView>(f, "MSHFlexGrid1");
    // Row 1, column 1 is the name of P2, not its code, so the handler must take the code from the
    // row and not from the clicked cell.
    list->setCurrentIndex(list->model()->index(1, 1));
    f->MSHFlexGrid1_Click();
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("P2"));
    QVERIFY(!grid(f)->isVisible());
  }

  // One case per limit: the column edited, the text typed, the value expected in the table and the
  // message, where an empty message means that none may appear.
  void limits_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    // Text that is no number is stored as 0 without a message, unlike a number over the limit.
    QTest::newRow("not a number") << int(Quantity) << "1.2.3" << "0" << "";
    QTest::newRow("largest") << int(Quantity) << "999999999" << "999999999" << "";
    // One above the largest accepted value. The quantity becomes 0; it is neither cut to the limit
    // nor put back to its former value.
    QTest::newRow("too large") << int(Quantity) << "1000000000" << "0" << "数字太大！";
    // Thirty digits fit no 64-bit integer, so a check that converted to one first could miss that
    // the number is too large.
    QTest::newRow("30 digits") << int(Quantity) << QString(30, QChar('9')) << "0" << "数字太大！";
    // The limit counts characters, not bytes: 注 takes three bytes in UTF-8, and one hundred of
    // them still fit.
    QTest::newRow("note of 100") << int(Note) << QString(100, QChar(u'注')) << QString(100, QChar(u'注')) << "";
    QTest::newRow("note of 300") << int(Note) << QString(300, QChar(u'注')) << QString(100, QChar(u'注'))
                                 << "输入的字符超过100！系统将自动截取前100个字符！";
    // Quotes and a comment mark must come back exactly as typed, which fails if the note is pasted
    // into the statement text.
    QTest::newRow("quoted note") << int(Note) << "O'Neil \"x\"; --" << "O'Neil \"x\"; --" << "";
  }
  void limits() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    YLde* f = open();
    // Starts at quantity 5, so a stored 0 in the cases above can only come from the edit.
    f->Addg(fixture::picked("G2", "垫片", 5, 1));
    grid(f)->item(0, column)->setText(typed);
    // The table holds just this one row, so the query needs no condition.
    const QString have = dbs->business.scalar(column == Quantity ? QStringLiteral("select 定额数量 from yldine")
                                                                 : QStringLiteral("select 说明 from yldine")).toString();
    QCOMPARE(have, stored);
    if (message.isEmpty()) {
      // No message box at all may have appeared since the test began.
      QCOMPARE(driver->texts(), QStringList());
    } else {
      QCOMPARE(driver->messages.last().text, message);
      QCOMPARE(driver->messages.last().title, QStringLiteral("溢出"));
    }
  }

  void search_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QStringList>("listed");
    // A search looks through all goods, not only the finished products of the opening list. G'6
    // comes first because the quote sorts before the digits.
    QTest::newRow("everything") << "<全部货品类别>" << "" << "" << "" << QStringList{"G'6", "G1", "G2", "G3", "G4", "G5", "P1", "P2"};
    QTest::newRow("category") << "成品" << "" << "" << "" << QStringList{"P1", "P2"};
    QTest::newRow("code, trailing blank") << "<全部货品类别>" << "G3 " << "" << "" << QStringList{"G3"};
    QTest::newRow("quoted code") << "<全部货品类别>" << "G'6" << "" << "" << QStringList{"G'6"};
    QTest::newRow("name") << "<全部货品类别>" << "" << "垫片" << "" << QStringList{"G2"};
    // Category and attribute must both match, so G'6, stored with other values for both, stays
    // out.
    QTest::newRow("attribute") << "五金" << "" << "" << "原材料" << QStringList{"G1", "G2", "G3", "G4", "G5"};
    QTest::newRow("nothing") << "<全部货品类别>" << "X9" << "" << "" << QStringList{};
  }
  void search() {
    QFETCH(QString, category);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, attribute);
    QFETCH(QStringList, listed);
    // The doubled quote is SQL's way of writing one, so the stored code is G'6.
    dbs->business.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 货品类别, 货品属性) values ('G''6', '引号', '杂项', '辅料')"));
    YLde* f = open();
    // Gives P1 one quota row, so the case without hits can tell that the quota on display was not
    // cleared.
    f->Addg(fixture::picked("G2", "垫片", 5, 1));
    // The order here is warehouse, category, attribute, code, name, which differs from the order
    // of the data columns above.
    f->FindKC1({QStringLiteral("<全部仓库>"), category, attribute, code, name});
    auto* found = testing::control<QTableView>(f, "MSHFlexGrid2");
    if (listed.isEmpty()) {
      // The empty list covers the products; the quota shown stays.
      QVERIFY(found->isVisible());
      QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("P1"));
      QCOMPARE(grid(f)->rowCount(), 1);
      return;
    }
    QVERIFY(!found->isVisible());
    QCOMPARE(products(f), listed);
    // A search with hits moves the choice to the first one, even if P1 was chosen before.
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), listed.first());
  }

  // A case with a pattern makes the matching statement fail. One with an empty pattern deletes the
  // row behind the form's back instead.
  void failuresAndRowsGoneMeanwhile_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("message");
    // Only the start of the message is given, as the text of the database error may follow it.
    QTest::newRow("quantity write fails") << "^update yldine" << false << "保存失败：";
    QTest::newRow("delete fails") << "^delete from yldine" << true << "删除失败：";
    QTest::newRow("row deleted elsewhere, edit") << "" << false << production::rowGone();
    QTest::newRow("row deleted elsewhere, delete") << "" << true << production::rowGone();
  }
  void failuresAndRowsGoneMeanwhile() {
    QFETCH(QString, pattern);
    QFETCH(bool, remove);
    QFETCH(QString, message);
    auto& c = dbs->business;
    YLde* f = open();
    f->Addg(fixture::picked("G1", "螺丝 M6", 2, 1.5));
    f->Addg(fixture::picked("G2", "垫片", 1, 1));
    // The open form is not told, so its grid still shows G1 in row 0 and the edit or delete below
    // aims at an ID that no longer exists.
    if (pattern.isEmpty()) c.execute(QStringLiteral("delete from yldine where 原料编码 = 'G1'"));
    // Taken after the row was removed, so the final comparison asks only that the form itself
    // changed nothing, G2 included.
    const QStringList before = quota(c);
    // Armed only now, so that adding the two rows is not affected.
    if (!pattern.isEmpty()) db::Connection::failMatching(QRegularExpression(pattern));
    grid(f)->setCurrentCell(0, Material);
    if (remove)
      testing::click(f, "Command3");
    else
      grid(f)->item(0, Quantity)->setText("8");
    QVERIFY2(driver->lastText().startsWith(message), qPrintable(driver->lastText()));
    db::Connection::disarmFaults();
    QCOMPARE(quota(c), before);
  }

  // Two workstations editing different rows of one product at once keep both edits.
  void twoWorkstationsEditDifferentRows() {
    if (!testing::onPostgres()) QSKIP("needs a server shared by two workstations");
    auto& c = dbs->business;
    // Name, unit and price are left out, which is why the rows expected at the end show empty
    // texts and a price of 0.
    c.execute(QStringLiteral("insert into yldine (所组编码, 原料编码, 定额数量) values ('P1', 'G1', 1), ('P1', 'G2', 1)"));
    const QList<production::QuotaRow> rows = production::quotaOf(c, QStringLiteral("P1"));
    db::Transaction tx(c);
    // The transaction stays open, so PostgreSQL keeps this row locked until the commit further
    // down.
    c.execute(QStringLiteral("update yldine set 定额数量 = 5 where ID = ?"), {rows[0].id});
    // Starts as a text because an empty verdict means success; a thread that never got to the call
    // would otherwise pass.
    QString verdict = QStringLiteral("unfinished");
    QThread* other = QThread::create([&] {
      db::Connection o;   // a connection lives in the thread that opened it
      dbs->openAnother(o);
      verdict = production::setQuotaQuantity(o, rows[1].id, 7);
    });
    other->start();
    // The limit is 20 seconds. The edit has to finish while the first transaction is still open,
    // so a write that touched all rows of P1 would wait for the lock and fail here.
    QVERIFY(other->wait(20000));   // a different row: no wait for the first workstation
    delete other;
    tx.commit();
    QCOMPARE(verdict, QString());
    // 5 from the first workstation and 7 from the second: neither edit wrote back the old value of
    // 1 for the other row.
    QCOMPARE(quota(c), QStringList({"P1|G1|||5|0|", "P1|G2|||7|0|"}));
  }

private:
  YLde* open() { return qobject_cast<YLde*>(Forms::show(QStringLiteral("YLde"))); }
  static QTableWidget* grid(QWidget* f) { return testing::control<QTableWidget>(f, "DataGrid1"); }
  // Column 0 of the list holds the code, and the rows come in displayed order, so the comparisons
  // check the sorting too.
  static QStringList products(QWidget* f) {
    auto* list = testing::control<QTableView>(f, "MSHFlexGrid1");
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r) out << list->model()->index(r, 0).data().toString();
    return out;
  }
};

QTEST_MAIN(QuotaTest)

}  // namespace quota_test

#include "QuotaTest.moc"
