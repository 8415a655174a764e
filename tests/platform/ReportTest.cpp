// The report engine: what a rendered report holds, how it breaks into pages, and its PDF.
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QtTest>

#include "platform/Clock.h"
#include "platform/Report.h"

using namespace report;

namespace {

// A column that is summed also gets the number format "0.00"; any other gets an empty one. The
// formatter installed in initTestCase takes the format but does not use it, so these tests see two
// decimals whatever is passed here.
Column col(const QString& caption, const QString& field, int width, Align align = Align::Left, bool total = false) {
  return Column{caption, field, width, align, total ? QStringLiteral("0.00") : QString(), total};
}

// Most tests start from this design and change parts of it. The field names used here must match
// those stockSection fills in, since values are found by name. The last column has no field, so it
// prints a heading with nothing bound under it.
Layout stockLayout() {
  Layout l;
  l.name = QStringLiteral("T");
  l.caption = QStringLiteral("库存报表");
  l.title = QStringLiteral("仓库库存表");
  l.titleField = QStringLiteral("Gs");
  l.headerFields = {{QStringLiteral("进货仓:"), QStringLiteral("进货仓"), 0}, {QStringLiteral("单号:"), QStringLiteral("单号"), 0}};
  l.columns = {col(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1400),
               col(QStringLiteral("品名规格"), QStringLiteral("品名规格"), 1800),
               col(QStringLiteral("库存数量"), QStringLiteral("库存数量"), 900, Align::Right, true),
               col(QStringLiteral("盘点数量"), QString(), 900)};
  l.totalCaption = QStringLiteral("合计:");
  // The second value is a field name, not text to print: stockSection's header holds 张三 under
  // "admin", so the footer reads "开单:张三".
  l.footerFields = {{QStringLiteral("开单:"), QStringLiteral("admin"), 0}};
  return l;
}

// Values belong to fields by position, in the header row as in the lines, so both lists must keep
// the same order. Every line has the quantity 1.5, which makes totals easy to foretell: 120 rows
// add up to 180.00.
Section stockSection(int rows) {
  Section s;
  s.header = {{QStringLiteral("Gs"), QStringLiteral("进货仓"), QStringLiteral("单号"), QStringLiteral("admin")},
              {{QStringLiteral("洛文机械"), QStringLiteral("一号仓"), QStringLiteral("SH-2024/03/05-0001"), QStringLiteral("张三")}}};
  s.lines.fields = {QStringLiteral("货品编码"), QStringLiteral("品名规格"), QStringLiteral("库存数量")};
  for (int i = 0; i < rows; ++i)
    s.lines.rows << QVariantList{QStringLiteral("G%1").arg(i, 5, 10, QChar('0')), QStringLiteral("螺丝M%1").arg(i), 1.5};
  return s;
}

// The page each title line lands on: a page that overflowed would push later titles a page on.
QList<int> titlePages(QTextDocument& doc, const QString& title) {
  // Page numbers count from 0. A block's top divided by the page height and rounded to the nearest
  // whole gives its page as long as the title stands in the upper half: a top at 2.05 page heights
  // gives 2. The whole trimmed block must equal the title, so a line that merely contains it is
  // not counted.
  QList<int> pages;
  const double h = doc.pageSize().height();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text().trimmed() == title) pages << qRound(doc.documentLayout()->blockBoundingRect(b).top() / h);
  return pages;
}

// Where the widest table of the document ends.
double rightmostRule(QTextDocument& doc) {
  // Looks at the root frame's direct children, not at tables nested inside them. A document
  // without any gives 0.
  double right = 0;
  for (QTextFrame* f : doc.rootFrame()->childFrames())
    right = std::max(right, doc.documentLayout()->frameBoundingRect(f).right());
  return right;
}

// The page list expected when each page carries its title once: upTo(3) is 0, 1, 2.
QList<int> upTo(int n) {
  QList<int> l;
  for (int i = 0; i < n; ++i) l << i;
  return l;
}

}  // namespace

class ReportTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    // Replaces the report engine's formatter for the whole run, so 1.5 prints as "1.50" and
    // expected texts can be spelled out in the tests.
    setFormatter([](const QVariant& v, const QString&) { return QString::number(v.toDouble(), 'f', 2); });
    // A pinned clock keeps any date taken from Clock the same on every run.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  }

  void reportHoldsTitleFieldsRowsTotalsAndPageNumbers() {
    const auto doc = render(stockLayout(), {stockSection(120)});
    const QString text = doc->toPlainText();
    const int pages = doc->pageCount();
    // Three pages at least, so that there is a page between the first and the last for the
    // per-page checks below.
    QVERIFY(pages >= 3);
    for (const QString& s : {QStringLiteral("洛文机械"), QStringLiteral("仓库库存表"), QStringLiteral("进货仓:一号仓"),
                             QStringLiteral("单号:SH-2024/03/05-0001"), QStringLiteral("G00000"), QStringLiteral("螺丝M119"),
                             QStringLiteral("合计:"), QStringLiteral("180.00"), QStringLiteral("开单:张三"),
                             QStringLiteral("2024/03/05")})
      QVERIFY2(text.contains(s), qPrintable(s));
    for (int p = 1; p <= pages; ++p) QVERIFY(text.contains(QStringLiteral("第%1页，共%2页").arg(p).arg(pages)));
    // The title repeats at the head of every page, so its count is the page count; the next check
    // adds that each heading falls on its own page.
    QCOMPARE(text.count(QStringLiteral("仓库库存表")), pages);
    QCOMPARE(titlePages(*doc, QStringLiteral("洛文机械")), upTo(pages));
    // The footer fields come once, after the total.
    QCOMPARE(text.count(QStringLiteral("开单:")), 1);
    QVERIFY(text.indexOf(QStringLiteral("合计:")) < text.indexOf(QStringLiteral("开单:")));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // savePdf reports through its result: an empty string for success, a message for failure.
    QCOMPARE(savePdf(*doc, pdf), QString());
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The line end is part of the pattern because the PDF's page tree node is "/Type /Pages",
    // which a shorter pattern would count as a page.
    QCOMPARE(int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r")), pages);
    QVERIFY(!savePdf(*doc, dir.filePath(QStringLiteral("no/such/folder/r.pdf"))).isEmpty());
  }

  void valuesPrintAsTextNeverAsMarkup() {
    Section s = stockSection(1);
    // Read as HTML, the tags would vanish from the plain text, so finding them again proves the
    // value was taken literally.
    s.lines.rows[0][1] = QStringLiteral("<b>粗</b> & 'x'");
    const auto doc = render(stockLayout(), {s});
    QVERIFY(doc->toPlainText().contains(QStringLiteral("<b>粗</b> & 'x'")));
  }

  void groupsPrintTogetherWithSubtotals() {
    Layout l = stockLayout();
    l.groupBy = {QStringLiteral("仓")};
    l.groupHeader = {{QStringLiteral("仓库:"), QStringLiteral("仓"), 0}};
    l.groupTotalCaption = QStringLiteral("小计:");
    Section s;
    s.lines.fields = {QStringLiteral("仓"), QStringLiteral("货品编码"), QStringLiteral("品名规格"), QStringLiteral("库存数量")};
    // The rows of 乙 are split by one of 甲. Groups come in order of first appearance, so 乙 prints
    // first with 1 + 4 = 5.00, then 甲 with 2.00, and the grand total is 7.00.
    s.lines.rows = {{QStringLiteral("乙"), QStringLiteral("a"), QStringLiteral("n"), 1.0},
                    {QStringLiteral("甲"), QStringLiteral("b"), QStringLiteral("n"), 2.0},
                    {QStringLiteral("乙"), QStringLiteral("c"), QStringLiteral("n"), 4.0}};
    const QString text = render(l, {s})->toPlainText();
    const int b = text.indexOf(QStringLiteral("仓库:乙")), j = text.indexOf(QStringLiteral("仓库:甲"));
    QVERIFY(b >= 0 && j > b);
    // The text from one group heading to the next; both rows of 乙 and their subtotal must lie
    // inside it.
    const QString first = text.mid(b, j - b);
    QVERIFY(first.contains(QStringLiteral("\na")) && first.contains(QStringLiteral("\nc")) && first.contains(QStringLiteral("5.00")));
    QVERIFY(text.mid(j).contains(QStringLiteral("2.00")));
    QVERIFY(text.contains(QStringLiteral("7.00")));
  }

  void emptyReportIsOnePageWithItsHeadings() {
    // No section at all, not merely one without lines.
    const auto doc = render(stockLayout(), {});
    QCOMPARE(doc->pageCount(), 1);
    QVERIFY(doc->toPlainText().contains(QStringLiteral("品名规格")));
    QVERIFY(doc->toPlainText().contains(QStringLiteral("第1页，共1页")));
  }

  // A card list: every row a ruled card of labelled values, whatever the values hold.
  void cardsPrintEveryRowWithItsLabels() {
    Layout l;
    l.caption = QStringLiteral("供应商资料报表");
    l.title = QStringLiteral("供　应　商　档　案");
    // The entry without a caption and with the last flag set joins the value before it in
    // brackets, as in "商0[全0]".
    l.card = {{QStringLiteral("供应商"), QStringLiteral("名"), 0}, {QString(), QStringLiteral("全称"), 0, true},
              {QStringLiteral("编　　号"), QStringLiteral("代号"), 0}, {QStringLiteral("地址"), QStringLiteral("地址"), 1}};
    Section s;
    s.lines.fields = {QStringLiteral("名"), QStringLiteral("全称"), QStringLiteral("代号"), QStringLiteral("地址")};
    for (int i = 0; i < 60; ++i)
      s.lines.rows << QVariantList{QStringLiteral("商%1").arg(i), QStringLiteral("全%1").arg(i), 10001 + i, QStringLiteral("路%1").arg(i)};
    // One row with the awkward values: markup, a "%2" that a later QString::arg call would
    // replace, a missing value that must print as empty brackets, and 200 characters without a
    // space.
    s.lines.rows[1] = {QStringLiteral("<i>甲</i> & 100%2"), QVariant(), QStringLiteral("10002"), QString(QStringLiteral("长")).repeated(200)};
    const auto doc = render(l, {s});
    const QString text = doc->toPlainText();
    const int pages = doc->pageCount();
    QVERIFY(pages >= 2);
    QCOMPARE(text.count(QStringLiteral("编　　号")), 60);
    QCOMPARE(titlePages(*doc, l.title), upTo(pages));
    for (int p = 1; p <= pages; ++p) QVERIFY(text.contains(QStringLiteral("第%1页，共%2页").arg(p).arg(pages)));
    QVERIFY(text.contains(QStringLiteral("商0[全0]")));
    QVERIFY(text.indexOf(QStringLiteral("商58[全58]")) < text.indexOf(QStringLiteral("商59[全59]")));
    QVERIFY(text.contains(QStringLiteral("<i>甲</i> & 100%2[]")));
    // The last card's number: 10001 + 59.
    QVERIFY(text.contains(QStringLiteral("10060")));
    // A value too long for its cell goes on over more lines, and the page makes room for them.
    QVERIFY(!text.contains(QChar(0x2026)));
    // Wrapping puts line separators inside the value. toRawText keeps them as such, so removing
    // them joins the 200 characters again.
    QVERIFY(doc->toRawText().remove(QChar::LineSeparator).contains(QString(QStringLiteral("长")).repeated(200)));
  }

  // A ledger's narrow date and number columns and its amounts print whole: columns take the width
  // of their widest value, names wrap, and a design too wide for the paper prints in a smaller
  // font. Pages still break where their lines end.
  void valuesAreNeverCut_data() {
    QTest::addColumn<int>("amountColumns");
    QTest::newRow("ledger") << 4;
    QTest::newRow("too wide for the paper") << 7;
  }
  void valuesAreNeverCut() {
    QFETCH(int, amountColumns);
    Layout l;
    l.title = QStringLiteral("应付款明细账");
    // These three widths make 4300; four amount columns of 1300 bring the design to 9500, seven to
    // 13400.
    l.columns = {col(QStringLiteral("记账日期"), QStringLiteral("d"), 1100), col(QStringLiteral("单号"), QStringLiteral("n"), 1900),
                 col(QStringLiteral("摘要"), QStringLiteral("m"), 1300)};
    Section s;
    s.lines.fields = {QStringLiteral("d"), QStringLiteral("n"), QStringLiteral("m")};
    for (int c = 0; c < amountColumns; ++c) {
      l.columns << col(QStringLiteral("金额%1").arg(c), QStringLiteral("a%1").arg(c), 1300, Align::Right, true);
      s.lines.fields << QStringLiteral("a%1").arg(c);
    }
    l.totalCaption = QStringLiteral("合计:");
    // Forty characters, far more than the 摘要 column holds on one line.
    const QString name = QStringLiteral("洛文精密机械零件").repeated(5);
    for (int i = 0; i < 150; ++i) {
      // The date differs from the one inside the document number and from the pinned clock, so
      // counting it finds this column's cells and nothing else.
      QVariantList row{QStringLiteral("2024/02/29"), QStringLiteral("FK-2024/03/05-%1").arg(i, 4, 10, QChar('0')), name};
      for (int c = 0; c < amountColumns; ++c) row << 987654321.5;
      s.lines.rows << row;
    }
    const auto doc = render(l, {s});
    const QString text = doc->toRawText();
    QVERIFY(!text.contains(QChar(0x2026)));
    QCOMPARE(text.count(QStringLiteral("2024/02/29")), 150);
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("FK-2024/03/05-0\\d\\d\\d"))), 150);
    // The totals do not disturb this count: 150 times the amount is 148148148225.00, which does
    // not contain the searched text.
    QCOMPARE(text.count(QStringLiteral("987654321.50")), 150 * amountColumns);
    // Works on a copy, because remove edits in place and the next check needs the separators.
    QCOMPARE(QString(text).remove(QChar::LineSeparator).count(name), 150);
    QVERIFY(text.contains(QChar::LineSeparator));   // the name wraps
    QVERIFY(rightmostRule(*doc) <= doc->pageSize().width());
    QCOMPARE(titlePages(*doc, l.title), upTo(doc->pageCount()));
  }

  // However wide the design, the ruled lines end inside the page.
  void wideLayoutsFitThePage() {
    Layout wide = stockLayout();
    // Eight more columns of 1600 on top of the 5000 of the stock design.
    for (int c = 0; c < 8; ++c) wide.columns << col(QStringLiteral("列%1").arg(c), QStringLiteral("品名规格"), 1600);
    const auto lines = render(wide, {stockSection(3)});
    QVERIFY(rightmostRule(*lines) <= lines->pageSize().width());
    Layout cards;
    cards.card = {{QStringLiteral("甲"), QStringLiteral("品名规格"), 0}, {QStringLiteral("乙"), QStringLiteral("品名规格"), 0},
                  {QStringLiteral("丙"), QStringLiteral("品名规格"), 0}, {QStringLiteral("丁"), QStringLiteral("货品编码"), 1}};
    Section s = stockSection(3);
    // Three of the card's four entries show this field, so one card holds the long value three
    // times.
    s.lines.rows[0][1] = QString(QStringLiteral("长")).repeated(300);
    const auto card = render(cards, {s});
    QVERIFY(rightmostRule(*card) <= card->pageSize().width());
  }

  void longReportRendersPageByPage() {
    QList<int> seen;
    QElapsedTimer timer, gap;
    qint64 longestGap = 0;
    timer.start();
    gap.start();
    const auto doc = render(stockLayout(), {stockSection(20000)}, [&](int done, int total) {
      // Stored as pairs, so more than 20 entries mean more than ten calls, and the last two
      // entries are the final call's done and total, both equal to the page count.
      seen << done << total;
      longestGap = std::max(longestGap, gap.restart());
    });
    const qint64 rendered = timer.elapsed();
    const int pages = doc->pageCount();
    // The times are logged for the reader; no limit is checked, so a slow machine does not fail
    // the test.
    qInfo("20000 rows: %d pages in %lld ms, at most %lld ms between two repaints, %lld ms after the last", pages,
          rendered, longestGap, timer.elapsed() - rendered);
    QVERIFY(seen.size() > 20);
    QCOMPARE(seen.last(), pages);
    QCOMPARE(seen.at(seen.size() - 2), pages);
    // Over this many pages even a small overflow per page would add up and move later titles off
    // their pages.
    QCOMPARE(titlePages(*doc, QStringLiteral("洛文机械")), upTo(pages));
  }
};

// Creates the application object before the tests run, which text layout needs for its fonts. The
// include after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ReportTest)
#include "ReportTest.moc"
