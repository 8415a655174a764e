// LORVAN_DB_TEST
// Every document that takes lines from an earlier document or a plan, over a populated database:
// a saved one shown by browsing takes nothing from its link or from its chooser's hand-over, and
// prints and exports what is stored; 前单, 后单 and opening by number over a new document's
// unsaved lines ask as closing does, 否 keeping the lines and 是 going on.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/RegisterForms.h"
#include "core/DocumentIndex.h"
#include "core/DocumentSteps.h"
#include "core/Protocols.h"
#include "platform/Clock.h"
#include "production/SCxz.h"
#include "shell/OpenDocument.h"
#include "support/Populated.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/document/DocumentForm.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"

namespace document_browsing_test {

using testing::control;

namespace {
const QString kUnsaved = QStringLiteral("单据尚未保存，确实要关闭吗？");

QString number(QWidget* f) { return control<QLineEdit>(f, "Text1")->text(); }
QString firstCode(QWidget* f) {
  const QTableWidgetItem* i = control<QTableWidget>(f, "MSHFlexGrid1")->item(0, 0);
  return i ? i->text().trimmed() : QString();
}
}  // namespace

class DocumentBrowsingTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
  QTemporaryDir exports;

  docs::DocumentForm* open(const QString& form) { return dynamic_cast<docs::DocumentForm*>(Forms::show(form)); }
  QString latest(const QString& prefix) const {
    return dbs->business
        .scalar(QStringLiteral("select 单号 from SearchDG where 单号 like ? order by 单号 desc limit 1"), {prefix + QStringLiteral("-%")})
        .toString()
        .trimmed();
  }
  int storedLines(docs::DocumentForm* f, const QString& number) const {
    // The line table comes from the fixed list of document types.
    return dbs->business.scalar(QStringLiteral("select count(*) from %1 where 单号 = ?").arg(f->type().lineTable), {number}).toInt();
  }
  int shownLines(docs::DocumentForm* f) const { return int(docs::countedLines(f->buffer().documentLines()).size()); }
  // What the window prints and exports now: the report's text and the export's cells.
  QStringList printedAndExported(docs::DocumentForm* f) {
    driver->lastReportText.clear();
    testing::click(f, "Label11");
    QStringList out{driver->lastReportText};
    driver->opened.clear();
    exportgrid::setFolder(exports.path());
    testing::click(f, f->settings().exportLabelName);
    exportgrid::setFolder(QString());
    if (driver->opened.isEmpty()) return out << QStringLiteral("(nothing exported)");
    const auto cells = testing::readCells(driver->opened.first().toLocalFile());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) out << it.key() + QLatin1Char('=') + it.value().value;
    return out;
  }
  // What the document's chooser hands over when a row is taken: an order's or a receipt's line,
  // or a plan.
  void handOver(docs::DocumentForm* f) {
    const QString plan = latest(QStringLiteral("SJ"));
    if (auto* target = dynamic_cast<SourceDocumentChooser*>(f)) {
      SourceLine s;
      s.line.code = QStringLiteral("P1");
      s.line.name = QStringLiteral("铁柜");
      s.line.unit = QStringLiteral("个");
      s.line.warehouse = QStringLiteral("原料仓");
      s.line.quantity = 2;
      s.line.price = 800;
      s.line.source = latest(QStringLiteral("XD"));
      s.salesman = QStringLiteral("王芳");
      target->AddG_O(s);
    } else if (auto* taker = dynamic_cast<MaterialPlanTarget*>(f)) {
      taker->takePlan(latest(QStringLiteral("YL")), QStringLiteral("B-02"));
    } else if (auto* planned = dynamic_cast<ProductionPlanTarget*>(f)) {
      planned->takeProductionPlan(plan, QStringLiteral("B-02"), QStringLiteral("销售部"));
    } else {
      QFAIL("the document takes from no chooser");
    }
  }

  static void documents() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("link");      // its source link
    QTest::addColumn<QString>("chooser");   // the form that link opens
    QTest::newRow("shouhuo") << "shouhuo" << "Label12" << "Seldd";
    QTest::newRow("tuihuo") << "tuihuo" << "Label12" << "TH_sel_dan";
    QTest::newRow("XSkaidan") << "XSkaidan" << "Label14" << "SelXsdd";
    QTest::newRow("XSth") << "XSth" << "Label12" << "XS_sel_dan";
    QTest::newRow("linliao") << "linliao" << "Label14" << "Scylxz";
    QTest::newRow("SCYLjh") << "SCYLjh" << "Label4" << "SCxz";
    QTest::newRow("SCcpwgD") << "SCcpwgD" << "Label14" << "SCxz";
    QTest::newRow("ChanPinJC") << "ChanPinJC" << "Label14" << "SCxz";
  }

private slots:
  void initTestCase() {
    QVERIFY(exports.isValid());
    registerAllForms();
    Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    dbs = new testing::TestDatabases;
    dbs->installAsAppState();
    driver = new testing::ScriptedDriver;
    populated::seed(dbs->business);
  }
  void cleanupTestCase() {
    delete driver;
    delete dbs;
    Clock::setFixed(QDateTime());
  }
  void cleanup() {
    Forms::unloadAll();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    driver->answers.clear();
    driver->clear();
  }

  void aShownDocumentTakesNothing_data() { documents(); }
  void aShownDocumentTakesNothing() {
    QFETCH(QString, form);
    QFETCH(QString, link);
    QFETCH(QString, chooser);
    docs::DocumentForm* f = open(form);
    QVERIFY(f);
    testing::click(f, "Label9");
    const QString shown = number(f);
    QCOMPARE(shown, latest(f->type().prefix));
    QVERIFY(f->browsing());
    const int lines = storedLines(f, shown);
    QVERIFY(lines > 0);
    QCOMPARE(shownLines(f), lines);
    const QStringList stored = printedAndExported(f);
    QVERIFY2(!stored.first().isEmpty(), "nothing printed");

    // The link is locked and opens nothing; what its chooser would hand over is not taken.
    QVERIFY(!control<QPushButton>(f, link)->isEnabled());
    testing::click(f, link);
    QVERIFY(!Forms::find(chooser));
    handOver(f);
    QCOMPARE(number(f), shown);
    QCOMPARE(shownLines(f), lines);
    QCOMPARE(printedAndExported(f), stored);

    // A new document takes it again.
    testing::click(f, "Label10");
    QVERIFY(!f->browsing());
    QVERIFY(control<QPushButton>(f, link)->isEnabled());
  }

  void browsingOverUnsavedLinesAsks_data() { documents(); }
  void browsingOverUnsavedLinesAsks() {
    QFETCH(QString, form);
    docs::DocumentForm* f = open(form);
    QVERIFY(f);
    const QString prefix = f->type().prefix;
    const QString saved = latest(prefix);
    const QString fresh = number(f);
    const auto typeLine = [f] { f->Addg({QStringLiteral("M2"), QStringLiteral("螺丝 M6"), QStringLiteral("五金"), QStringLiteral("原材料"),
                                         QStringLiteral("个"), 1.5, 4}); };
    typeLine();
    QCOMPARE(firstCode(f), QStringLiteral("M2"));
    QVERIFY(f->holdsUnsavedLines());

    const QList<QPair<QString, std::function<void()>>> routes{
        {QStringLiteral("前单"), [f] { testing::click(f, "Label9"); }},
        {QStringLiteral("后单"), [f] { testing::click(f, "Label10"); }},
        {QStringLiteral("by number"), [&] { QVERIFY(OpenDocument(prefix, Clock::today(), saved) == f); }}};
    for (const auto& [route, go] : routes) {
      // 否 keeps the lines and the new document as they were.
      driver->clear();
      driver->answers.enqueue(ui::Answer::No);
      go();
      QVERIFY2(driver->texts() == QStringList{kUnsaved}, qPrintable(route + QLatin1Char(':') + driver->texts().join(QLatin1Char('|'))));
      QVERIFY2(!f->browsing(), qPrintable(route));
      QCOMPARE(number(f), fresh);
      QCOMPARE(firstCode(f), QStringLiteral("M2"));
      QVERIFY(control<QPushButton>(f, "Command4")->isEnabled());

      // 是 goes on: the lines give way to the saved document, or to a blank new one past the last.
      driver->clear();
      driver->answers.enqueue(ui::Answer::Yes);
      go();
      QCOMPARE(driver->texts().value(0), kUnsaved);
      QVERIFY2(!f->holdsUnsavedLines(), qPrintable(route));
      if (route == QStringLiteral("后单")) {
        QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
        QCOMPARE(number(f), fresh);
      } else {
        QCOMPARE(number(f), saved);
        QVERIFY(f->browsing());
        testing::click(f, "Label10");   // back to a new document, nothing unsaved: no question
        QCOMPARE(driver->texts().count(kUnsaved), 1);
        QVERIFY(!f->browsing());
      }
      typeLine();
      QCOMPARE(firstCode(f), QStringLiteral("M2"));
    }
  }
};

QTEST_MAIN(DocumentBrowsingTest)

}  // namespace document_browsing_test

#include "DocumentBrowsingTest.moc"
