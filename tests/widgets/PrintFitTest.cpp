// Every registered print layout, filled with the longest values a business writes (a full date, a
// document number, a code, an amount of hundreds of millions, a 40-character name), prints each
// date, number, code and amount whole on one line (on a card, whole) and each name in full,
// nothing cut, inside the paper.
#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>

#include "app/RegisterForms.h"
#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "widgets/form/DataEnvironment.h"

namespace {

const QString kDate = QStringLiteral("2024/03/05");
const QString kNumber = QStringLiteral("KD-2024/03/05-0001");
const QString kCode = QStringLiteral("HP-2024-000123");
const QString kName = QStringLiteral("洛文精密机械零件").repeated(5);
constexpr double kAmount = 987654321.5;

// The longest realistic value of a field, judged by its caption and name as a reader would.
QVariant longest(const QString& caption, const QString& field, bool numeric) {
  const QString both = caption + QLatin1Char('|') + field;
  static const QRegularExpression date(QStringLiteral("日期|时间|tim\\d"));
  static const QRegularExpression number(QStringLiteral("单号|编号"));
  static const QRegularExpression code(QStringLiteral("编码|代号|代码"));
  static const QRegularExpression amount(QStringLiteral("金额|价|额|数|量|款|结存|余|合计|工资"));
  if (date.match(both).hasMatch()) return kDate;
  if (number.match(both).hasMatch()) return kNumber;
  if (code.match(both).hasMatch()) return kCode;
  if (numeric || amount.match(both).hasMatch()) return kAmount;
  return kName;
}

QString printed(const QVariant& value, const QString& format) {
  if (value.typeId() != QMetaType::Double) return value.toString();
  return format.isEmpty() ? value.toString() : fmt::format(value.toDouble(), format);
}

double rightmostRule(QTextDocument& doc) {
  double right = 0;
  for (QTextFrame* f : doc.rootFrame()->childFrames())
    right = std::max(right, doc.documentLayout()->frameBoundingRect(f).right());
  return right;
}

}  // namespace

class PrintFitTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    registerAllForms();
    dataenv::prepareEngine();
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  }

  void nothingIsCutOff_data() {
    QTest::addColumn<QString>("name");
    const QStringList names = dataenv::layoutNames();
    QVERIFY(names.size() > 20);
    for (const QString& n : names) QTest::newRow(qPrintable(n)) << n;
  }
  void nothingIsCutOff() {
    QFETCH(QString, name);
    const report::Layout l = dataenv::layout(name);
    report::Section s;
    QVariantList row;
    QStringList whole, full;   // printed on one line; printed in full
    auto add = [&](const QString& caption, const QString& field, const QString& format) {
      if (field.isEmpty() || s.lines.indexOf(field) >= 0) return;
      const QVariant v = longest(caption, field, !format.isEmpty());
      s.lines.fields << field;
      row << v;
      (v.toString() == kName ? full : whole) << printed(v, format);
    };
    for (const report::Column& c : l.columns) add(c.caption, c.field, c.format);
    for (const report::Field& f : l.card) add(f.caption, f.field, {});
    for (const QString& g : l.groupBy) add(g, g, {});
    for (int i = 0; i < 3; ++i) s.lines.rows << row;
    const auto doc = report::render(l, {s});
    const QString text = doc->toRawText();
    QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text.left(400)));
    QString joined = text;
    joined.remove(QChar::LineSeparator);
    // A card's cells are fixed shares of the paper: there a long code may go onto a second line.
    for (const QString& v : std::as_const(whole)) QVERIFY2((l.card.isEmpty() ? text : joined).contains(v), qPrintable(v));
    for (const QString& v : std::as_const(full)) QVERIFY2(joined.contains(v), qPrintable(v));
    QVERIFY(rightmostRule(*doc) <= doc->pageSize().width());
  }

  // A whole number prints without a point in every layout, whatever its column's pattern.
  void wholeNumbersPrintWithoutAPoint_data() { nothingIsCutOff_data(); }
  void wholeNumbersPrintWithoutAPoint() {
    QFETCH(QString, name);
    const report::Layout l = dataenv::layout(name);
    report::Section s;
    QVariantList row;
    for (const report::Column& c : l.columns)
      if (!c.field.isEmpty() && s.lines.indexOf(c.field) < 0) {
        s.lines.fields << c.field;
        row << (c.format.isEmpty() ? QVariant(QStringLiteral("甲")) : QVariant(30.0));
      }
    s.lines.rows << row << row;
    const QString text = report::render(l, {s})->toRawText();
    static const QRegularExpression dangling(QStringLiteral("\\d\\.(?!\\d)"));
    QVERIFY2(!dangling.match(text).hasMatch(), qPrintable(text.mid(dangling.match(text).capturedStart() - 20, 40)));
  }
};

QTEST_MAIN(PrintFitTest)
#include "PrintFitTest.moc"
