// Every registered document prints its figures when it is shown again, by 前单 and by its number:
// each price and amount cell of a line with goods holds a value, and "合计:" is followed by the
// total. No document layout leaves a column or its total for a hand to write in.
#include <QRegularExpression>
#include <QtTest>

#include "app/RegisterForms.h"
#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "shell/OpenDocument.h"
#include "support/PrintedTables.h"
#include "widgets/document/DocumentFrame.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"

using namespace harness;

namespace {
const QString kSave = QStringLiteral(" 保存并新增");

bool isFigure(const QString& heading) {
  return heading.contains(QStringLiteral("价")) || heading.contains(QStringLiteral("金额"));
}

// What the last print leaves blank that a shown document holds: figure cells of lines with goods,
// and the total after "合计:".
QStringList blanksOf(const Driver& d) {
  QStringList blanks;
  const QList<QStringList> table = testing::printedLineTable(d.lastReportHtml);
  if (table.size() < 2) return {QStringLiteral("no lines printed")};
  const QStringList headings = table.first();
  for (qsizetype r = 1; r < table.size(); ++r)
    for (qsizetype c = 0; c < headings.size(); ++c)
      if (isFigure(headings[c]) && table[r].value(c).isEmpty())
        blanks << QStringLiteral("line %1 %2").arg(r).arg(headings[c]);
  static const QRegularExpression total(QStringLiteral("合计[:：]\\s*(\\S*)"));
  const QRegularExpressionMatch m = total.match(d.lastReportText);
  if (m.hasMatch() && !m.captured(1).contains(QRegularExpression(QStringLiteral("\\d"))))
    blanks << QStringLiteral("合计: without a value");
  return blanks;
}

// Prints the shown document; empty when it printed every figure, else what it left blank.
QString printFault(Session& s, QWidget* form, const QString& how) {
  if (!form) return how + QStringLiteral(": no window");
  s.driver().reportTitles.clear();
  clickIn(form, QStringLiteral("Label11"));
  if (s.driver().reportTitles.size() != 1) return how + QStringLiteral(": printed nothing");
  const QStringList blanks = blanksOf(s.driver());
  return blanks.isEmpty() ? QString() : how + QStringLiteral(": ") + blanks.join(QStringLiteral(", ")) +
                                           QStringLiteral("\n") + s.driver().lastReportText;
}
}  // namespace

class DocumentFiguresTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  void noDocumentLayoutLeavesFiguresBlank() {
    QStringList documents;
    for (const QString& name : dataenv::layoutNames()) {
      const dataenv::Command* c = dataenv::command(dataenv::commandOf(name));
      if (!c || c->source != dataenv::Source::Work || c->linesSql.isEmpty() || !c->relateHeader.isEmpty()) continue;
      documents << name;
      QVERIFY2(docs::blankFigures(name).isEmpty(), qPrintable(name + ": " + docs::blankFigures(name).join(' ')));
    }
    for (const char* layout : {"DataReport1", "DataReport2", "DdR", "XSddR", "XSkdRP"})
      QVERIFY2(documents.contains(QString::fromLatin1(layout)), qPrintable(documents.join(' ')));
  }

  void shownDocumentsPrintTheirFigures_data() {
    QTest::addColumn<QString>("form");
    for (const Action& a : Registry::instance().actions())
      if (a.name.endsWith(kSave) && docs::typeByForm(a.form)) QTest::newRow(qPrintable(a.form)) << a.form;
  }
  void shownDocumentsPrintTheirFigures() {
    QFETCH(QString, form);
    const Action* save = Registry::instance().find(form + kSave);
    const docs::DocumentType* type = docs::typeByForm(form);
    QVERIFY(save && type);
    Session s;
    if (save->seed) save->seed(s);
    save->prepare(s);
    QVERIFY(s.form);
    clickIn(s.form, QStringLiteral("Label11"));
    if (s.driver().reportTitles.isEmpty()) QSKIP("the window prints nothing");
    save->act(s);
    QSqlQuery saved = s.business().select(QStringLiteral("select 单号, 日期 from SearchDG where 单号 like ? order by ID desc"),
                                          {type->prefix + QStringLiteral("-%")});
    QVERIFY2(saved.next(), "nothing saved");
    const QString number = saved.value(0).toString().trimmed();
    const QDate date = QDate::fromString(saved.value(1).toString().trimmed(), QStringLiteral("yyyy/MM/dd"));

    s.closeForms();
    s.driver().reset();
    s.form = Forms::show(form);
    clickIn(s.form, QStringLiteral("Label9"));
    QCOMPARE(printFault(s, s.form, QStringLiteral("前单")), QString());

    s.closeForms();
    s.driver().reset();
    s.form = OpenDocument(type->prefix, date, number);
    QCOMPARE(printFault(s, s.form, QStringLiteral("by number ") + number), QString());
    s.closeForms();
  }
};

QTEST_MAIN(DocumentFiguresTest)
#include "DocumentFiguresTest.moc"
