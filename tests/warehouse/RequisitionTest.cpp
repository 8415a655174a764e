// LORVAN_DB_TEST
// Saving, browsing and deleting requisitions: stock out of plain and process stock, the material
// plan drawn down and given back, the check pass's refusals, faults that leave every table as it
// was, and two workstations drawing the last stock of one goods.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <thread>

#include "platform/Transaction.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "warehouse/MaterialFixture.h"
#include "core/DocumentSteps.h"
#include "core/OpenNeed.h"
#include "production/MaterialPlanService.h"
#include "warehouse/MaterialService.h"
#include "warehouse/linliao.h"
#include "support/Widgets.h"

namespace requisition_test {

using testing::control;

namespace {
// The plan that the tests draw on. planOpen and planDone report on its state.
const QString kPlan = QStringLiteral("YL-2024/05/01-0001");

docs::DocumentLine line(const QString& code, double qty, const QString& process = {}, const QString& plan = {},
                        const QString& unit = QStringLiteral("个")) {
  return fixture::materialLine(code, qty, process, plan, unit);
}
}  // namespace

// Tests work on two levels. Some fill in and click the form, others call the material service
// directly through save and erase, which is shorter where the form adds nothing. Both end in the
// business database, whose tables are compared as text dumps taken before and after.
class RequisitionTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // The plan rows go into the database that start sets up, so the order of the two calls matters.
  void init() {
    fixture::start(dbs, driver, fixture::seedMaterial);
    fixture::seedPlan(dbs->business);
  }
  // QtTest calls this after each test function and data row, even when a check has failed and
  // returned early, so what must be undone belongs here and not at the end of a test.
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  // Each line is traced to its stock column. G1 starts at 10 plain and 4 in process 打磨, held in
  // A3; the lines draw 3 and 2, leaving 7 and 2 in both the goods total and the warehouse row.
  // Process stock is thus counted apart from plain stock.
  void aSaveRowByRow() {
    auto& c = dbs->business;
    auto* f = enter();
    f->Addg(fixture::picked("G1", "螺丝 M6", 3, 1.5));
    f->Addg(fixture::picked("G1", "螺丝 M6", 2, 1.5));   // the same goods again, from process stock
    // GxS is given the process name only, so the click before it has to settle which line is
    // meant.
    f->processButton_Click(1);
    f->GxS(QStringLiteral("打磨"));
    // Column 6 is the remark; the apostrophe must arrive in Clinliao unchanged.
    f->enterCell(1, 6, QStringLiteral("备'注"));
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    QCOMPARE(stock("kuchun", "库存数量"), 7.0);
    QCOMPARE(stock("FCkuchun", "库存数量"), 7.0);
    QCOMPARE(stock("kuchun", "A3"), 2.0);
    QCOMPARE(stock("FCkuchun", "A3"), 2.0);
    // The amount is price times quantity, 1.5 x 3 = 4.5 and 1.5 x 2 = 3. The process line is
    // stored as its own row and not merged with the plain line of the same goods.
    QCOMPARE(fixture::dump(c, {"Clinliao"}),
             QStringList({"Clinliao: 原料仓|王五|G1|螺丝 M6||五金|原材料|个|1.5||3|4.5|2024/05/07|LL-2024/05/07-0001||个|车间一|B9|||1",
                          "Clinliao: 原料仓|王五|G1|螺丝 M6|打磨|五金|原材料|个|1.5||2|3|2024/05/07|LL-2024/05/07-0001|备'注|个|车间一|B9|||2"}));
    QSqlQuery q = c.select("select 日期, 业务类型, 单号, 名称, 金额, 表, 备注 from SearchDG where 业务类型 = '领料'");
    QVERIFY(q.next());
    // The amount, value 4, is left out here and compared as a number below, so its text format
    // doesn't matter.
    QCOMPARE(QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(5).toString(), q.value(6).toString()}),
             QStringList({"2024/05/07", "领料", "LL-2024/05/07-0001", "车间一", "Clinliao", ""}));
    // The index row carries the total of the lines: 4.5 + 3.
    QCOMPARE(q.value(4).toDouble(), 7.5);
    QCOMPARE(c.scalar("select 对象 || '/' || 属性 || '/' || 单据 from Rzhi").toString(), QStringLiteral("领料单/保存/LL-2024/05/07-0001"));
    // Ready for the next requisition: the next serial, the plan number gone, the rest kept.
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("LL-2024/05/07-0002"));
    QCOMPARE(control<QLineEdit>(f, "Text3")->text(), QString());
    QCOMPARE(control<QLineEdit>(f, "Text8")->text(), QStringLiteral("B9"));
    QCOMPARE(control<QLineEdit>(f, "Text4")->text() + control<QLineEdit>(f, "Text9")->text() + control<QLineEdit>(f, "Text2")->text(),
             QStringLiteral("原料仓车间一王五"));
    // The buffer is back to its four lines, ready for typing.
    QCOMPARE(dbs->work.scalar("select count(*) from ClinliaoA").toInt(), 4);
  }

  // Pairs of rows pin the limits: 10.5 of 10 is refused and exactly 10 is saved, and for process
  // stock 5 of 4 is refused and exactly 4 is saved. The shortage message names what is there, not
  // what is lacking.
  void checkPassRefusals_data() {
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("process");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("message");   // empty: saved
    QTest::addColumn<QString>("title");
    QTest::newRow("no warehouse row") << "成品仓" << "G5" << 1.0 << "" << "个" << "成品仓[G5]没找到!" << "保存";
    QTest::newRow("short") << "原料仓" << "G1" << 10.5 << "" << "个" << "原料仓[G1]库存数量只有10" << "保存";
    QTest::newRow("all the stock") << "原料仓" << "G1" << 10.0 << "" << "个" << "" << "";
    QTest::newRow("unknown process") << "原料仓" << "G1" << 1.0 << "抛光" << "个" << "没找到此工序！" << "保存";
    QTest::newRow("process, no row") << "成品仓" << "G5" << 1.0 << "打磨" << "个" << "[G5]->[打磨]没找到!" << "保存";
    QTest::newRow("process short") << "原料仓" << "G1" << 5.0 << "打磨" << "个" << "原料仓[G1]->[打磨]库存数量只有 4" << "保存";
    QTest::newRow("process stock") << "原料仓" << "G1" << 4.0 << "打磨" << "个" << "" << "";
    // The unit is checked again on saving, so a line that never went through the form's own count
    // check is still refused.
    QTest::newRow("unit without rule") << "原料仓" << "G2" << 1.0 << "" << "箱" << "G2单位换算不成立！\n您的保存没有被执行！" << "保存";
    // A line without a code doesn't count as a goods line, and with no other line there is nothing
    // left to save.
    QTest::newRow("no goods line") << "原料仓" << "" << 1.0 << "" << "个" << "没有满足条件的记录要保存！" << "";
    QTest::newRow("no warehouse") << "" << "G1" << 1.0 << "" << "个" << "请添写完整!" << "提示";
  }
  // An empty message stands for a row that must be saved, and such a row ends there. For the
  // others the message and title must match and the dump must be the same as before, so a refusal
  // may leave no partial write behind.
  void checkPassRefusals() {
    QFETCH(QString, warehouse);
    QFETCH(QString, code);
    QFETCH(double, qty);
    QFETCH(QString, process);
    QFETCH(QString, unit);
    QFETCH(QString, message);
    QFETCH(QString, title);
    const QStringList before = fixture::dump(dbs->business, fixture::materialTables());
    const docs::SaveOutcome o = save(warehouse, {line(code, qty, process, {}, unit)});
    if (message.isEmpty()) {
      QCOMPARE(o.status, docs::SaveOutcome::Saved);
      return;
    }
    QCOMPARE(o.status, docs::SaveOutcome::Refused);
    QCOMPARE(o.message, message);
    QCOMPARE(o.title, title);
    QCOMPARE(fixture::dump(dbs->business, fixture::materialTables()), before);
  }

  // The two buttons run separate checks with different wording, and Command1 asks its question
  // first. After both, the form must still be open and nothing stored, so the user can fill in the
  // header and go on.
  void theHeaderIsCheckedByBothButtons() {
    auto* f = static_cast<linliao*>(Forms::show("linliao"));
    f->enterCell(0, 0, "G1");
    testing::click(f, "Command4");
    testing::click(f, "Command1");
    QCOMPARE(driver->texts(), QStringList({"请添写完整!", "你是否要保存", "请填写完整！"}));
    QVERIFY(Forms::find("linliao"));
    QCOMPARE(dbs->business.scalar("select count(*) from Clinliao").toInt(), 0);
  }

  // The plan's lines are laid over the buffer from the top. G1 comes to 6 + 1.5 = 7.5 in the first
  // line, G2 to 3 in the second, the third is emptied and the typed G1 in the fourth keeps its own
  // name and price. The count of 2 typed into the first line stays as well.
  void planImport() {
    auto& c = dbs->business;
    // A second open line of G1 merges into the first; a goods line below the rows taken stays,
    // even one of the same goods.
    c.execute(QStringLiteral("insert into ScylJH (单号, 原料编码, 原料名称, 单位, 参考单价, 未领用数量) values (?, 'G1', '螺丝 M6', '个', 2, 1.5)"),
              {kPlan});
    auto* f = static_cast<linliao*>(Forms::show("linliao"));
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("个"));
    for (const char* code : {"G3", "G4", "G5", "G1"}) f->Addg(fixture::picked(code, "x", 1, 1));
    // Column 4 is the count; base units make its quantity 2 until the plan overwrites it.
    f->enterCell(0, 4, "2");
    f->takePlan(kPlan, QStringLiteral("B7"));
    const QStringList once = lines();
    QCOMPARE(once, QStringList({"G1|螺丝 M6|2|7.5|2.00|" + kPlan, "G2|垫片||3|2.00|" + kPlan, "|||||", "G1|x||1|1.00|"}));
    QCOMPARE(control<QLineEdit>(f, "Text8")->text(), QStringLiteral("B7"));
    // Repeats the import for the plan already on the form. The plan quantities replace those in
    // the lines; adding them would give G1 15.
    f->Search_YL();
    QCOMPARE(lines(), once);   // imported twice: the same lines

    // A plan of more lines than the buffer holds gets lines added.
    const QString big = QStringLiteral("YL-2024/05/01-0002");
    // Five different goods against a buffer of four lines, so one line has to be added.
    for (int i = 1; i <= 5; ++i)
      c.execute(QStringLiteral("insert into ScylJH (单号, 原料编码, 原料名称, 单位, 参考单价, 未领用数量) values (?, ?, 'y', '个', 1, 1)"),
                {big, QStringLiteral("G%1").arg(i)});
    f->takePlan(big, QString());
    QCOMPARE(lines().size(), 5);
    QCOMPARE(lines().last(), "G5|y||1|1.00|" + big);   // in the quantity style, as typed ones
  }

  // Two balances move at different rates. A plan line goes down by the full quantity drawn and may
  // turn negative, while the need in scquehuo goes down by no more than the plan line still had
  // open. Deleting must give back what each line really took, or the needs would grow with every
  // save and delete.
  void drawDownAndGiveBack() {
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, fixture::materialTables());
    // G1 twice within one document: 4 of 6 open, then 4 more of the 2 left; G2 over its plan.
    QCOMPARE(save("原料仓", {line("G1", 4, {}, kPlan), line("G1", 4, {}, kPlan), line("G2", 5, {}, kPlan)}, kPlan).status,
             docs::SaveOutcome::Saved);
    // G1 is 6 - 8 and G2 is 3 - 5. With nothing left open on any line, the plan is marked done.
    QCOMPARE(planOpen(), QStringList({"G1 -2", "G2 -2", "G3 0"}));
    QCOMPARE(need::openNeed(c, "G1"), 14.0);   // 20 - 4 - 2
    QCOMPARE(need::openNeed(c, "G2"), -2.0);   // 1 - 3: never more than the plan had open
    QCOMPARE(planDone(), QStringLiteral("是"));
    // A material without a need row gets none.
    c.execute("delete from scquehuo where 原料编码 = 'G2'");
    QCOMPARE(save("原料仓", {line("G2", 0.5, {}, kPlan)}, kPlan).status, docs::SaveOutcome::Saved);
    QCOMPARE(c.scalar("select count(*) from scquehuo where 原料编码 = 'G2'").toInt(), 0);
    // The second requisition is deleted while G2 has no need row, and the row is then put back by
    // hand at -2. Deleting the first one below adds its 3 again and so reaches the 1 from the
    // start.
    erase("LL-2024/05/07-0002");
    c.execute("insert into scquehuo (原料编码, 原料名称, 单位, 参考单价, 计划用料数量) values ('G2', '垫片', '个', 2, -2)");

    erase("LL-2024/05/07-0001");
    QCOMPARE(planDone(), QStringLiteral("否"));
    // The row inserted by hand has a new ID, so the dumps can only match with the IDs taken out.
    QCOMPARE(withoutIds(fixture::dump(c, fixture::materialTables())), withoutIds(before));
  }

  // Label9 steps back and Label10 forward through the stored numbers. A stored requisition can't
  // be saved again, so Command4 is disabled while one is shown. Stepping past the last gives a
  // message and a fresh form with the next free number, 0003, where saving is possible again.
  void browsingAndOpeningByNumber() {
    QCOMPARE(save("原料仓", {line("G1", 1), line("G2", 2)}).status, docs::SaveOutcome::Saved);
    QCOMPARE(save("原料仓", {line("G3", 3)}).status, docs::SaveOutcome::Saved);
    auto* f = static_cast<linliao*>(Forms::show("linliao"));
    testing::click(f, "Label9");
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("LL-2024/05/07-0002"));
    QCOMPARE(control<QLineEdit>(f, "Text9")->text(), QStringLiteral("车间一"));
    // A stored document with one line is padded to four, as on a new form.
    QCOMPARE(lines(), QStringList({"G3|品名G3||3|1.25|", "|||||", "|||||", "|||||"}));
    testing::click(f, "Label9");
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("LL-2024/05/07-0001"));
    testing::click(f, "Label10");
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("LL-2024/05/07-0002"));
    QVERIFY(!control<QPushButton>(f, "Command4")->isEnabled());
    testing::click(f, "Label10");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("LL-2024/05/07-0003"));
    QVERIFY(control<QPushButton>(f, "Command4")->isEnabled());

    // Closes the form first, so OpenDocument has to bring it up and load the number on its own.
    Forms::unloadAll();
    QWidget* opened = OpenDocument("LL", QDate(2024, 5, 7), "LL-2024/05/07-0001");
    QVERIFY(opened);
    QCOMPARE(control<QLineEdit>(opened, "Text1")->text(), QStringLiteral("LL-2024/05/07-0001"));
    QCOMPARE(lines().size(), 4);
  }

  // Saving draws all 10 of G1 and Label9 steps back to that requisition. Deleting it must return
  // the stock to the warehouse stored with the lines, whatever the form shows by then.
  void deleteRefusalsAndSaveThenDelete() {
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, fixture::materialTables());
    auto* f = enter();
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 5, "10");
    testing::click(f, "Command4");
    testing::click(f, "Label9");
    // The header must be filled; then a shortage does not stop the delete.
    control<QLineEdit>(f, "Text4")->clear();
    driver->clear();
    // The question comes before the header check, so both texts are expected even though nothing
    // is deleted.
    testing::click(f, "Command5");
    QCOMPARE(driver->texts(), QStringList({"您真的要删除吗？", "请添写领料仓或部门!"}));
    control<QLineEdit>(f, "Text4")->setText(QStringLiteral("成品仓"));   // the stored warehouse counts
    // Puts the stock below zero in both tables. The delete only adds, -5 + 10 = 5, and must not be
    // held up by the shortage check that saving makes.
    c.execute("update FCkuchun set 库存数量 = -5 where 货品编码 = 'G1' and 分仓库名 = '原料仓'");
    c.execute("update kuchun set 库存数量 = -5 where 货品编码 = 'G1'");
    driver->clear();
    testing::click(f, "Command5");
    QCOMPARE(stock("FCkuchun", "库存数量"), 5.0);
    // Undoes the shift made by hand, so the dump can be compared with the one from the start.
    c.execute("update FCkuchun set 库存数量 = 10 where 货品编码 = 'G1' and 分仓库名 = '原料仓'");
    c.execute("update kuchun set 库存数量 = 10 where 货品编码 = 'G1'");
    QCOMPARE(fixture::dump(c, fixture::materialTables()), before);
    // The log is not among the tables of materialTables, so it is checked by itself. One entry
    // means the refused delete wrote none.
    QCOMPARE(c.scalar("select count(*) from Rzhi where 属性 = '删除'").toInt(), 1);
  }

  // Each pattern matches the beginning of one statement in the middle of a save or delete, so
  // other writes may already have been made when it fails.
  void faultsLeaveEveryTableAsItWas_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("inDelete");
    QTest::newRow("index row") << "^insert into SearchDG" << false;
    QTest::newRow("plan update") << "^update ScylJH" << false;
    QTest::newRow("delete, plan") << "^update ScylJH" << true;
    QTest::newRow("delete, lines") << "^delete from Clinliao" << true;
  }
  void faultsLeaveEveryTableAsItWas() {
    QFETCH(QString, pattern);
    QFETCH(bool, inDelete);
    auto& c = dbs->business;
    // The requisition to be deleted has to be stored before the fault is armed, since saving it
    // also updates ScylJH and would trip the fault.
    if (inDelete) QCOMPARE(save("原料仓", {line("G1", 2, {}, kPlan), line("G1", 1, "打磨")}, kPlan).status, docs::SaveOutcome::Saved);
    // The log is added to the dump, so an entry for a save or delete that didn't happen would
    // show.
    const QStringList before = fixture::dump(c, fixture::materialTables() << "Rzhi");
    db::Connection::failMatching(QRegularExpression(pattern));
    if (inDelete) {
      try {
        // eraseMaterial leaves the commit to its caller and lets the database error through. The
        // transaction is then left without a commit, which must take back every step. Saving
        // differs: it reports Failed as an outcome and throws nothing.
        db::Transaction tx(c);
        material::eraseMaterial(c, material::requisitionKind(), "LL-2024/05/07-0001", "张三");
        tx.commit();
        QFAIL("the delete went through");
      } catch (const db::DbError&) {
      }
    } else {
      QCOMPARE(save("原料仓", {line("G1", 2, {}, kPlan), line("G1", 1, "打磨")}, kPlan).status, docs::SaveOutcome::Failed);
    }
    // Proves that the failure came from the armed statement and not from something else on the
    // way.
    QVERIFY(db::Connection::faultFired());
    QCOMPARE(fixture::dump(c, fixture::materialTables() << "Rzhi"), before);
  }

  // One text would end a string inside an SQL statement, the other is long. Both must be stored
  // whole and unchanged apart from trimming.
  void hostileHeaderTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << QStringLiteral("车'间\"; drop table Clinliao;--");
    QTest::newRow("200 characters") << QString(200, QChar(0x5B57));
  }
  void hostileHeaderTexts() {
    QFETCH(QString, text);
    // As warehouse: no such warehouse row; as department and plan: stored as typed.
    docs::SaveOutcome o = save(text, {line("G1", 1)});
    QCOMPARE(o.message, text.trimmed() + QStringLiteral("[G1]没找到!"));
    material::MaterialHeader h = header(QStringLiteral("原料仓"), text);
    h.department = text;
    // The text names no plan that exists, and the requisition is still saved, with the plan number
    // kept on its line.
    o = material::saveMaterial(dbs->business, material::requisitionKind(), h, {line("G1", 1, {}, text)}, yes);
    QCOMPARE(o.status, docs::SaveOutcome::Saved);
    QCOMPARE(dbs->business.scalar("select 名称 from SearchDG where 业务类型 = '领料'").toString(), text.trimmed());
    QCOMPARE(dbs->business.scalar("select 用料计划单号 from Clinliao").toString(), text.trimmed());
  }

  // Two workstations draw the last stock of G4 at once: one is refused with the stock message, and
  // the goods total stays the sum of its warehouse rows.
  void twoWorkstationsDrawTheLastStock() {
    if (!testing::onPostgres()) QSKIP("needs a database server shared by two connections");
    db::Connection other;
    dbs->openAnother(other);
    docs::SaveOutcome a, b;
    std::thread t([&] { b = material::saveMaterial(other, material::requisitionKind(), header("原料仓"), {line("G4", 8)}, yes); });
    a = material::saveMaterial(dbs->business, material::requisitionKind(), header("原料仓"), {line("G4", 8)}, yes);
    // Both outcomes are read only after the join, as b is written by the other thread.
    t.join();
    QCOMPARE(int(a.status == docs::SaveOutcome::Saved) + int(b.status == docs::SaveOutcome::Saved), 1);
    const docs::SaveOutcome& refused = a.status == docs::SaveOutcome::Saved ? b : a;
    QCOMPARE(refused.message, QStringLiteral("原料仓[G4]库存数量只有2"));
    QCOMPARE(dbs->business.scalar("select 库存数量 from kuchun where 货品编码 = 'G4'").toDouble(),
             dbs->business.scalar("select sum(库存数量) from FCkuchun where 货品编码 = 'G4'").toDouble());
  }

  // A requisition drawing all that a plan has open while that plan is deleted: the delete has locked
  // the plan's index row and goes on to give its needs back while the requisition saves (and would
  // mark the plan done). They take turns, never a deadlock: the delete goes through, and the
  // requisition then finds no plan to draw.
  void drawingOnAPlanWhileItIsDeleted() {
    if (!testing::onPostgres()) QSKIP("needs a database server shared by two connections");
    db::Connection& c = dbs->business;
    db::Connection other;
    dbs->openAnother(other);
    db::Transaction tx(c);
    docs::lockIndexRow(c, kPlan, QStringLiteral("用料计划"));
    docs::SaveOutcome drawn;
    std::thread t([&] {
      drawn = material::saveMaterial(other, material::requisitionKind(), header("原料仓", kPlan), {line("G1", 6, {}, kPlan), line("G2", 3, {}, kPlan)}, yes);
    });
    QTest::qWait(400);   // the requisition goes as far as the plan's locks let it
    QString deleted;
    // Errors are kept as text and not thrown on, because the join below has to be reached:
    // destroying a std::thread that was not joined ends the program.
    try {
      production::eraseMaterialPlan(c, kPlan, QStringLiteral("管理员"));
      tx.commit();
    } catch (const db::DbError& e) {
      deleted = e.text;
    } catch (const docs::Refusal& r) {
      deleted = r.message;
    }
    t.join();
    // Empty text means that the delete ran into neither a deadlock nor a refusal.
    QCOMPARE(deleted, QString());
    QCOMPARE(drawn.status, docs::SaveOutcome::Saved);
    QCOMPARE(c.scalar("select count(*) from ScylJH").toInt(), 0);
    QCOMPARE(c.scalar("select count(*) from Clinliao where 需求冲减 is null").toInt(), 2);   // nothing drawn, nothing to give back
    QCOMPARE(need::openNeed(c, "G1"), 14.0);   // 20 less the deleted plan's 6
  }

private:
  // Agrees to whatever question saveMaterial puts to the user, so calls without a form never wait
  // for an answer.
  static bool yes(const QString&) { return true; }
  material::MaterialHeader header(const QString& warehouse, const QString& plan = {}) { return fixture::materialHeader(warehouse, plan); }
  docs::SaveOutcome save(const QString& warehouse, const QList<docs::DocumentLine>& lines, const QString& plan = {}) {
    return fixture::saveMaterial(dbs->business, material::requisitionKind(), warehouse, lines, plan);
  }
  void erase(const QString& number) { fixture::eraseMaterial(dbs->business, material::requisitionKind(), number); }
  // Fills in the header for a save from the form. The department comes before the person because
  // choosing it refills the staff list.
  linliao* enter() {
    auto* f = static_cast<linliao*>(Forms::show("linliao"));
    testing::choose(f, "Combo2", QStringLiteral("原料仓"));
    testing::choose(f, "List1", QStringLiteral("车间一"));
    testing::choose(f, "sg", QStringLiteral("王五"));
    control<QLineEdit>(f, "Text8")->setText(QStringLiteral("B9"));
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("个"));
    return f;
  }
  double stock(const QString& table, const QString& column) { return fixture::stockOfG1(dbs->business, table, column); }
  // Code, name, count, quantity, price and plan of every buffer line.
  QStringList lines() {
    return fixture::rowTexts(dbs->work, QStringLiteral("select 货品编码, 品名规格, 件数, 数量, 成本价格, 用料计划单号 from ClinliaoA order by ID"));
  }
  // The quantities still open per plan line, such as "G1 -2". Going by ID keeps the plan's own
  // order.
  QStringList planOpen() {
    QStringList out;
    QSqlQuery q = dbs->business.select("select 原料编码, 未领用数量 from ScylJH order by ID");
    while (q.next()) out << q.value(0).toString() + " " + QString::number(q.value(1).toDouble());
    return out;
  }
  QString planDone() {
    return dbs->business.scalar("select 执行完毕 from SearchDG where 单号 = ?", {kPlan}).toString();
  }
  // Rows compared without their database-assigned IDs.
  static QStringList withoutIds(QStringList rows) {
    for (QString& r : rows) {
      if (r.startsWith("SearchDG")) r = r.section('|', 0, -2);
      if (r.startsWith("scquehuo")) r = "scquehuo: " + r.section('|', 1);
    }
    // Reinserted rows may come out in another place, so the order is made the same on both sides.
    rows.sort();
    return rows;
  }
};

QTEST_MAIN(RequisitionTest)

}  // namespace requisition_test

#include "RequisitionTest.moc"
