// Columns made and changed by field: the paper follows the paper list, whatever order the columns
// stand in and whatever they printed before; a field named twice prints its twin; a grid format
// heads and aligns the columns.
#include <QtTest>

#include "widgets/report/ReportColumns.h"

Q_DECLARE_METATYPE(reportcolumns::PaperHeadings)

namespace report_columns_test {

using reportcolumns::PaperHeadings;

// The paper of a column list: "heading=field:twips" in print order.
QStringList paperOf(const QList<ReportColumn>& columns) {
  ReportSpec s;
  s.columns = columns;
  QStringList out;
  for (const report::Column& c : ReportWindow::layoutOf(s).columns) out << QStringLiteral("%1=%2:%3").arg(c.caption, c.field).arg(c.width);
  return out;
}

class ReportColumnsTest : public QObject {
  Q_OBJECT
private slots:
  void paperFollowsTheList_data() {
    QTest::addColumn<PaperHeadings>("headings");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("screen headings") << PaperHeadings::Screen
                                     << QStringList{"单号=单号:1770", "类型=类型:945", "总额=金额:1125", "损溢=金额:700"};
    QTest::newRow("field headings") << PaperHeadings::Fields
                                    << QStringList{"单号=单号:1770", "类型=类型:945", "金额=金额:1125", "损溢=金额:700"};
  }
  void paperFollowsTheList() {
    QFETCH(PaperHeadings, headings);
    QFETCH(QStringList, expected);
    // 金额 twice: shown, and a twin for paper only.
    QList<ReportColumn> columns = reportcolumns::headed(QStringLiteral("<类型|^单号|>　总额"),
                                                        {{"类型", 700}, {"单号", 1400}, {"金额", 850}, {"ID", 0}, {"金额", 0}});
    reportcolumns::of(columns, "ID").print = 500;   // printed before; the paper list leaves it out
    reportcolumns::printed(columns, {{"单号", 1770}, {"类型", 945}, {"金额", 1125}, {"金额", 700, "损溢"}}, headings);
    QCOMPARE(paperOf(columns), expected);
    QList<ReportColumn> moved = columns;
    moved.move(0, 3);
    QCOMPARE(paperOf(moved), expected);

    QCOMPARE(reportcolumns::of(columns, "单号").align, report::Align::Center);
    QCOMPARE(reportcolumns::of(columns, "金额").align, report::Align::Right);
    QCOMPARE(columns.last().heading, QStringLiteral("金额"));   // past the format: its field
    QCOMPARE(columns.last().align, report::Align::Left);
  }
};

QTEST_MAIN(ReportColumnsTest)

}  // namespace report_columns_test

#include "ReportColumnsTest.moc"
