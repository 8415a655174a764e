// LORVAN_DB_TEST
// Every registered report opens with its columns and builds; and a new report costs a ReportSpec
// and a build: the customers' sales of a period, written below, opens, builds, drills down to a
// customer's receivables detail for the same period, prints its rows with a total and exports
// numbers as numbers. A build that fails leaves the work table and the grid as they were.
#include <QtTest>

#include <QDateEdit>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "reports/PeriodLines.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"

namespace {

ReportSpec customerSales() {
  using report::Align;
  using Does = ReportButton::Does;
  ReportSpec s;
  s.form = QStringLiteral("KehuXsHz");
  s.caption = s.title = s.print.caption = s.print.title = QStringLiteral("客户销售汇总");
  s.filters = {ReportFilter{}};   // the period
  s.workTable = QStringLiteral("SalesTotalsT");
  s.build = [](const ReportInput& in) {
    periodlines::copySalesTotals(in.business, in.work, QStringLiteral("SalesTotalsT"), {in.from, in.to}, QStringLiteral("往来单位"));
  };
  s.rowsFrom = QStringLiteral("SalesTotalsT order by 分组");
  s.columns = {{QStringLiteral("分组"), QStringLiteral("客户"), 2000, Align::Left, {}, 2000},
               {QStringLiteral("数量"), QStringLiteral("数量"), 1200, Align::Right, QStringLiteral("##0.####"), 1200, {}, 0, true, true},
               {QStringLiteral("金额"), QStringLiteral("金额"), 1200, Align::Right, QStringLiteral("##0.00"), 1200, {}, 0, true, true},
               {QStringLiteral("笔数"), QStringLiteral("笔数"), 800, Align::Right, {}, 800}};
  ReportDrill toDetail;
  toDetail.kind = ReportDrill::Kind::Report;
  toDetail.report = QStringLiteral("YSminxi");
  toDetail.keys = {QStringLiteral("客户=分组")};
  s.drills = {toDetail};
  s.buttons = {{QStringLiteral("Command1"), QStringLiteral("明细帐"), Does::Drill},
               {QStringLiteral("Command2"), QStringLiteral("打印"), Does::Print},
               {QStringLiteral("Command5"), QStringLiteral("导出Excel"), Does::Export},
               {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close}};
  s.print.layout = QStringLiteral("KehuXsHzR");
  s.print.totalCaption = QStringLiteral("合计");
  s.exportLines = {QString(), QString(), QStringLiteral("{period}")};
  return s;
}

// A column's field as the statement reads it: "a", or "coalesce(a, 0) + b as c".
bool plainField(const QString& field) {
  static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
  return plain.match(field.trimmed()).hasMatch();
}
// The columns a field reads: its identifiers, without functions, keywords, texts and its alias.
QStringList readsOf(QString field) {
  static const QRegularExpression alias(QStringLiteral("\\s+as\\s+\\S+\\s*$"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
  static const QRegularExpression word(QStringLiteral("[\\p{L}_][\\p{L}\\p{N}_]*(?!\\s*\\()"));
  static const QStringList keywords{"and", "or", "not", "null", "is", "case", "when", "then", "else", "end", "cast", "as", "real",
                                    "integer", "text", "numeric", "like", "in", "between"};
  field.remove(alias).remove(quoted);
  QStringList out;
  for (auto m = word.globalMatch(field); m.hasNext();) {
    const QString w = m.next().captured();
    if (!keywords.contains(w, Qt::CaseInsensitive) && !out.contains(w)) out << w;
  }
  return out;
}
QString columnLetter(int c) { return c < 26 ? QString(QChar('A' + c)) : QString(QChar('A' + c / 26 - 1)) + QChar('A' + c % 26); }

}  // namespace

class ReportWindowTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  void line(const char* table, const char* number, const char* date, const char* customer, double quantity, double amount) {
    dbs->business.execute(QStringLiteral("insert into %1 (单号, 日期, 客户, 货品编码, 品名规格, 单位, 数量, 单价, 金额) "
                                         "values (?, ?, ?, 'G1', '螺丝', '个', ?, 2, ?)").arg(QString::fromLatin1(table)),
                          {QString::fromUtf8(number), QString::fromUtf8(date), QString::fromUtf8(customer), quantity, amount});
  }
  QStringList shown(ReportWindow* f) {
    QStringList out;
    QAbstractItemModel* m = f->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
      out << cells.join('|');
    }
    return out;
  }

private slots:
  void init() {
    startForms();
    ReportWindow::add(customerSales);
    Clock::setFixed(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
    exportgrid::setFolder(exports.path());
    line("xskd", "KD-2024/05/02-0001", "2024/05/02", "宏达", 10, 20);
    line("xskd", "KD-2024/05/03-0001", "2024/05/03", "宏达", 5, 10);
    line("XStuihuo", "XT-2024/05/04-0001", "2024/05/04", "宏达", 2, 4);    // a return takes its line back
    line("XKXSb", "XK-2024/05/05-0001", "2024/05/05", "O'Neil", 1, 2.5);
    line("xskd", "KD-2024/04/30-0001", "2024/04/30", "O'Neil", 99, 99);  // before the period
    // The goods sold, so that the goods reports find its base unit.
    dbs->business.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单位) values ('G1', '螺丝', '个')"));
    // The tools category, without which the tool-stock list opens with a warning.
    dbs->business.execute(QStringLiteral("insert into leibie (货品类别, tree) values ('工具类', '1003')"));
  }

  void everyRegisteredReportOpens() {
    const QStringList names = ReportWindow::registered();
    QVERIFY(names.contains("YFzanbo") && names.contains("ChaoqiYS") && names.contains("Scyljhhz"));
    for (const QString& name : names) {
      auto* f = qobject_cast<ReportWindow*>(Forms::show(name));
      QVERIFY2(f, qPrintable(name));
      // A report of handed-over keys shows its rows once it is handed them.
      for (const ReportFilter& filter : f->definition().filters)
        if (filter.kind == ReportFilter::Kind::Key) f->showFor({}, QDate(2024, 5, 1), QDate(2024, 5, 31));
      QVERIFY2(driver->messages.isEmpty(), qPrintable(name + ": " + driver->lastText()));
      QCOMPARE(f->windowTitle(), f->definition().caption);
      QAbstractItemModel* m = f->grid()->model();
      QCOMPARE(m->columnCount(), int(f->definition().columns.size()));
      for (int c = 0; c < m->columnCount(); ++c)
        QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), f->definition().columns.at(c).heading);
      Forms::unload(name);
    }
  }

  // Rows whose every column holds text, as a work table's text columns do: a column that shows a
  // number leaves as a number cell in its pattern, a column of codes as the code's text.
  void everyRegisteredReportExportsFiguresAsNumbers() {
    const QStringList names = ReportWindow::registered();
    for (const QString& name : names) {
      auto* f = qobject_cast<ReportWindow*>(Forms::show(name));
      QVERIFY2(f, qPrintable(name));
      const ReportSpec& def = f->definition();
      db::Connection& c = def.workTable.isEmpty() ? dbs->business : dbs->work;
      QStringList figures, all, computed, codes;
      for (const ReportColumn& col : def.columns)
        for (const QString& read : readsOf(col.field)) {
          if (!all.contains(read)) all << read;
          if (col.showsNumber() && !figures.contains(read)) figures << read;
          // What an expression works out reads numbers: PostgreSQL does no arithmetic on text.
          if (!plainField(col.field) && !computed.contains(read)) computed << read;
          if (plainField(col.field) && !col.showsNumber()) codes << read;
        }
      for (const QString& code : codes) computed.removeAll(code);
      c.execute(QStringLiteral("drop table if exists xprobe"));
      QStringList columns{QStringLiteral("probe integer")}, marks{QStringLiteral("?")};
      for (const QString& read : all)
        columns << read + (computed.contains(read) ? QStringLiteral(" double precision") : QStringLiteral(" text")), marks << QStringLiteral("?");
      c.execute(QStringLiteral("create temp table xprobe (%1)").arg(columns.join(',')));
      const QString insert = QStringLiteral("insert into xprobe values (%1)").arg(marks.join(','));
      for (const QString& figure : {QStringLiteral("-1234.5"), QStringLiteral("12,067.43")}) {
        QVariantList row{c.scalar("select count(*) from xprobe").toInt()};
        for (const QString& read : all)
          row << (computed.contains(read) ? QVariant(QString(figure).remove(QLatin1Char(',')).toDouble())
                                          : QVariant(figures.contains(read) ? figure : QStringLiteral("0001")));
        c.execute(insert, row);
      }
      const QString probe = QStringLiteral("xprobe order by probe");
      QVERIFY2(f->showFrom(probe, {}), qPrintable(name + ": " + driver->lastText()));
      driver->opened.clear();
      f->exportRows();
      QVERIFY2(!driver->opened.isEmpty(), qPrintable(name + ": " + driver->lastText()));
      const auto cells = testing::readCells(driver->opened.last().toLocalFile());
      c.execute(QStringLiteral("drop table xprobe"));

      // The exported columns, in order, and the row of their headings.
      const QHeaderView* header = f->grid()->horizontalHeader();
      QList<int> shown;
      for (int i = 0; i < def.columns.size(); ++i)
        if (!header->isSectionHidden(i) && header->sectionSize(i) > 0) shown << i;
      int headings = 0;
      for (int r = 1; r < 20 && !headings && !shown.isEmpty(); ++r)
        if (cells.value(QStringLiteral("A%1").arg(r)).value == def.columns.at(shown.first()).heading) headings = r;
      QVERIFY2(headings > 0, qPrintable(name));
      for (int x = 0; x < shown.size(); ++x) {
        const ReportColumn& col = def.columns.at(shown.at(x));
        const QString where = name + QLatin1Char(' ') + col.field;
        for (int r = 1; r <= 2; ++r) {
          const testing::Cell cell = cells.value(columnLetter(x) + QString::number(headings + r));
          if (col.showsNumber()) {
            QVERIFY2(cell.number, qPrintable(where + ": [" + cell.value + "] is text"));
            if (!plainField(col.field)) continue;
            QCOMPARE(cell.value.toDouble(), r == 1 ? -1234.5 : 12067.43);
            // In the pattern it shows in on screen: its own, else its heading's.
            const QString shownIn = col.screenPattern.isEmpty() ? fmt::columnPattern(col.heading) : col.screenPattern;
            QVERIFY2(cell.format == (r == 1 ? shownIn : cell.format), qPrintable(where + ": " + cell.format));
          } else if (plainField(col.field)) {
            QVERIFY2(!cell.number && cell.value == "0001", qPrintable(where + ": [" + cell.value + "]"));
          }
        }
      }
      Forms::unload(name);
    }
  }

  // The page footer dates the print "yyyy年M月d日" on every report that prints; a report that
  // prints the time there keeps its stamp.
  void everyRegisteredReportDatesItsFooterInFull() {
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    static const QRegularExpression shortDate(QStringLiteral("2026/03/15\\s*第1页"));
    for (const QString& name : ReportWindow::registered()) {
      auto* f = qobject_cast<ReportWindow*>(Forms::show(name));
      QVERIFY2(f, qPrintable(name));
      for (const ReportFilter& filter : f->definition().filters)
        if (filter.kind == ReportFilter::Kind::Key) f->showFor({}, QDate(2026, 3, 1), QDate(2026, 3, 15));
      if (!f->definition().buildOnLoad) f->Command4_Click();
      for (const ReportButton& b : f->definition().buttons) {
        // A query that found nothing has nothing to print.
        if (b.does != ReportButton::Does::Print || !testing::control(f, b.name)->isEnabled()) continue;
        driver->lastReportText.clear();
        testing::click(f, b.name);
        const QString& paper = driver->lastReportText;
        QVERIFY2(paper.contains("第1页"), qPrintable(name + ": " + driver->lastText()));
        if (f->definition().print.pageFooterTime) continue;
        QVERIFY2(paper.contains("2026年3月15日") && !shortDate.match(paper).hasMatch(), qPrintable(name + ": " + paper.right(120)));
      }
      Forms::unload(name);
    }
  }

  void aReportOfASpecAndABuild() {
    auto* f = testing::report("KehuXsHz");
    Forms::show("KehuXsHz");
    // An amount without a screen pattern of its own shows as amounts do.
    QCOMPARE(shown(f), QStringList({"O'Neil|1|2.50|1", "宏达|13|26.00|3"}));

    // Drill-down: the clicked customer's receivables detail, for the same period.
    f->MSHFlexGrid1_Click(1);
    testing::click(f, "Command1");
    ReportWindow* detail = testing::loadedReport("YSminxi");
    QVERIFY(detail);
    QCOMPARE(detail->key("客户"), "宏达");
    QCOMPARE(detail->from(), QDate(2024, 5, 1));
    QCOMPARE(detail->to(), QDate(2024, 5, 31));

    testing::click(f, "Command2");
    QVERIFY(driver->lastReportText.contains("客户销售汇总"));
    QVERIFY(driver->lastReportText.contains("合计"));
    QVERIFY(driver->lastReportText.contains("28.50"));   // the amounts' total

    testing::click(f, "Command5");
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
    QCOMPARE(cells.value("A5").value, "宏达");
    QCOMPARE(cells.value("C5").value.toDouble(), 26.0);
    QVERIFY(cells.value("C5").number);
  }

  void aFailedBuildKeepsWhatWasShown() {
    auto* f = testing::report("KehuXsHz");
    const QStringList before = shown(f);
    line("xskd", "KD-2024/05/06-0001", "2024/05/06", "新客", 1, 1);
    db::Connection::failMatching(QRegularExpression("^insert into SalesTotalsT"));
    testing::click(f, "Command4");
    QVERIFY(faultShown("汇总失败："));
    QCOMPARE(shown(f), before);
    QCOMPARE(dbs->work.scalar("select count(*) from SalesTotalsT").toInt(), 2);
  }
};

QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
