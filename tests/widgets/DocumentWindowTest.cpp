// LORVAN_DB_TEST
// A whole document written as settings of parts, shown by the one document window: a sample
// register (样品登记) on the goods-in lines, with its warehouse, batch and inspection mark as parts,
// its own print layout and its own save and delete steps. It opens, saves, browses, prints and
// exports without a line of window code of its own; a bad definition, a misspelt part name among
// them, is refused at registration in every build, and a part read by a name it does not declare
// stops the program.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <optional>

#include "core/DocumentSteps.h"
#include "purchasing/PurchaseFixture.h"
#include "support/PrintedTables.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/document/DepartmentDocument.h"
#include "widgets/document/DocumentPrint.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"

namespace document_window_test {

using testing::control;

namespace {
const QString kForm = QStringLiteral("YangPinDJ");
const QString kLayout = QStringLiteral("YangPinR");
const QString kBatch = QStringLiteral("生产批次");
const QString kInspected = QStringLiteral("scjj");

// The sample register's stored lines: the goods-in table, its own index kind.
void writeSamples(db::Connection& c, const docs::DocumentHeader& h, const docs::HeaderValues& values,
                  const QList<docs::DocumentLine>& lines) {
  const QList<docs::DocumentLine> counted = docs::countedLines(lines);
  docs::writeIndexRow(c, docs::indexRow(h, QStringLiteral("入库单"), QStringLiteral("CPjc"), 0));
  for (const docs::DocumentLine& l : counted)
    c.execute(QStringLiteral("insert into CPjc (日期, 单号, 入库仓, 生产批次, scjj, 货品编码, 品名规格, 单位, 数量, danwei) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {h.date.toString(QStringLiteral("yyyy/MM/dd")), h.number, h.warehouse, values.text(kBatch),
               values.checked(kInspected) ? 1 : 0, l.code, l.name, l.unit, l.quantity, h.unit});
}

void eraseSamples(db::Connection& c, const QString& number, const QString&) {
  docs::lockIndexRowToErase(c, number, QStringLiteral("入库单"));
  c.execute(QStringLiteral("delete from CPjc where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, QStringLiteral("入库单"));
}

docs::DocumentSettings sampleRegister() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("JC"));
  s.setTitles({.caption = QStringLiteral("样品登记"), .newTitle = QStringLiteral("样品登记"), .browseTitle = QStringLiteral("已往样品登记")});
  docs::departmentLines(s);
  docs::HeaderField warehouse = docs::warehouseField(QStringLiteral("样品仓:"), QStringLiteral("入库仓"));
  warehouse.row = 0;
  warehouse.print = QStringLiteral("进货仓");
  warehouse.exportSlot = 4;
  warehouse.neededToDelete = true;
  docs::HeaderField batch = docs::textField(kBatch, QStringLiteral("批　次:"), QStringLiteral("Label2"),
                                            QStringLiteral("Text2"), 1, 0);
  batch.exportTo(5, QStringLiteral("批次:"));
  batch.clearedOnSave = true;
  batch.lockedWhileBrowsing = true;
  docs::HeaderField inspected = docs::checkField(kInspected, QStringLiteral("已检验"), QStringLiteral("Check1"), 2, 0);
  inspected.print = QStringLiteral("票号");
  inspected.checkedText = QStringLiteral("已检验");
  s.header = {warehouse, docs::unitField(QStringLiteral("Combo1")), batch, inspected};
  s.deleteIncomplete = QStringLiteral("请选择样品仓!");
  s.exportTexts = {{6, QStringLiteral("样品不计库存")}};
  s.printLayout = kLayout;
  s.asked = {kBatch, kInspected};
  s.writeWith = writeSamples;
  s.erase = eraseSamples;
  return s;
}

// The sample register misspelling its batch: its save step reads 生产批号, and so does its own link.
// Declared among the names it asks for, as it should be, the register is refused; not declared, it
// registers and the read stops the program.
const QString kMisreading = QStringLiteral("YangPinDJ2");
const char kMisreadVariable[] = "LORVAN_MISREAD_PART";
const QString kMisspelt = QStringLiteral("生产批号");

class MisreadingRegister : public docs::DocumentForm {
public:
  MisreadingRegister() : DocumentForm(settings(false)) {}
  static docs::DocumentSettings settings(bool declared) {
    docs::DocumentSettings s = sampleRegister();
    if (declared) s.asked << kMisspelt;
    s.writeWith = [](db::Connection& c, const docs::DocumentHeader& h, const docs::HeaderValues& values,
                     const QList<docs::DocumentLine>& lines) {
      if (values.text(kMisspelt).isEmpty()) writeSamples(c, h, values, lines);
    };
    s.links = {{QStringLiteral("Label14"), QStringLiteral("选择批次"),
                [](docs::DocumentForm& f) { static_cast<MisreadingRegister&>(f).takeBatch(); }}};
    return s;
  }
  void takeBatch() { setPartText(kMisspelt, QStringLiteral("B-9")); }
};

// What refused a registration, or nothing when it went through.
std::optional<Forms::RefusedDefinition> refusal(const std::function<void()>& registration) {
  try {
    registration();
  } catch (const Forms::RefusedDefinition& refused) {
    return refused;
  }
  return std::nullopt;
}

void registerSampleRegister() {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("YangPinP"), QStringLiteral("CPjcA")));
  dataenv::addLayout(kLayout, QStringLiteral("YangPinP"), [] {
    return docs::documentPrint(kLayout, QStringLiteral("样品登记"), QStringLiteral("样品登记单"),
                               {{QStringLiteral("样品仓:"), QStringLiteral("进货仓"), 0},
                                {QStringLiteral("批次:"), QStringLiteral("生产批次"), 0},
                                {QStringLiteral("单号:"), QStringLiteral("单号"), 0},
                                {QString(), QStringLiteral("票号"), 1}},
                               {{QStringLiteral("货品编码"), 1500}, {QStringLiteral("品名规格"), 2400},
                                {QStringLiteral("单位"), 800}, {QStringLiteral("数量"), 1000}},
                               {{QStringLiteral("开单:"), QStringLiteral("admin"), 0}});
  });
  docs::registerDocument(kForm, sampleRegister(), [] { return new docs::DocumentForm(sampleRegister()); });
  docs::registerDocument(kMisreading, MisreadingRegister::settings(false), [] { return new MisreadingRegister; });
}
}  // namespace

class DocumentWindowTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;

  static docs::DocumentForm* open() { return qobject_cast<docs::DocumentForm*>(Forms::show(kForm)); }
  QStringList stored() const {
    QStringList rows;
    QSqlQuery q = dbs->business.select(
        QStringLiteral("select 单号, 入库仓, 生产批次, scjj, 货品编码, 数量, danwei from CPjc order by ID"));
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < 7; ++i) cells << q.value(i).toString().trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // What the last print shows: its header line and its line table.
  QStringList printed() const {
    QStringList out;
    for (const QStringList& row : testing::printedLineTable(driver->lastReportHtml)) out << row.join(QLatin1Char('|'));
    return out;
  }
  QStringList exported(QWidget* f) {
    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    driver->opened.clear();
    testing::click(f, "Label13");
    exportgrid::setFolder(QString());
    if (driver->opened.isEmpty()) return {};
    QStringList texts;
    const auto cells = testing::readCells(driver->opened.first().toLocalFile());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) texts << it.value().value;
    return texts;
  }

private slots:
  void initTestCase() { registerSampleRegister(); }
  void init() { fixture::start(dbs, driver); }
  void cleanup() { fixture::finish(dbs, driver); }

  void aDefinitionIsCheckedAsItRegisters() {
    QCOMPARE(docs::documentProblems(sampleRegister()), QStringList());
    docs::DocumentSettings bad = sampleRegister();
    bad.part(kBatch).storedColumn = QStringLiteral("批号");   // no such column of CPjc, and the save asks for 生产批次
    bad.part(kInspected).print = QStringLiteral("备注");       // the layout does not read it
    bad.exportTexts << qMakePair(4, QStringLiteral("又一行"));   // the warehouse's line
    bad.writeWith = nullptr;                                    // nothing saves it
    const QStringList wrong = docs::documentProblems(bad);
    QCOMPARE(wrong.size(), 5);
    QVERIFY2(wrong[0].contains(QStringLiteral("no save step")), qPrintable(wrong[0]));
    QVERIFY2(wrong[1].contains(QStringLiteral("批号")), qPrintable(wrong[1]));
    QVERIFY2(wrong[2].contains(QStringLiteral("asks for part 生产批次")), qPrintable(wrong[2]));
    QVERIFY2(wrong[3].contains(QStringLiteral("line 4")), qPrintable(wrong[3]));
    QVERIFY2(wrong[4].contains(QStringLiteral("备注")), qPrintable(wrong[4]));
  }

  // A misspelt part name is refused as the document registers, in every build: one its code asks
  // for, or one its settings change as they are made. It is not registered, and nothing else is.
  void aMisspeltPartIsRefusedAsItRegisters() {
    const QStringList before = Forms::registeredForms();
    const QString name = QStringLiteral("YangPinDJ3");
    auto refused = refusal([&] {
      docs::registerDocument(name, MisreadingRegister::settings(true), [] { return new MisreadingRegister; });
    });
    QVERIFY(refused);
    QCOMPARE(refused->form, name);
    QCOMPARE(refused->problems, QStringList{QStringLiteral("JC asks for part 生产批号, which it does not have")});

    refused = refusal([&] {
      docs::DocumentSettings s = sampleRegister();
      s.part(kMisspelt).clearedOnSave = false;
      docs::registerDocument(name, s, [] { return new docs::DocumentForm(sampleRegister()); });
    });
    QVERIFY(refused);
    QCOMPARE(refused->problems, QStringList{QStringLiteral("JC has no part named 生产批号")});
    QCOMPARE(Forms::registeredForms(), before);
  }

  // Only a name the document does not declare passes its registration: the read stops the program
  // there, naming it, before anything is stored, in every build. Run in a child of this test program.
  void anUndeclaredPartNameStops_data() {
    QTest::addColumn<QString>("click");
    QTest::newRow("its save step") << "Command4";
    QTest::newRow("its own link") << "Label14";
  }
  void anUndeclaredPartNameStops() {
    QFETCH(QString, click);
    if (qEnvironmentVariableIsSet(kMisreadVariable)) {
      QWidget* f = Forms::show(kMisreading);
      testing::choose(f, "Combo2", QStringLiteral("成品仓"));
      static_cast<docs::DocumentForm*>(f)->Addg(fixture::picked("G2", "垫片", 3, 0.25));
      testing::click(f, click);
      return;   // not reached in a debug build
    }
    QCOMPARE(docs::documentProblems(MisreadingRegister::settings(false)), QStringList());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kMisreadVariable), QStringLiteral("1"));
    env.remove(QStringLiteral("LORVAN_TEST_PG"));   // the read is the same on either engine
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("DocumentWindowTest"),
                 QStringLiteral("anUndeclaredPartNameStops:") + QString::fromUtf8(QTest::currentDataTag()),
                 QStringLiteral("-nocrashhandler")});
    QVERIFY(child.waitForFinished(60000));
    const QString said = QString::fromUtf8(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::CrashExit, qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("JC 样品登记 has no part 生产批号 among those its code asks for")), qPrintable(said));
  }

  void itOpensSavesBrowsesPrintsAndExports() {
    auto* f = open();
    QVERIFY(f);
    // Opens: the window's own parts where the definition put them.
    QCOMPARE(f->windowTitle(), QStringLiteral("样品登记"));
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("JC-2024/05/07-0001"));
    QCOMPARE(control<QComboBox>(f, "Combo2")->count(), 2);
    QVERIFY(control<QLineEdit>(f, "Text2")->isVisibleTo(f));
    QCOMPARE(control<QCheckBox>(f, "Check1")->text(), QStringLiteral("已检验"));

    // Saves what the parts show, and a save clears the batch only.
    testing::choose(f, "Combo2", QStringLiteral("成品仓"));
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("箱"));
    control<QLineEdit>(f, "Text2")->setText(QStringLiteral("B-9"));
    control<QCheckBox>(f, "Check1")->setChecked(true);
    f->Addg(fixture::picked("G2", "垫片", 3, 0.25));
    const QStringList typedPrint = [&] {
      testing::click(f, "Label11");
      return printed();
    }();
    testing::click(f, "Command4");
    QCOMPARE(stored(), QStringList{QStringLiteral("JC-2024/05/07-0001|成品仓|B-9|1|G2|3|箱")});
    QCOMPARE(control<QLineEdit>(f, "Text2")->text(), QString());
    QCOMPARE(control<QLineEdit>(f, "Text4")->text(), QStringLiteral("成品仓"));

    // Browses back to it: every part shows its stored value and the batch takes no typing.
    testing::click(f, "Label9");
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("JC-2024/05/07-0001"));
    QCOMPARE(control<QLineEdit>(f, "Text4")->text(), QStringLiteral("成品仓"));
    QCOMPARE(control<QLineEdit>(f, "Text2")->text(), QStringLiteral("B-9"));
    QVERIFY(control<QLineEdit>(f, "Text2")->isReadOnly());
    QVERIFY(control<QCheckBox>(f, "Check1")->isChecked());

    // Prints it as it printed when typed, with its header parts under the layout's names.
    driver->lastReportText.clear();
    testing::click(f, "Label11");
    QCOMPARE(printed(), typedPrint);
    for (const QString& t : {QStringLiteral("样品仓:成品仓"), QStringLiteral("批次:B-9"), QStringLiteral("单号:JC-2024/05/07-0001"),
                             QStringLiteral("已检验")})
      QVERIFY2(driver->lastReportText.contains(t), qPrintable(driver->lastReportText));

    // Exports its parts to their lines, and the definition's fixed text.
    const QStringList cells = exported(f);
    for (const QString& t : {QStringLiteral("单号:JC-2024/05/07-0001"), QStringLiteral("样品仓:成品仓"), QStringLiteral("批次:B-9"),
                             QStringLiteral("样品不计库存"), QStringLiteral("垫片")})
      QVERIFY2(cells.contains(t), qPrintable(cells.join(QLatin1Char('|'))));

    // Deletes it through its own step.
    testing::click(f, "Command5");
    QCOMPARE(stored(), QStringList());
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from SearchDG")).toInt(), 0);
  }
};

QTEST_MAIN(DocumentWindowTest)

}  // namespace document_window_test

#include "DocumentWindowTest.moc"
