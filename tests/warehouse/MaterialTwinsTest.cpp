// LORVAN_DB_TEST
// The requisition and the material return side by side: what differs is a table of values. Numbers
// counted apart, the save and the delete with their stock direction and refusals, faults that leave
// every table as it was, the printed documents, and a return deleted while another workstation
// requisitions the same goods.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <thread>

#include "platform/Transaction.h"
#include "support/FormTest.h"
#include "warehouse/MaterialDocument.h"
#include "warehouse/MaterialFixture.h"
#include "warehouse/MaterialService.h"
#include "support/Widgets.h"

namespace material_twins_test {

using testing::control;

namespace {
// Overrides the fixture's price of 1.25 with 2; an empty process means the line moves the plain
// stock.
docs::DocumentLine line(const QString& code, double qty, const QString& process = {}) {
  docs::DocumentLine l = fixture::materialLine(code, qty, process);
  l.price = 2;
  return l;
}
// Any name other than linliao gives the return kind, so a mistyped form name would quietly test
// returns.
const material::MaterialKind& kindOf(const QString& form) {
  return form == QLatin1String("linliao") ? material::requisitionKind() : material::returnKind();
}
}  // namespace

// Most tests take a form name from their data table, turn it into a kind with kindOf() and run the
// same steps for both kinds. They compare dumps of the stock, index and line tables taken before
// and after, so a refused or failed step must leave all of these as they were. The helpers at the
// end bind the fixture's functions to this test's business database.
class MaterialTwinsTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Every data row starts from newly seeded tables; the tests count on that for the day's first
  // number, 0001, and for the opening stocks.
  void init() { fixture::start(dbs, driver, fixture::seedMaterial); }
  // Qt Test calls this after a failed row as well, which matters to faults(), where a failed check
  // can return while a pattern is still armed.
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void twins_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("number");      // the first number of the day
    QTest::addColumn<double>("stockAfter");   // G1 in 原料仓 after 3 plain and 2 from process
    QTest::addColumn<double>("processAfter");
    QTest::addColumn<QString>("shortage");    // 11 of G2: refused, or saved
    QTest::addColumn<QString>("noRow");       // G5 in 成品仓
    QTest::addColumn<QString>("noRowTitle");
    // G1 starts with 10 in 原料仓 and 4 in process column A3: taking 3 and 2 leaves 7 and 2, while
    // the return below adds them and gives 13 and 6.
    QTest::newRow("requisition") << "linliao" << "LL-2024/05/07-0006" << 7.0 << 2.0 << "原料仓[G2]库存数量只有10"
                                 << "成品仓[G5]没找到!" << "保存";
    // The empty shortage is also a switch: in twins() it means that the 11 of G2 were saved, and
    // it selects the other delete steps.
    QTest::newRow("return") << "tuiliao" << "TL-2024/05/07-0001" << 13.0 << 6.0 << "" << "该货品在分仓中没找到或错误！"
                            << "提示";
  }
  void twins() {
    QFETCH(QString, form);
    QFETCH(QString, number);
    auto& c = dbs->business;
    const material::MaterialKind& kind = kindOf(form);
    // Makes 0005 the day's last requisition number, so the requisition form must propose 0006
    // while the return form still proposes 0001.
    c.execute("insert into SearchDG (日期, 业务类型, 单号) values ('2024/05/07', '领料', 'LL-2024/05/07-0005')");
    auto* f = static_cast<MaterialDocument*>(Forms::show(form));
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), number);
    // Taken after the index row above was inserted, so the last comparison of the test expects
    // that row to remain.
    const QStringList before = fixture::dump(c, tables(kind));

    // A save row by row, from the form.
    testing::choose(f, "Combo2", QStringLiteral("原料仓"));
    testing::choose(f, "List1", QStringLiteral("车间一"));
    testing::choose(f, "sg", QStringLiteral("王五"));
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("个"));
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 5, "3");
    // The second line is G1 again, in row 1; giving it process 打磨 makes its 2 pieces move column
    // A3 instead of 库存数量.
    f->Addg(fixture::picked("G1", "螺丝 M6", 2, 1.5));
    f->processButton_Click(1);
    f->GxS(QStringLiteral("打磨"));
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    // QTEST compares with the current data row's column of that name. The warehouse row and the
    // goods total must move by the same amount.
    QTEST(stock("FCkuchun", "库存数量"), "stockAfter");
    QTEST(stock("kuchun", "库存数量"), "stockAfter");
    QTEST(stock("FCkuchun", "A3"), "processAfter");
    QTEST(stock("kuchun", "A3"), "processAfter");
    const QString table = kind.type().lineTable;
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from %1 where 单号 = ? and 货品类别 = '五金'").arg(table), {number}).toInt(), 2);
    QSqlQuery q = c.select("select 名称, 金额, 表, 业务类型 from SearchDG where 单号 = ?", {number});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString() + "|" + q.value(2).toString() + "|" + q.value(3).toString(),
             "车间一|" + table + "|" + kind.type().kind);
    // Five pieces at 1.5: 4.5 for the typed line and 3 for the picked one.
    QCOMPARE(q.value(1).toDouble(), 7.5);
    QCOMPARE(c.scalar("select 对象 from Rzhi").toString(), kind.logObject);

    // The refusals that differ, nothing written.
    const QStringList saved = fixture::dump(c, tables(kind));
    // G2 has 10 in stock. Taking 11 is refused, but a return adds to stock and has no such limit,
    // so there the save goes through with an empty message.
    const docs::SaveOutcome shortOne = save(kind, "原料仓", {line("G2", 11)});
    QFETCH(QString, shortage);
    QCOMPARE(shortOne.message, shortage);
    if (!shortage.isEmpty()) QCOMPARE(fixture::dump(c, tables(kind)), saved);
    else QCOMPARE(shortOne.status, docs::SaveOutcome::Saved);
    // A new snapshot is needed because the return has just saved a document; for the requisition
    // it equals the one before.
    const QStringList afterShortage = fixture::dump(c, tables(kind));
    const docs::SaveOutcome o = save(kind, "成品仓", {line("G5", 1)});
    QTEST(o.message, "noRow");
    QTEST(o.title, "noRowTitle");
    QCOMPARE(fixture::dump(c, tables(kind)), afterShortage);
    // A line without a goods code does not count as a line to save, so this document is empty.
    QCOMPARE(save(kind, "原料仓", {line("", 1)}).message, QStringLiteral("没有满足条件的记录要保存！"));

    // Delete: its header message, then the stored document undone even below zero.
    if (!shortage.isEmpty()) {
      // Browses back to the saved document, then clears its department so that the delete is
      // refused for an incomplete header.
      testing::click(f, "Label9");
      control<QLineEdit>(f, "Text9")->clear();
      driver->clear();
      testing::click(f, "Command5");
      QCOMPARE(driver->lastText(), kind.deleteIncomplete);
    } else {
      // The extra return of 11 G2 goes first; otherwise its stock and index row would still be
      // there in the last comparison.
      erase(kind, shortOne.number);
      // With only 1 left, undoing the return of 3 gives 1 - 3 = -2: the delete does not stop at
      // zero.
      c.execute("update FCkuchun set 库存数量 = 1 where 货品编码 = 'G1' and 分仓库名 = '原料仓'");
      c.execute("update kuchun set 库存数量 = 1 where 货品编码 = 'G1'");
      erase(kind, number);
      QCOMPARE(stock("FCkuchun", "库存数量"), -2.0);
      QCOMPARE(stock("kuchun", "库存数量"), -2.0);
      // Puts back the opening 10, since the forced 1 would otherwise make the last comparison
      // fail.
      c.execute("update FCkuchun set 库存数量 = 10 where 货品编码 = 'G1' and 分仓库名 = '原料仓'");
      c.execute("update kuchun set 库存数量 = 10 where 货品编码 = 'G1'");
    }
    // The return was already deleted in the branch above; the requisition is still stored, as its
    // delete was refused.
    if (!shortage.isEmpty()) erase(kind, number);
    QCOMPARE(fixture::dump(c, tables(kind)), before);
  }

  // Browsed back, a stored count of 0 is an empty cell and whole numbers show without a point.
  void browsedCounts_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("requisition") << "linliao";
    QTest::newRow("return") << "tuiliao";
  }
  void browsedCounts() {
    QFETCH(QString, form);
    docs::DocumentLine none = line("G1", 3), two = line("G2", 10);
    none.count = 0.0;
    two.count = 2.0;
    // Saved through the service and not typed into the form, so that a count of exactly 0 is what
    // gets stored.
    QCOMPARE(fixture::saveMaterial(dbs->business, kindOf(form), "原料仓", {none, two}).status, docs::SaveOutcome::Saved);
    QWidget* f = Forms::show(form);
    testing::click(f, "Label9");
    auto* grid = control<QTableWidget>(f, "MSHFlexGrid1");
    // A cell with no item reads as empty text, so the check does not depend on whether the grid
    // made an item for it.
    const auto cell = [grid](int r, int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
    QCOMPARE(QStringList({cell(0, 4), cell(0, 5), cell(1, 4), cell(1, 5)}), QStringList({"", "3", "2", "10"}));
  }

  void faults_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("inDelete");
    for (const char* form : {"linliao", "tuiliao"}) {
      // One pattern serves both kinds, since it fits the line table of either, such as Clinliao.
      // The four rows break the work at different steps, so that earlier statements have something
      // to roll back.
      QTest::addRow("%s save, second line", form) << form << "^insert into C\\w+liao \\(" << false;
      QTest::addRow("%s save, log", form) << form << "insert into Rzhi" << false;
      QTest::addRow("%s delete, stock", form) << form << "^update kuchun" << true;
      QTest::addRow("%s delete, index", form) << form << "^delete from SearchDG" << true;
    }
  }
  void faults() {
    QFETCH(QString, form);
    QFETCH(QString, pattern);
    QFETCH(bool, inDelete);
    const material::MaterialKind& kind = kindOf(form);
    auto& c = dbs->business;
    // G1 comes both plain and from process 打磨, so both stock columns have moved and must be
    // restored.
    const QList<docs::DocumentLine> lines{line("G1", 2), line("G2", 1, {}), line("G1", 1, "打磨")};
    // The document to delete has to be stored before the fault is armed, or its own save could
    // trip it.
    if (inDelete) QCOMPARE(save(kind, "原料仓", lines).status, docs::SaveOutcome::Saved);
    // The log is included here, so a log row left behind by a failed save or delete also shows.
    const QStringList before = fixture::dump(c, tables(kind) << "Rzhi");
    db::Connection::failMatching(QRegularExpression(pattern));
    if (inDelete) {
      // The transaction is opened here because eraseMaterial() throws on failure; leaving the
      // block without commit() must undo what was already done. The number ends in 0001 because
      // the document saved above is the day's first.
      try {
        db::Transaction tx(c);
        material::eraseMaterial(c, kind, docs::numberHead(kind.prefix, QDate(2024, 5, 7)) + "0001", "张三");
        tx.commit();
        QFAIL("the delete went through");
      } catch (const db::DbError&) {
      }
    } else {
      // Unlike the delete, the save does not throw here: it reports the failure in its status.
      QCOMPARE(save(kind, "原料仓", lines).status, docs::SaveOutcome::Failed);
    }
    // Shows that the armed fault was reached; without this an unrelated error could pass for it.
    QVERIFY(db::Connection::faultFired());
    QCOMPARE(fixture::dump(c, tables(kind) << "Rzhi"), before);
  }

  void hostileInput_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("text");
    for (const char* form : {"linliao", "tuiliao"}) {
      // The text is used as a warehouse name. If it were pasted into a statement, its quote would
      // end the literal and the or would match every row.
      QTest::addRow("%s quotes", form) << form << QStringLiteral("仓' or '1'='1");
      QTest::addRow("%s 200 characters", form) << form << QString(200, QLatin1Char('w'));
    }
  }
  void hostileInput() {
    QFETCH(QString, form);
    QFETCH(QString, text);
    const material::MaterialKind& kind = kindOf(form);
    const QStringList before = fixture::dump(dbs->business, tables(kind));
    // Goes to the service directly, so it is the service that must refuse the unknown warehouse,
    // whatever the form would let through.
    const docs::SaveOutcome o = save(kind, text, {line("G1", 1)});
    QCOMPARE(o.status, docs::SaveOutcome::Refused);
    QVERIFY(!o.message.isEmpty());
    QCOMPARE(fixture::dump(dbs->business, tables(kind)), before);
    auto* f = static_cast<MaterialDocument*>(Forms::show(form));
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("个"));
    f->enterCell(0, 0, "G1");
    driver->clear();
    // Still a valid double, unlike a text that is no number, so it is the size check that must
    // answer. Messages were cleared after the code was entered, so exactly one for each of the two
    // cells is expected.
    f->enterCell(0, 4, "1e308");
    f->enterCell(0, 5, QString(30, '9'));
    QCOMPARE(driver->texts(), QStringList({"数字太大！", "数字太大！"}));
  }

  void prints_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("prin");   // columns of prin the print wrote
    QTest::newRow("requisition") << "linliao" << "领料报表"
                                 << QStringList{"示例机械厂", "领料单", "单号:LL-2024/05/07-0001", "领料仓:原料仓",
                                                "生产批次:B9", "用料计划单号:", "领料部门:车间一", "领料人:王五",
                                                "开单:张三", "加工工序", "盒", "G3"}
                                 << QStringList{"领料仓", "领料人", "领料部门", "生产批次", "用料计划单号"};
    QTest::newRow("return") << "tuiliao" << "退料报表"
                            << QStringList{"示例机械厂", "退料单", "单号:TL-2024/05/07-0001", "退进仓:原料仓",
                                           "退料部门:车间一", "退料人:王五", "开单:张三", "盒", "G3"}
                            << QStringList{"退进仓", "退料人", "退料部门"};
  }
  void prints() {
    QFETCH(QString, form);
    QFETCH(QString, title);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, prin);
    dbs->work.execute("delete from prin");   // a lost print header row comes back
    auto* f = static_cast<MaterialDocument*>(Forms::show(form));
    testing::choose(f, "Combo2", QStringLiteral("原料仓"));
    testing::choose(f, "List1", QStringLiteral("车间一"));
    testing::choose(f, "sg", QStringLiteral("王五"));
    // Only the requisition expects a batch in print. findChild() is used because control() would
    // abort the whole program when the box is absent.
    if (auto* batch = f->findChild<QLineEdit*>("Text8")) batch->setText("B9");
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("盒"));
    f->Addg(fixture::picked("G3", "钢板 2mm", 2, 120));
    for (int pass = 0; pass < 3; ++pass) {   // before saving, after saving, after browsing
      // Pass 1 prints the unsaved document once more, saves it and browses back to it, so the
      // prints that follow show the stored document.
      if (pass == 1) {
        testing::click(f, "Label11");
        testing::click(f, "Command4");
        testing::click(f, "Label9");
      }
      testing::click(f, "Label11");
      QCOMPARE(driver->reportTitles.last(), title);
      for (const QString& s : printed) QVERIFY2(driver->lastReportText.contains(s), qPrintable(s));
      if (pass == 0) QCOMPARE(driver->lastReportText.count(QStringLiteral("钢板")), 0);   // the name is not printed
    }
    // Four prints leave one row: the header row is created when absent and reused afterwards.
    QCOMPARE(dbs->work.scalar("select count(*) from prin").toInt(), 1);
    // The plan number may be empty because this document draws on no plan; selecting it still
    // proves that the column exists.
    for (const QString& column : prin) QVERIFY(!dbs->work.scalar(QStringLiteral("select %1 from prin").arg(column)).toString().isEmpty() || column == "用料计划单号");
    QCOMPARE(dbs->work.scalar("select admin from prin").toString(), QStringLiteral("张三"));
    // Printing kept the lines' own category.
    QCOMPARE(dbs->business.scalar(QStringLiteral("select 货品类别 from %1").arg(kindOf(form).type().lineTable)).toString(),
             QStringLiteral("五金"));
  }

  // A return deleted while another workstation requisitions the same goods: both moves count.
  void returnDeletedWhileRequisitioned() {
    if (!testing::onPostgres()) QSKIP("needs a database server shared by two connections");
    auto& c = dbs->business;
    QCOMPARE(save(material::returnKind(), "原料仓", {line("G4", 5)}).status, docs::SaveOutcome::Saved);
    // The second thread needs a connection of its own, as the main one is busy with the delete.
    db::Connection other;
    dbs->openAnother(other);
    // Written by the thread and read only after join(), so it needs no lock; the checks stay in
    // the test's own thread.
    docs::SaveOutcome taken;
    std::thread t([&] {
      material::MaterialHeader h = header("原料仓");
      // Set by hand: no requisition exists on this day yet, so 0001 is free.
      h.base.number = "LL-2024/05/07-0001";
      taken = material::saveMaterial(other, material::requisitionKind(), h, {line("G4", 8)}, yes);
    });
    erase(material::returnKind(), "TL-2024/05/07-0001");
    t.join();
    QCOMPARE(taken.status, docs::SaveOutcome::Saved);
    // Either order ends at 2: from 10 + 5 = 15, taking 8 and then undoing 5 gives 7 and 2, and the
    // reverse gives 10 and 2. Another value would mean that one move overwrote the other.
    QCOMPARE(c.scalar("select 库存数量 from FCkuchun where 货品编码 = 'G4' and 分仓库名 = '原料仓'").toDouble(), 2.0);
    // The goods total must equal the sum over the warehouses, whichever transaction came first.
    QCOMPARE(c.scalar("select 库存数量 from kuchun where 货品编码 = 'G4'").toDouble(),
             c.scalar("select sum(库存数量) from FCkuchun where 货品编码 = 'G4'").toDouble());
  }

private:
  static bool yes(const QString&) { return true; }
  // The tables that a delete must bring back to their earlier state. The log Rzhi is not among
  // them; faults() adds it, because a rollback has to take back log rows too.
  static QStringList tables(const material::MaterialKind& kind) {
    return QStringLiteral("kuchun FCkuchun SearchDG").split(' ') << kind.type().lineTable;
  }
  material::MaterialHeader header(const QString& warehouse) { return fixture::materialHeader(warehouse); }
  docs::SaveOutcome save(const material::MaterialKind& kind, const QString& warehouse, const QList<docs::DocumentLine>& lines) {
    return fixture::saveMaterial(dbs->business, kind, warehouse, lines);
  }
  // Runs in a transaction of its own and commits it; a refusal is thrown, so a delete that does
  // not go through cannot pass unnoticed.
  void erase(const material::MaterialKind& kind, const QString& number) { fixture::eraseMaterial(dbs->business, kind, number); }
  double stock(const QString& table, const QString& column) { return fixture::stockOfG1(dbs->business, table, column); }
};

// The class name given here is what the program's first argument must match to run these tests.
QTEST_MAIN(MaterialTwinsTest)

}  // namespace material_twins_test

#include "MaterialTwinsTest.moc"
