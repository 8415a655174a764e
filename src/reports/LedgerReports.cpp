/*
 * Turns one LedgerKind into three report specs: columns, filters, build step, buttons and print
 * settings. The detail and the running account start from the same posting spec, which gives them
 * one work table and one set of columns, and then each adds its own filters, build and print
 * grouping. The book leads to the detail by a drill whose keys have to carry the same names as the
 * detail's filters.
 */
#include "reports/LedgerReports.h"

#include "reports/LedgerBuilds.h"
#include "widgets/report/ReportKinds.h"
#include "widgets/report/ReportPagedRows.h"

namespace ledgerreports {

namespace {

using report::Align;
using Does = ReportButton::Does;

// Carries the opening balance from the book to the detail. A column of the book, a key of its
// drill, a filter of the detail and the value the detail's build reads go by this one name, so it
// can only change in one place, here.
const QString kOpening = QStringLiteral("原期初结存");

using reportcolumns::headed;
using reportcolumns::PaperHeadings;

// The balance column is declared, printed and looked up again by this heading.
const QString kBalance = QStringLiteral("期末结存金额");

// The postings of a detail or running account: partner, date, type, number, the three amounts, the
// balance, ID and the period; the detail's print sums the amounts.
QList<ReportColumn> postings(const LedgerKind& k, const QString& format, bool totals, const QString& balancePattern) {
  // Width 0 keeps ID, tim1 and tim2 out of sight, but they must stay in the list's table: the
  // print takes its period heading and its grouping from tim1 and tim2.
  QList<ReportColumn> c = headed(format, {{k.partner, 0}, {"记帐日期", 1000}, {"业务类别", 1600}, {"单号", 1800}, {k.advance, 1000},
                                          {k.increase, 1000}, {k.settled, 1000}, {kBalance, 1200}, {"ID", 0}, {"tim1", 0}, {"tim2", 0}});
  reportcolumns::printed(c,
                         {{"记帐日期", 1100, "记账日期"}, {"业务类别", 1300}, {"单号", 1900}, {k.advance, 1300}, {k.increase, 1300},
                          {k.settled, 1300}, {kBalance, 1300}},
                         PaperHeadings::Fields);
  reportcolumns::each(c, {k.advance, k.increase, k.settled}, [totals](ReportColumn& amount) {
    amount.signedAmount = true;
    amount.pattern = QStringLiteral("0.00");
    amount.total = totals;
  });
  // The balance is set apart from the three amounts because it gets no total: it already
  // accumulates from row to row, so a sum of it would mean nothing.
  ReportColumn& balance = reportcolumns::of(c, kBalance);
  balance.signedAmount = true;
  balance.pattern = balancePattern;
  return c;
}

// Both ends of the period go on the same heading line, the second with its own lead-in text; the
// caller chooses the line so that other fields can stand above.
QList<report::Field> periodFields(int line) {
  return {report::Field{QString(), QStringLiteral("tim1"), line}, report::Field{QStringLiteral("至 "), QStringLiteral("tim2"), line}};
}

ReportFilter period() { return ReportFilter{}; }
// The name is also what the build looks the value up by, and what an opening report's drill key
// has to match.
ReportFilter key(const QString& name) { return ReportFilter{.kind = ReportFilter::Kind::Key, .name = name}; }

// Only the two fields that identify a row's document are named; the kind of drill stays at its
// default.
ReportDrill document() {
  ReportDrill d;
  d.dateField = QStringLiteral("记帐日期");
  d.numberField = QStringLiteral("单号");
  return d;
}

}  // namespace

ReportSpec book(const LedgerKind& k) {
  ReportSpec s;
  s.form = k.bookForm;
  s.caption = k.bookCaption;
  s.title = k.bookTitle;
  s.titleName = QStringLiteral("Label2");
  s.shadowName = QStringLiteral("Label1");
  s.filters = {period()};
  s.panelClickOpens = false;
  s.panelClosesOnWindow = true;
  s.workTable = k.bookTable;
  // The lambda keeps a reference to the kind after this function has returned, so the kind must
  // outlive the spec. The same holds for the builds of the other two reports.
  s.build = [&k](const ReportInput& in) { ledger::buildBook(in.business, in.work, k, in.from, in.to); };
  s.rowsFrom = k.bookTable + QStringLiteral(" order by ID");
  // The work table's own numbering is not for the reader: only the five figures are shown.
  s.columns = headed(k.bookFormat, {{k.partner, 1800}, {"期初结存", 1600}, {k.bookIncrease, 1600}, {k.bookSettled, 1600},
                                    {k.bookClosing, 1600}, {"ID", 0}, {kOpening, 1}});
  reportcolumns::printed(s.columns,
                         {{k.partner, 1800}, {"期初结存", 1300}, {k.bookIncrease, 1300}, {k.bookSettled, 1300}, {k.bookClosing, 1300}},
                         PaperHeadings::Fields);
  reportcolumns::each(s.columns, {"期初结存", k.bookIncrease, k.bookSettled, k.bookClosing}, [](ReportColumn& figure) {
    figure.signedAmount = true;
    figure.pattern = QStringLiteral("0.00");
  });
  // The row's partner and its kOpening figure become the detail's two keys, in place of a choice
  // made by the user. That is why the book has kOpening as a column, one unit wide, beside the
  // visible 期初结存.
  ReportDrill toDetail;
  toDetail.kind = ReportDrill::Kind::Report;
  toDetail.report = k.detailForm;
  toDetail.keys = {k.partner, kOpening};
  toDetail.rowGuard = kOpening;   // the total row has no detail of its own
  // The setting is the reverse of the flag: with bookDetailOfCurrentRow set, the drill takes the
  // current row and not the clicked one.
  toDetail.clickedRow = !k.bookDetailOfCurrentRow;
  toDetail.frontIfOpen = true;    // an open detail keeps its partner and period
  s.drills = {toDetail};
  s.buttons = {{QStringLiteral("Command1"), QStringLiteral("明细帐"), Does::Drill},
               {QStringLiteral("Command2"), QStringLiteral("打印"), Does::Print},
               {QStringLiteral("Command5"), QStringLiteral("导出Excel"), Does::Export}};
  // A kind without a footer text gets no label at all. The close button is appended afterwards so
  // that it stays last in both cases.
  if (!k.bookFooter.isEmpty()) s.buttons << ReportButton{QStringLiteral("Label3"), k.bookFooter, Does::Label};
  s.buttons << ReportButton{QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close};
  s.print.layout = k.bookLayout;
  s.print.caption = s.print.title = k.bookTitle;
  return s;
}

namespace {

// What a detail and a running account share: postings in the detail's work table, the document of
// a row, print and export. The detail's footer stands before its document button, and its print sums
// the amounts and shows the balance with thousands.
ReportSpec postingReport(const LedgerKind& k, const QString& form, const QString& caption, const QString& format,
                         const QString& footer, bool detail) {
  ReportSpec s;
  s.form = form;
  s.caption = s.title = s.print.title = caption;
  s.titleName = QStringLiteral("Label2");
  s.shadowName = QStringLiteral("Label1");
  // Both posting reports fill this one table, so building either replaces the rows the other left
  // there.
  s.workTable = k.detailTable;
  s.rowsFrom = k.detailTable + QStringLiteral(" order by ID");
  s.parts = {ReportPagedRows::part()};   // a year of postings shows its first screen at once
  s.columns = postings(k, format, detail, detail ? QStringLiteral("#,##0.00") : QStringLiteral("0.00"));
  s.drills = {document()};
  const ReportButton label{QStringLiteral("Label15"), footer, Does::Label};
  const ReportButton documentButton{QStringLiteral("Command5"), QStringLiteral("单据"), Does::Drill};
  s.buttons = {{QStringLiteral("Command1"), QStringLiteral("打印"), Does::Print},
               {QStringLiteral("Command2"), QStringLiteral("导出Excel"), Does::Export},
               detail ? label : documentButton,
               detail ? documentButton : label,
               {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close}};
  // Three lines, the period on the third. The detail later writes its partner line over the first
  // by index, so the list must not start out empty.
  s.exportLines = {QString(), QString(), QStringLiteral("{period}")};
  return s;
}

}  // namespace

ReportSpec detail(const LedgerKind& k) {
  ReportSpec s = postingReport(k, k.detailForm, k.detailCaption, k.detailFormat, k.detailFooter, true);
  // Label2 shows the partner line in this window, so the title moves to Label3.
  s.titleName = QStringLiteral("Label3");
  s.infoName = QStringLiteral("Label2");
  // The field name serves as caption and as placeholder: for a partner field X the text is X:{X}.
  s.infoLine = k.partner + QStringLiteral(":{") + k.partner + QLatin1Char('}');
  s.filters = {period(), key(k.partner), key(kOpening)};
  s.panelClosesOnGrid = s.panelClosesOnWindow = true;
  s.build = [&k](const ReportInput& in) {
    ledger::buildDetail(in.business, in.work, k, in.text(k.partner), in.values.value(kOpening).toDouble(), in.from, in.to);
  };
  s.progress = k.detailProgress;
  reportcolumns::of(s.columns, "记帐日期").fixedWidth = true;
  s.widthBase = 8000;
  s.print.layout = k.detailLayout;
  s.print.caption = k.detailReportCaption;
  s.print.groupBy = {k.partner, QStringLiteral("tim1"), QStringLiteral("tim2")};
  s.print.groupHeader = {report::Field{k.partner + QStringLiteral(":"), k.partner, 0}};
  s.print.groupHeader << periodFields(1);
  s.print.groupTotalCaption = QStringLiteral("合计:");
  s.exportLines[0] = QStringLiteral("{info}");
  return s;
}

ReportSpec runningAccount(const LedgerKind& k) {
  ReportSpec s = postingReport(k, k.runningForm, k.runningCaption, k.runningFormat, k.runningFooter, false);
  // The choices come from the partner master in ID order. Left empty, the filter takes in every
  // partner.
  ReportFilter partner{.kind = ReportFilter::Kind::List, .name = k.partner, .control = QStringLiteral("Combo1"),
                       .label = k.partner, .labelName = QStringLiteral("Label5(1)"),
                       .listSql = QStringLiteral("select %1 from %2 order by ID").arg(k.partner, k.partnerTable)};
  s.filters = {partner, period()};
  s.panelClosesOnGrid = true;
  // This makes the whole account in one go. The paging part set below makes the same account page
  // by page and replaces the plain part from postingReport, so both calls must be given the same
  // partner and period.
  s.build = [&k](const ReportInput& in) {
    ledger::buildRunningAccount(in.business, in.work, k, in.text(k.partner), in.from, in.to);
  };
  // The window shows the first screen as soon as it is written, the rest as the grid scrolls on.
  s.parts = {ReportPagedRows::part([&k](const ReportInput& in) {
    return ledger::runningAccountFeed(in.business, in.work, k, in.text(k.partner), in.from, in.to);
  })};
  s.widthBase = 9100;
  s.print.layout = k.runningLayout;
  s.print.caption = k.runningReportCaption;
  // Partners already have heading rows of their own among the data, so the print groups by period
  // alone and its heading needs only one line.
  s.print.groupBy = {QStringLiteral("tim1"), QStringLiteral("tim2")};
  s.print.groupHeader = periodFields(0);
  return s;
}

}  // namespace ledgerreports
