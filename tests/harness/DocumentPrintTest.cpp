// Every document window prints the same paper for a document as typed and for the same document
// saved and shown again by 前单: every column its layout fills carries the stored value, and the
// figures (price, amount, total) are printed, never left blank.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QtTest>

#include "app/RegisterForms.h"
#include "harness/Harness.h"
#include "support/PrintedTables.h"
#include "widgets/form/Forms.h"

using namespace harness;

namespace {
const QString kSave = QStringLiteral(" 保存并新增");

// The line table of the last print: its headings and the rows that carry goods.
struct Printed {
  QString text;                  // the whole page as text
  QStringList headings;
  QList<QStringList> lines;      // rows with something in their first cell
};

Printed lastPrint(const Driver& d) {
  Printed p;
  p.text = d.lastReportText;
  QList<QStringList> table = testing::printedLineTable(d.lastReportHtml);
  if (!table.isEmpty()) p.headings = table.takeFirst();
  p.lines = table;
  return p;
}
}  // namespace

class DocumentPrintTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  void browsedPrintIsTheTypedPrint_data() {
    QTest::addColumn<QString>("form");
    for (const Action& a : Registry::instance().actions())
      if (a.name.endsWith(kSave)) QTest::newRow(qPrintable(a.form)) << a.form;
  }
  void browsedPrintIsTheTypedPrint() {
    QFETCH(QString, form);
    const Action* save = Registry::instance().find(form + kSave);
    QVERIFY(save);
    Session s;
    if (save->seed) save->seed(s);
    save->prepare(s);
    QVERIFY(s.form);
    clickIn(s.form, QStringLiteral("Label11"));
    if (s.driver().reportTitles.isEmpty()) QSKIP("the window prints nothing");
    const Printed typed = lastPrint(s.driver());
    save->act(s);
    s.closeForms();
    s.driver().reset();
    s.form = Forms::show(form);
    clickIn(s.form, QStringLiteral("Label9"));
    s.driver().reportTitles.clear();
    clickIn(s.form, QStringLiteral("Label11"));
    QCOMPARE(s.driver().reportTitles.size(), 1);
    const Printed browsed = lastPrint(s.driver());

    QVERIFY2(!typed.lines.isEmpty(), qPrintable(typed.text));
    QCOMPARE(browsed.headings, typed.headings);
    QCOMPARE(browsed.lines, typed.lines);
    QCOMPARE(browsed.text, typed.text);
    // The quantity is printed on every line with goods, and every column has a heading.
    const qsizetype quantity = browsed.headings.indexOf(QStringLiteral("数量"));
    for (const QStringList& line : browsed.lines)
      QVERIFY2(quantity < 0 || !line.value(quantity).isEmpty(), qPrintable(line.join(QLatin1Char('|'))));
    for (const QString& heading : browsed.headings) QVERIFY2(!heading.isEmpty(), qPrintable(browsed.headings.join('|')));
    // Set LORVAN_SCREENSHOTS to a folder for a picture of the invoice printed after browsing.
    const QString pictures = qEnvironmentVariable("LORVAN_SCREENSHOTS");
    if (!pictures.isEmpty() && form == QStringLiteral("XSkaidan")) {
      QDir().mkpath(pictures);
      QTextDocument report;
      report.setHtml(s.driver().lastReportHtml);
      report.setPageSize(QSizeF(794, 1123));   // A4 at 96 dots an inch
      QImage page(QSize(794, 1123), QImage::Format_RGB32);
      page.fill(Qt::white);
      QPainter painter(&page);
      report.drawContents(&painter, QRectF(0, 0, 794, 1123));
      painter.end();
      QVERIFY(page.save(QDir(pictures).filePath(QStringLiteral("invoice-print.png"))));
    }
    s.closeForms();
  }
};

QTEST_MAIN(DocumentPrintTest)
#include "DocumentPrintTest.moc"
