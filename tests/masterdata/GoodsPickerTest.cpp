// LORVAN_DB_TEST
// The goods picker hands picks to the form that opened it; the process picker hands back a
// process; and how fast the goods picker answers over a large goods table.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "app/RegisterForms.h"
#include "masterdata/AddHP.h"
#include "masterdata/SellGx.h"
#include "widgets/form/Form.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Pickers.h"
#include "core/Protocols.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

using testing::click;
using testing::control;
using testing::type;

// Stands in for a document form: records every goods and process handed to it.
class FakeDocument : public Form, public GoodsPickerProtocol, public ProcessPickerProtocol {
public:
  // Static, so a test can read the picks after the forms are gone; for the same reason they
  // outlive each test, and init() has to clear them.
  static inline QStringList picks;
  static inline QStringList processes;
  void Addg(const PickedGoods& g) override {
    // One pick becomes one string, so a whole hand-over compares in a single QCOMPARE: five of C1
    // at 20 give "C1|木板|原材料|张|20|5|木材".
    picks << QStringList{g.code, g.name, g.attribute, g.unit, QString::number(g.price), QString::number(g.quantity), g.category}
                 .join('|');
  }
  void GxS(const QString& process) override { processes << process; }
};

class GoodsPickerTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // Runs before each test function and each data row, so a test may change or drop tables without
  // touching the next one. The database is installed as the application state before any form
  // opens on it.
  void init() {
    dbs = new testing::TestDatabases;
    dbs->installAsAppState();
    driver = new testing::ScriptedDriver;
    document = new FakeDocument;
    FakeDocument::picks.clear();
    FakeDocument::processes.clear();
    auto& c = dbs->business;
    c.execute("insert into shop (仓库名, 位置, 仓库类型, 期初库存) values ('一号仓', '', ' ', '0')");
    const QString cat = "insert into leibie (货品类别, tree, nodeno) values (?, ?, 0)";
    c.execute(cat, {"五金", "1001"});
    // The tree code carries the hierarchy: 10011001 begins with 1001, so 螺丝 lies below 五金, while
    // 1002 makes 木材 a top category of its own.
    c.execute(cat, {"螺丝", "10011001"});
    c.execute(cat, {"木材", "1002"});
    const QString goods = "insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, ?, ?, ?, ?, 0)";
    // The five goods differ in category and attribute so that each filter gives a different list:
    // A1, B1 and C1 are raw materials, B2 is semi-finished and P1 is finished.
    c.execute(goods, {"A1", "角铁", 3.5, "五金", "根", "原材料"});
    c.execute(goods, {"B1", "螺钉", 0.2, "螺丝", "个", "原材料"});
    c.execute(goods, {"B2", "螺母", 0.1, "螺丝", "个", "半成品"});
    c.execute(goods, {"C1", "木板", 20, "木材", "张", "原材料"});
    c.execute(goods, {"P1", "书架", 300, "木材", "个", "生产产品"});
  }
  // The forms go first, while the document, the driver and the databases they work with still
  // exist. Deleting those earlier would leave open forms with dangling pointers.
  void cleanup() {
    Forms::unloadAll();
    QCoreApplication::processEvents();
    delete document;
    delete driver;
    delete dbs;
  }

  // Check2 stands for raw materials and Check3 for semi-finished goods. The category order is by
  // name, not by tree code: 五金, 木材, 螺丝 gives A1, C1, B1, whereas the codes 1001, 10011001, 1002
  // would give A1, B1, C1.
  void openingFollowsTheCallerAndRefreshWidens() {
    QWidget* p = openPicker(PickerGoods::RawMaterials);
    QVERIFY(control<QCheckBox>(p, "Check2")->isChecked());
    QVERIFY(!control<QCheckBox>(p, "Check1")->isChecked());
    QCOMPARE(control<QLineEdit>(p, "Text3")->text(), QString("0"));
    QCOMPARE(codes(p), QStringList({"A1", "C1", "B1"}));   // raw materials by category
    control<QCheckBox>(p, "Check3")->setChecked(true);
    click(p, "Command10");
    // B2 shares the category 螺丝 with B1, so it follows B1 by code at the end of the list.
    QCOMPARE(codes(p), QStringList({"A1", "C1", "B1", "B2"}));
    QVERIFY(control<QCheckBox>(p, "Check2")->isChecked());
    QVERIFY(control<QCheckBox>(p, "Check3")->isChecked());
  }

  // Opening reads the goods once, for the caller's attributes: as many reads as a refresh.
  void openingReadsTheGoodsOnce() {
    // Counts the recorded statements that filter on the attribute, then ends the recording. The
    // texts are read before disarmFaults(), and each count needs its own countStatements() call in
    // front.
    auto goodsReads = [] {
      int n = 0;
      for (const QString& sql : db::Connection::statementTexts()) n += sql.contains("货品属性 in");
      db::Connection::disarmFaults();
      return n;
    };
    db::Connection::countStatements();
    QWidget* p = openPicker(PickerGoods::RawMaterials);
    const int opening = goodsReads();
    db::Connection::countStatements();
    click(p, "Command10");
    const int refresh = goodsReads();
    // Without this check two zero counts would compare equal, for example after the SQL was
    // reworded and the search text no longer matched.
    QVERIFY(refresh > 0);
    QCOMPARE(opening, refresh);
  }

  void listsByCategorySubtreeCodeAndName() {
    QWidget* p = openPicker(PickerGoods::AllButAuxiliary);   // stocktake: finished, raw and semi-finished
    // A parent category brings its subtree: 1001 covers A1 itself and, through 10011001, also B1
    // and B2.
    testing::choose(p, "Combo1", "五金");
    QCOMPARE(codes(p), QStringList({"A1", "B1", "B2"}));
    // The leading blanks are part of the entry's text, which is indented for a category below
    // another; the filter still has to find 螺丝.
    testing::choose(p, "Combo1", "    螺丝");
    QCOMPARE(codes(p), QStringList({"B1", "B2"}));
    type(p, "Text1", "B2");
    QCOMPARE(codes(p), QStringList({"B2", "C1", "P1"}));   // from the typed code upwards
    // The filters replace one another: typing a code empties the category, and typing a name below
    // empties the code.
    QVERIFY(control<QComboBox>(p, "Combo1")->currentText().isEmpty());
    // 螺母 comes before 螺钉 and 角铁 comes after both, while 书架 and 木板 sort below 螺 and drop out.
    type(p, "Text2", "螺");
    QCOMPARE(codes(p), QStringList({"B2", "B1", "A1"}));    // names from the typed text upwards, byte order
    QVERIFY(control<QLineEdit>(p, "Text1")->text().isEmpty());
    // A lower-case x sorts above all the fixture's codes, which begin with A, B, C or P, so
    // nothing is listed. The five rows counted afterwards show that the text was compared as a
    // value and not run as SQL.
    type(p, "Text1", "x'); drop table kuchun; --");
    QVERIFY(!control(p, "MSHFlexGrid1")->isVisibleTo(p));  // nothing found, the empty list shows
    QCOMPARE(dbs->business.scalar("select count(*) from kuchun").toInt(), 5);
  }

  // Command3 hands over and leaves the picker open, so two clicks record the same pick twice.
  // Command1 hands over and closes it.
  void aPickIsHandedToTheCaller() {
    QWidget* p = openPicker(PickerGoods::RawMaterials);
    pick(p, 1);   // C1
    QCOMPARE(control<QLineEdit>(p, "Text1")->text(), QString("C1"));
    QCOMPARE(control<QComboBox>(p, "Combo1")->currentText(), QString("木材"));
    type(p, "Text3", "5");
    click(p, "Command3");
    click(p, "Command3");
    QCOMPARE(FakeDocument::picks, QStringList({"C1|木板|原材料|张|20|5|木材", "C1|木板|原材料|张|20|5|木材"}));
    // After a pick, typing does not refill the list until the box is clicked.
    type(p, "Text1", "A");
    QCOMPARE(codes(p).size(), 3);
    // The click in the code box turns filtering by typing back on. From C upwards only C1 is left,
    // since P1 is a finished product and the picker was opened for raw materials.
    QTest::mouseClick(control(p, "Text1"), Qt::LeftButton);
    type(p, "Text1", "C");
    QCOMPARE(codes(p), QStringList({"C1"}));
    pick(p, 0);
    type(p, "Text3", "2");
    click(p, "Command1");
    QCOMPARE(FakeDocument::picks.size(), 3);
    QVERIFY(!Forms::find("xianzehp"));
  }

  // Each row spoils one field and leaves the other valid, so a refusal can be traced to that
  // field.
  void incompletePicksAreRefused_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("unit");
    QTest::newRow("lone minus") << "-" << "张";
    QTest::newRow("two points") << "1.2.3" << "张";
    QTest::newRow("no unit") << "1" << "";
    QTest::newRow("no quantity") << "" << "张";
  }
  void incompletePicksAreRefused() {
    QFETCH(QString, quantity);
    QFETCH(QString, unit);
    QWidget* p = openPicker(PickerGoods::RawMaterials);
    pick(p, 1);
    // Set directly instead of typed, so that the box holds exactly the row's text, whatever the
    // key handling would make of it.
    control<QLineEdit>(p, "Text3")->setText(quantity);
    control<QLineEdit>(p, "Text5")->setText(unit);
    click(p, "Command1");
    QCOMPARE(driver->texts(), QStringList{"有空记录或添写错误！"});
    QVERIFY(FakeDocument::picks.isEmpty());
    // A refusal leaves the picker open, so the user can correct the entry; the single message and
    // the empty picks show that nothing was handed over.
    QVERIFY(Forms::find("xianzehp"));
  }

  void aCallerWithoutItsFormIsNotServed() {
    // Opened with nobody to take the goods.
    dbs->business.execute("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性) values ('T1', '扳手', 9, '五金', '把', '生产产品')");
    QWidget* p = openPicker(PickerGoods::FinishedGoods, false);   // piece-rate entry: finished products only
    QVERIFY(control<QCheckBox>(p, "Check1")->isChecked());
    QVERIFY(codes(p).contains("T1"));
    // The row is looked up by code because T1 does not come last: its category 五金 sorts before the
    // 木材 of P1.
    pick(p, codes(p).indexOf("T1"));
    type(p, "Text3", "1");
    click(p, "Command1");
    // With no document to receive the goods, Command1 still closes the picker and shows no
    // message.
    QVERIFY(driver->messages.isEmpty());
    QVERIFY(!Forms::find("xianzehp"));
  }

  void keypadsAndClear() {
    QWidget* p = openPicker(PickerGoods::RawMaterials);
    pick(p, 0);
    // Opening the quantity pad empties the box, and Enter with nothing keyed puts in 1.
    click(p, "Command5");
    QVERIFY(control<QLineEdit>(p, "Text3")->text().isEmpty());
    click(p, "quantityPad_Enter");
    QCOMPARE(control<QLineEdit>(p, "Text3")->text(), QString("1"));
    // The price pad treats an empty Enter differently: it brings back the price of the picked
    // goods, 3.5 for A1. Only keyed digits replace it, as 4.5 does below.
    click(p, "Command6");
    click(p, "pricePad_Enter");
    QCOMPARE(control<QLineEdit>(p, "Text4")->text(), QString("3.5"));
    click(p, "Command6");
    click(p, "pricePad_4");
    click(p, "pricePad_.");
    click(p, "pricePad_5");
    click(p, "pricePad_Enter");
    QCOMPARE(control<QLineEdit>(p, "Text4")->text(), QString("4.5"));
    // Clearing sets the quantity to 1, not to the 0 the picker opens with.
    click(p, "Command7");
    QCOMPARE(control<QLineEdit>(p, "Text3")->text(), QString("1"));
    QVERIFY(control<QLineEdit>(p, "Text1")->text().isEmpty());
  }

  void newGoodsFromThePickerIsListedAtOnce() {
    QWidget* p = openPicker(PickerGoods::RawMaterials);
    click(p, "Command4");
    QWidget* d = Forms::find("AddHP");
    QVERIFY(d);
    QCOMPARE(qobject_cast<AddHP*>(d)->mode(), goods::EditMode::AddForPicker);
    type(d, "Text1", "A0");
    type(d, "Text2", "扁铁");
    type(d, "Text3", "8");
    control<QComboBox>(d, "Combo2")->setEditText("根");
    control<QComboBox>(d, "Combo1")->setEditText("五金");
    // Option2 makes the new goods a raw material; with another attribute it would not pass the
    // filter this picker was opened with.
    control<QRadioButton>(d, "Option2")->setChecked(true);
    click(d, "Command3");
    QCOMPARE(driver->texts(), QStringList{"添加成功！"});
    QCoreApplication::processEvents();
    QVERIFY(!Forms::find("AddHP"));
    // A0 appears without a click on Command10, so saving the dialog refreshes the picker. It sorts
    // before A1 within 五金.
    QCOMPARE(codes(p), QStringList({"A0", "A1", "C1", "B1"}));
  }

  void closingThePickerClosesItsEditDialog() {
    QWidget* p = openPicker(PickerGoods::RawMaterials);
    click(p, "Command4");
    QVERIFY(Forms::find("AddHP"));
    click(p, "Command2");
    QCoreApplication::processEvents();
    QVERIFY(!Forms::find("AddHP"));
    QVERIFY(!Forms::find("xianzehp"));
  }

  // An edit dialog the picker opened and the user cancelled is no longer the picker's: one opened
  // later from the goods list stays when the picker closes.
  void closingThePickerKeepsAnEditDialogOfTheList() {
    QWidget* p = openPicker(PickerGoods::RawMaterials);
    click(p, "Command4");
    click(Forms::find("AddHP"), "Command1");
    QCoreApplication::processEvents();
    QVERIFY(!Forms::find("AddHP"));
    // The same kind of dialog is opened again, this time by the goods list, so the picker must not
    // recognise its own dialog by the form name alone.
    click(Forms::show("kuchun_ziliao"), "Command1");
    QVERIFY(Forms::find("AddHP"));
    click(p, "Command2");
    QCoreApplication::processEvents();
    QVERIFY(!Forms::find("xianzehp"));
    QVERIFY(Forms::find("AddHP"));
  }

  void categoryFilterIgnoresTrailingBlanksAndReportsErrors() {
    // The two trailing blanks do not keep B1 out of the subtree, but they do affect the order: 螺丝
    // sorts before the longer 螺丝 with blanks, so B2 precedes B1.
    dbs->business.execute("update kuchun set 货品类别 = '螺丝  ' where 货品编码 = 'B1'");
    QWidget* p = openPicker(PickerGoods::AllButAuxiliary);
    testing::choose(p, "Combo1", "五金");
    QCOMPARE(codes(p), QStringList({"A1", "B2", "B1"}));   // by category as stored, then code
    // Without the category table the subtree cannot be read. The failure gives one message and an
    // empty list.
    dbs->business.execute("drop table leibie");
    testing::choose(p, "Combo1", "五金");
    QCOMPARE(driver->messages.size(), 1);
    QVERIFY(driver->lastText().startsWith("读取失败："));
    QCOMPARE(codes(p), QStringList{});   // never every goods in place of the category
  }

  void processPickerListsTheGoodsOperations() {
    auto& c = dbs->business;
    const QString op = "insert into Gjjgx (工序名称, 所属工种, 工价, 类型) values (?, ?, 1, '计件工序')";
    // Of the four operations two are listed: the one with a blank name is skipped and 切割 belongs
    // to C1. The goods code passed below has a trailing blank and still matches B1.
    c.execute(op, {"打磨  ", "B1"});
    c.execute(op, {"  ", "B1"});
    c.execute(op, {"抛光", "B1"});
    c.execute(op, {"切割", "C1"});
    auto* picker = static_cast<SellGx*>(Forms::show("SellGx"));
    picker->Gxload(document, 3000, 2000, "B1 ");
    auto* list = control<QListWidget>(picker, "List1");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QString("打磨  "));   // handed back as stored
    picker->List1_Click(list->item(0));
    QCOMPARE(FakeDocument::processes, QStringList{"打磨  "});
    QCoreApplication::processEvents();
    QVERIFY(!Forms::find("SellGx"));

    picker = static_cast<SellGx*>(Forms::show("SellGx"));
    picker->Gxload(nullptr, 0, 0, "B1");   // nobody to take it
    // Item 1 is 抛光. With no receiver the count stays at the one process from the first round, yet
    // the picker closes as before.
    picker->List1_Click(control<QListWidget>(picker, "List1")->item(1));
    QCOMPARE(FakeDocument::processes.size(), 1);
    QCoreApplication::processEvents();
    QVERIFY(!Forms::find("SellGx"));
  }

  void speedOverManyGoods() {
    auto& c = dbs->business;
    const int n = 100000;
    // The tree codes run from 10021001 to 10021050, all below the 1002 of 木材.
    for (int i = 0; i < 50; ++i)
      c.execute("insert into leibie (货品类别, tree, nodeno) values (?, ?, 0)",
                {QString("类%1").arg(i), QString("1002%1").arg(1001 + i)});
    // The codes run from G100001 to G200000, spread evenly over the four attributes. A quarter is
    // auxiliary, so about 75000 goods pass the filter used here.
    c.execute(QString("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量) "
                      "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                      "select 'G' || (100000 + i), '品' || i, 1, '类' || (i % 50), '个', "
                      "case i % 4 when 0 then '生产产品' when 1 then '原材料' when 2 then '半成品' else '辅助材料' end, 0 from n")
                  .arg(n));
    QElapsedTimer t;
    t.start();
    QWidget* p = openPicker(PickerGoods::AllButAuxiliary);
    // restart() returns the time elapsed and starts again at zero, so each figure covers its own
    // step. The timer starts after the inserts, and the times are only reported, with no limit to
    // fail on.
    const qint64 open = t.restart();
    type(p, "Text1", "G15");
    const qint64 byCode = t.restart();
    testing::choose(p, "Combo1", "木材");   // a top category with 50 subcategories
    const qint64 byCategory = t.restart();
    QVERIFY(!codes(p).isEmpty());
    // 木材 sorts before the 类 names of its subcategories, so C1 leads the list.
    QCOMPARE(codes(p).first().left(3), QString("C1"));
    qInfo("goods picker over %d goods: opening %lld ms, code filter %lld ms, category filter %lld ms", n, open, byCode,
          byCategory);
  }

private:
  // The fake document opens the picker, or nobody takes the goods.
  QWidget* openPicker(PickerGoods goods, bool withDocument = true) {
    openGoodsPicker(withDocument ? document : nullptr, goods);
    QWidget* p = Forms::find("xianzehp");
    // Stops the whole run, because QVERIFY returns without a value and cannot be used in a
    // function that returns a pointer.
    if (!p) qFatal("xianzehp is not registered");
    return p;
  }
  // Reads the goods codes from column 0 in display order. A hidden grid counts as an empty list,
  // whatever rows its model still holds.
  QStringList codes(QWidget* p) {
    auto* grid = control<QTableView>(p, "MSHFlexGrid1");
    QStringList out;
    if (!grid->isVisibleTo(p)) return out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, 0).data().toString();
    return out;
  }
  // Sends a real mouse click to the viewport, since visualRect() gives viewport coordinates. The
  // row must be scrolled into view for the click to land on it.
  void pick(QWidget* p, int row) {
    auto* grid = control<QTableView>(p, "MSHFlexGrid1");
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }

  // Created in init() and deleted in cleanup(), so these pointers are valid only while a test
  // runs.
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
  FakeDocument* document = nullptr;
};

// The class is declared in this source file, so its moc output has to be included here as well.
QTEST_MAIN(GoodsPickerTest)
#include "GoodsPickerTest.moc"
