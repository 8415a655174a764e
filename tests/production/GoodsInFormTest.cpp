// LORVAN_DB_TEST
// The goods-in window: a save from the form with its header kept, browsing both ways with the
// same amounts and a read-only header, the print and the export, the delete, line entry and its
// messages, and lines taken from a production plan through the chooser.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

#include "production/ChanPinJC.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "warehouse/MaterialFixture.h"
#include "warehouse/StockDocsFixture.h"
#include "widgets/form/ExportGrid.h"

namespace goods_in_form_test {

using testing::control;

namespace {
// These are grid columns as enterCell takes them. The text rows from lines() leave out the unit,
// so the indexes differ: Count is 4 here but field 3 there, Quantity is 5 here but field 4 there.
enum Column { Code, Name, Process, Unit, Count, Quantity, Remark };
const QString kPlan = QStringLiteral("SJ-2024/05/06-0001");
}  // namespace

// Each test drives the window through its controls, then checks three places: the business
// database for what was posted, the work database for the line buffer CPjcA, and the driver for
// messages, reports and opened files.
class GoodsInFormTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // QtTest runs this before every test function, so each one starts from the seeded data. The wage
  // rate is set here because the seed alone is not relied on for it.
  void init() {
    fixture::start(dbs, driver, fixture::seedMaterial);
    dbs->business.execute("update Gjjgx set 工价 = 0.5");
  }

  void saveBrowsePrintDelete() {
    auto& c = dbs->business;
    // Taken before the form touches anything, so that the delete at the end can be compared with
    // the exact starting rows.
    const QStringList before = fixture::dump(c, tables());
    auto* f = form();
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("JC-2024/05/07-0001"));
    QCOMPARE(lines().size(), 4);
    enterHeader(f);
    control<QCheckBox>(f, "Check1")->setChecked(true);
    f->enterCell(0, Code, "G1");
    // The unit 箱 set by enterHeader makes the count convert: 1 box gives quantity 12, and at price
    // 1.50 the amount is 18.00.
    f->enterCell(0, Count, "1");   // one box: 12
    // Typing a code that is already on a line is refused (see lineEntry), so the second G1 line
    // comes in through Addg: 2 at 1.50 makes 3.00.
    f->Addg(fixture::picked("G1", "螺丝 M6", 2, 1.5));   // the same goods again, into its process column
    // The click names row 1 as the target, and GxS then puts the process there; the order matters.
    f->processButton_Click(1);
    f->GxS(QStringLiteral("打磨"));
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    QCOMPARE(fixture::stockOfG1(c, "FCkuchun", "库存数量"), 22.0);
    // The line with the process posts its 2 to the process column A3, and the per-warehouse table
    // and the overall one must agree on it.
    QCOMPARE(fixture::stockOfG1(c, "FCkuchun", "A3"), 6.0);
    QCOMPARE(fixture::stockOfG1(c, "kuchun", "A3"), 6.0);
    QCOMPARE(fixture::balanceFault(c), QString());
    // Two lines were saved but one wage row is expected: only the second line names a process.
    QCOMPARE(c.scalar("select count(*) from GjjLL").toInt(), 1);
    // The document total is the sum of both lines, 18.00 + 3.00.
    QCOMPARE(c.scalar("select 金额 from SearchDG").toDouble(), 21.0);
    // Ready for the next: the header kept, the plan number gone, four blank lines.
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("JC-2024/05/07-0002"));
    QCOMPARE(header(f), QStringList({"原料仓", "车间一", "王五", "B7", ""}));
    QVERIFY(control<QCheckBox>(f, "Check1")->isChecked());
    QCOMPARE(lines(), QStringList(4, "|||||||"));

    // Both directions show the same stored columns, amounts included; the header is read-only.
    const QStringList stored{"G1|螺丝 M6||1|12|1.50|18.00|", "G1|螺丝 M6|打磨||2|1.50|3.00|", "|||||||", "|||||||"};
    // The form stands on the unsaved 0002, so one step back loads 0001. A second step finds
    // nothing earlier and only gives the message.
    testing::click(f, "Label9");
    QCOMPARE(lines(), stored);
    QVERIFY(control<QCheckBox>(f, "Check1")->isChecked());
    QVERIFY(control<QLineEdit>(f, "Text8")->isReadOnly());
    QVERIFY(!control<QPushButton>(f, "Label14")->isEnabled());
    QVERIFY(!control<QCheckBox>(f, "Check1")->isEnabled());
    testing::click(f, "Label9");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    // A number below the first document lets the forward button arrive at 0001 from the other
    // side.
    control<QLineEdit>(f, "Text1")->setText(QStringLiteral("JC-2024/05/07-0000"));
    testing::click(f, "Label10");
    QCOMPARE(lines(), stored);

    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles.last(), QStringLiteral("产品进仓报表"));
    for (const char* s : {"产品入库单", "示例机械厂", "JC-2024/05/07-0001", "进货仓:", "原料仓", "生产批次:", "B7", "已生成计件工资",
                             "入库人:", "王五", "入库部门:", "车间一", "开单:", "张三", "打磨", "18.00"})
      QVERIFY2(driver->lastReportText.contains(QString::fromUtf8(s)), s);
    // The report header travels through prin, whose columns carry other names than the values they
    // hold here: 票号 holds the wage note, for instance.
    QCOMPARE(dbs->work.scalar("select 领料仓 || 领料人 || 领料部门 || 票号 || Dw from prin").toString(),
             QStringLiteral("原料仓王五车间一已生成计件工资箱"));
    QCOMPARE(dbs->work.scalar("select count(*) from CPjcA where 货品类别 = '五金'").toInt(), 2);   // printing wrote only prin
    QTemporaryDir dir;
    QTextDocument printed;
    printed.setHtml(driver->lastReportHtml);
    QCOMPARE(report::savePdf(printed, dir.filePath("jc.pdf")), QString());
    QVERIFY(QFileInfo(dir.filePath("jc.pdf")).size() > 0);

    // The folder setting outlives the click, so it is reset right after the export; otherwise a
    // later export would aim at a directory that goes away with dir.
    exportgrid::setFolder(dir.path());
    testing::click(f, "Label15");
    exportgrid::setFolder(QString());
    QStringList texts;
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) texts << it.value().value;
    for (const char* t : {"已往入库单", "单号:JC-2024/05/07-0001", "入库仓:原料仓", "生产批次：B7", "生产计划单号:", "入库人:王五",
                             "入库部门:车间一", "螺丝 M6"})
      QVERIFY2(texts.contains(t), qPrintable(t));

    // The delete checks the header it shows before it asks, then takes each line out of its own column.
    control<QLineEdit>(f, "Text9")->setText(QString());
    // Clearing first makes the next check exact: the missing department is the only message, so
    // the delete question was not reached.
    driver->clear();
    testing::click(f, "Command5");
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("请添写入库仓或入库部门!")});
    control<QLineEdit>(f, "Text9")->setText(QStringLiteral("车间一"));
    testing::click(f, "Command5");
    // Stock, document lines and the search entry must all be back to their starting rows. GjjLL is
    // not among tables(), hence its own check below.
    QCOMPARE(fixture::dump(c, tables()), before);
    QCOMPARE(fixture::balanceFault(c), QString());
    QCOMPARE(c.scalar("select count(*) from GjjLL").toInt(), 1);   // wage lines stay

    Forms::unloadAll();
    QCOMPARE(dbs->work.scalar("select LK from JiyiZL").toString(), QStringLiteral("箱"));
  }

  void openByNumber() {
    auto* f = form();
    enterHeader(f);
    f->enterCell(0, Code, "G2");
    f->enterCell(0, Quantity, "3");
    testing::click(f, "Command4");
    // Closing the window first means the document shown next has to be loaded from the database,
    // not left over from entry.
    Forms::unloadAll();
    QWidget* opened = OpenDocument("JC", QDate(2024, 5, 7), "JC-2024/05/07-0001");
    QVERIFY(opened);
    QCOMPARE(control<QLineEdit>(opened, "Text1")->text(), QStringLiteral("JC-2024/05/07-0001"));
    QCOMPARE(lines().first(), QStringLiteral("G2|垫片|||3|0.25|0.75|"));
  }

  // A number taken meanwhile is renewed and the question asked: No saves nothing, Yes saves under it.
  void renumbering() {
    auto& c = dbs->business;
    auto* f = form();
    enterHeader(f);
    f->enterCell(0, Code, "G2");
    f->enterCell(0, Quantity, "1");
    // The form already holds 0001 when this row takes it, which imitates another user saving
    // first. Inserting it before the form opens would just make the form propose 0002.
    c.execute("insert into SearchDG (日期, 业务类型, 单号) values ('2024/05/07', '入库单', 'JC-2024/05/07-0001')");
    driver->answers.enqueue(ui::Answer::No);
    testing::click(f, "Command4");
    QCOMPARE(driver->messages.last().text, QStringLiteral("当前单号已有，现当前单号系统已自动更改，现在是否保存？"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("JC-2024/05/07-0002"));
    QCOMPARE(c.scalar("select count(*) from CPjc").toInt(), 0);
    // The renewed number is taken as well, so the second save has to renew again, to 0003. No
    // answer is queued this time, and the save goes through.
    c.execute("insert into SearchDG (日期, 业务类型, 单号) values ('2024/05/07', '入库单', 'JC-2024/05/07-0002')");
    testing::click(f, "Command4");
    QCOMPARE(c.scalar("select 单号 from CPjc").toString(), QStringLiteral("JC-2024/05/07-0003"));
  }

  void theHeaderIsCheckedByBothButtons() {
    auto* f = form();
    // With a goods line present, the empty header is the only thing left to object to.
    f->enterCell(0, Code, "G1");
    testing::click(f, "Command4");
    testing::click(f, "Command1");
    // Command4 checks the header at once, while Command1 asks whether to save and only then
    // checks, so the two clicks leave three texts.
    QCOMPARE(driver->texts(), QStringList({"请添写完整!", "你是否要保存", "请填写完整！"}));
    enterHeader(f);
    driver->clear();
    testing::click(f, "Command4");   // a line without a quantity counts and is stored at 0
    QCOMPARE(driver->texts(), QStringList());
    QCOMPARE(dbs->business.scalar("select 数量 from CPjc").toDouble(), 0.0);
  }

  void lineEntry_data() {
    QTest::addColumn<QString>("code");     // typed into row 0 first ("" none)
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("row0"); // count, quantity, amount, then the message and its title
    // 2.5 boxes of 12 give 30, and 30 × 1.50 gives 45.00.
    QTest::newRow("count in boxes") << "G1" << int(Count) << "2.5" << QStringList{"2.5", "30", "45.00", "", ""};
    QTest::newRow("count 1.2.3") << "G1" << int(Count) << "1.2.3" << QStringList{"", "0", "0.00", "请输入数字！", "输入"};
    // Well formed, but beyond the range of a double, so it must be refused like text that is no
    // number.
    QTest::newRow("count 1e400") << "G1" << int(Count) << "1e400" << QStringList{"", "0", "0.00", "请输入数字！", "输入"};
    QTest::newRow("count without goods") << "" << int(Count) << "2" << QStringList{"", "", "", "你没有选择产品！", "提示"};
    QTest::newRow("count without rule") << "G2" << int(Count) << "2" << QStringList{"", "0", "0.00", "G2单位换算不成立！", "单位换算"};
    // 7.125 × 1.50 = 10.6875, shown as 10.69; the quantity itself keeps its three decimals.
    QTest::newRow("quantity") << "G1" << int(Quantity) << "7.125" << QStringList{"", "7.125", "10.69", "", ""};
    QTest::newRow("quantity not a number") << "G1" << int(Quantity) << "x" << QStringList{"", "0", "0.00", "数量不是数字！", "提示"};
    QTest::newRow("quantity without goods") << "" << int(Quantity) << "1" << QStringList{"", "", "", "你没有选择货品！", "提示"};
    QTest::newRow("remark without goods") << "" << int(Remark) << "r" << QStringList{"", "", "", "你没有选择产品！", "提示"};
    QTest::newRow("code already on a line") << "G1" << int(Code) << "G1" << QStringList{"", "0", "0.00", "货品重复!", "提示"};
  }
  void lineEntry() {
    QFETCH(QString, code);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QStringList, row0);
    auto* f = form();
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("箱"));
    if (!code.isEmpty()) f->enterCell(0, Code, code);
    // Drops whatever entering the code reported, so that only the cell under test can supply the
    // message.
    driver->clear();
    f->enterCell(0, column, typed);
    // The title is the last element and the message the one before it. Taking them in this order
    // leaves count, quantity and amount for the final comparison.
    const QString title = row0.takeLast();
    QCOMPARE(driver->lastText(), row0.takeLast());
    if (!driver->messages.isEmpty()) QCOMPARE(driver->messages.last().title, title);
    QStringList got = lines().first().split('|');
    QCOMPARE(QStringList({got[3], got[4], got[6]}), row0);
  }

  // 选择单据 opens the chooser for this window; its plan comes in one line per product, a reused line
  // emptied completely (count and category too), a line beyond the four appended.
  void planImport() {
    auto& c = dbs->business;
    // G3 appears twice and must merge into one line of 10 + 5 = 15. That leaves five products, one
    // more than the four blank lines.
    const struct {
      const char* code;
      double planned, price;
    } plan[] = {{"G3", 10, 3}, {"G4", 4, 1.5}, {"G3", 5, 3}, {"G1", 1, 0}, {"G2", 2, 0.125}, {"G5", 1, 1}};
    for (const auto& p : plan)
      c.execute("insert into ScJH (单号, 生产批次, 部门, 产品编码, 产品名称, 货品属性, 单位, 参考单价, 生产计划数量, 未完工数量) "
                "values (?, 'B8', '车间二', ?, ?, '成品', '个', ?, ?, 1)",
                {kPlan, QString::fromUtf8(p.code), QStringLiteral("名") + QString::fromUtf8(p.code), p.price, p.planned});
    auto* f = form();
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("箱"));
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Count, "1");
    testing::click(f, "Label14");
    QWidget* chooser = Forms::find("SCxz");
    QVERIFY(chooser);
    QVERIFY(control<QPushButton>(chooser, "Command4")->isVisible());
    testing::click(chooser, "Command4");
    QVERIFY(!Forms::find("SCxz"));
    // The plan supplies department, batch and its own number; warehouse and person stay empty for
    // the user.
    QCOMPARE(header(f), QStringList({"", "车间二", "", "B8", kPlan}));
    // Lines follow the first appearance of each product. G1 keeps the plan's price of 0, not the
    // goods' own 1.50, and 0.125 is shown as 0.13.
    QCOMPARE(lines(), QStringList({"G3|名G3|||15|3.00||" + kPlan, "G4|名G4|||4|1.50||" + kPlan, "G1|名G1|||1|0.00||" + kPlan,
                                   "G2|名G2|||2|0.13||" + kPlan, "G5|名G5|||1|1.00||" + kPlan}));
    QCOMPARE(dbs->work.scalar("select count(*) from CPjcA where 货品类别 <> ''").toInt(), 0);
    // Six plan rows were inserted with 1 unfinished each, so the sum stays 6.
    QCOMPARE(c.scalar("select sum(未完工数量) from ScJH").toDouble(), 6.0);   // the plan is not touched
  }

private:
  // The cast is unchecked and relies on this form name creating a ChanPinJC.
  ChanPinJC* form() { return static_cast<ChanPinJC*>(Forms::show("ChanPinJC")); }
  // The tables that a save followed by its delete must leave as they were.
  static QStringList tables() { return QStringLiteral("kuchun FCkuchun CPjc SearchDG").split(' '); }
  void enterHeader(QWidget* f) {
    testing::choose(f, "Combo2", QStringLiteral("原料仓"));
    testing::choose(f, "List1", QStringLiteral("车间一"));
    testing::choose(f, "sg", QStringLiteral("王五"));
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("箱"));
    control<QLineEdit>(f, "Text8")->setText(QStringLiteral("B7"));
  }
  // Order of the result: warehouse, department, person, batch, plan number.
  static QStringList header(QWidget* f) {
    QStringList out;
    for (const char* box : {"Text4", "Text9", "Text2", "Text8", "Text3"}) out << control<QLineEdit>(f, box)->text();
    return out;
  }
  // code, name, process, count, quantity, price, amount, plan of every buffer line.
  QStringList lines() {
    // Reads the buffer table, not the grid, so it also works on lines the window has written but
    // not saved; ordering by ID keeps them in row order.
    return fixture::rowTexts(dbs->work, "select 货品编码, 品名规格, 加工工序, 件数, 数量, 成本价格, 金额, 生产计划单号 from CPjcA order by ID");
  }
};

QTEST_MAIN(GoodsInFormTest)

}  // namespace goods_in_form_test

#include "GoodsInFormTest.moc"
