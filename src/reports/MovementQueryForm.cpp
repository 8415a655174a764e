/*
 * Describes a report window as data: MovementQueryForm turns the settings of one report into a
 * ReportSpec with filters, a build step, a detail view, a summary view and buttons. The registered
 * reports at the end fill those settings through staffKind and then change what differs. When the
 * build step runs, it hands the entered filters to build, which refills the work table; the detail
 * then reads that table by ID and the summary groups the same rows, so both views show one and the
 * same selection.
 */
#include "reports/MovementQueryForm.h"

#include "widgets/report/ReportColumns.h"
#include "widgets/report/ReportFilterBand.h"
#include "widgets/report/ReportViews.h"

namespace movement {

namespace {

using report::Align;
using Does = ReportButton::Does;

using reportcolumns::named;
using reportcolumns::of;

// The columns both views share, after the detail's ID or the summary's bm: the parties, goods,
// process, unit, quantity and amount.
QList<ReportColumn> lineColumns(const Kind& k) {
  // Returns a fresh list on each call, so the detail can narrow its own copy below without
  // changing the summary's widths.
  QList<ReportColumn> out = named({{k.source.first, 1000}, {k.source.second, 1000}, {"货品编码", 1500}, {"品名规格", 2500},
                                   {"加工工序", 1000}, {"单位", 1000}, {"数量", 1000}, {"金额", 1000}});
  reportcolumns::each(out, {"数量", "金额"}, [](ReportColumn& c) { c.align = Align::Right; });
  of(out, "单位").printAlign = int(Align::Center);
  of(out, "金额").pattern = QStringLiteral("#,##0.00");
  return out;
}

// The shared columns on paper.
QList<reportcolumns::Paper> linePaper(const Kind& k) {
  // These widths add up to 10695; the detail puts its date and document number in front, another
  // 3000, and so comes to 13695 on paper.
  return {{k.source.first, 1245, k.firstPrintHeading}, {k.source.second, 1440}, {"货品编码", 1635}, {"品名规格", 2340},
          {"加工工序", 1080}, {"单位", 750}, {"数量", 945}, {"金额", 1260}};
}

// The detail passes the spec's own print settings and export title, the summary those of its
// ReportView, so neither view overwrites the other's.
void printAs(ReportPrint& print, QString& exportTitle, const Kind::Paper& paper) {
  print.layout = paper.layout;
  print.caption = paper.caption;
  print.title = paper.title;
  // Both prints say the period of the rows shown under their title.
  print.headerFields = {{QString(), QStringLiteral("period")}};
  exportTitle = paper.exportTitle;
}

ReportFilter filter(ReportFilter::Kind kind, const QString& name, const QString& control, const QString& label,
                    const QString& labelName, const QString& listSql = {}) {
  ReportFilter f{.kind = kind, .name = name, .control = control, .label = label, .labelName = labelName, .listSql = listSql,
                 .blankFirst = false, .resets = true};
  return f;
}

}  // namespace

ReportSpec MovementQueryForm(const Kind& k) {
  ReportSpec s;
  s.form = k.form;
  s.caption = k.caption;
  s.widthTwips = 11000;
  s.heightTwips = 6000;

  // These names are the keys the build step reads the entries back with through in.text, so a name
  // changed here must change there too.
  const QString first = QStringLiteral("first"), second = QStringLiteral("second");
  // The lists offer names without trailing blanks; build trims the stored column the same way, so
  // a picked name still matches a padded one.
  const QString warehouses = QStringLiteral("select rtrim(仓库名) from shop order by 仓库名");
  ReportFilter f1 = filter(ReportFilter::Kind::List, first, QStringLiteral("Combo1"), k.firstLabel, QStringLiteral("Label16"),
                           k.warehouses ? warehouses : QStringLiteral("select rtrim(部门名称) from ygbm order by ID"));
  // For a department and its staff this list starts without a query, because its content depends
  // on the department and comes from the following list added below.
  ReportFilter f2 = filter(ReportFilter::Kind::List, second, QStringLiteral("Combo2"), k.secondLabel, QStringLiteral("Label3"),
                           k.warehouses ? warehouses : QString());
  ReportFilter process = filter(ReportFilter::Kind::List, QStringLiteral("process"), QStringLiteral("Combo3"), QStringLiteral("工序"),
                                QStringLiteral("Label1"), QStringLiteral("select rtrim(工序名称) from gxset order by eef"));
  // Must stay the very word that build tests for, otherwise it would be searched as the name of a
  // process.
  process.items = {QStringLiteral("空白")};
  process.resets = false;
  s.filters = {ReportFilter{}, f1, f2, process,
               filter(ReportFilter::Kind::Text, QStringLiteral("code"), QStringLiteral("Text1"), QStringLiteral("货品编码"), QStringLiteral("Label18")),
               filter(ReportFilter::Kind::Text, QStringLiteral("name"), QStringLiteral("Text2"), QStringLiteral("品名规格"), QStringLiteral("Label17"))};
  s.queryCaption = QStringLiteral("查询");
  s.buildOnLoad = false;
  s.panelClosesOnGrid = true;

  s.workTable = k.source.work;
  // Copied so that the build step, which is kept in the spec and runs after this function has
  // returned, does not hold a reference to k.
  const Source source = k.source;
  s.build = [source](const ReportInput& in) {
    // The period comes from in.from and in.to, not by a name; the order of the values follows the
    // members of Filter.
    const Filter f{in.from, in.to, in.text(QStringLiteral("first")), in.text(QStringLiteral("second")),
                   in.text(QStringLiteral("process")), in.text(QStringLiteral("code")), in.text(QStringLiteral("name"))};
    // false means no line passed and the work table was left untouched, so it is told as a notice;
    // a database error passes through as its own exception.
    if (!build(in.business, in.work, source, f)) throw ReportNotice{QStringLiteral("没有满足条件的记录！"), QStringLiteral("汇总")};
  };
  s.progress = k.progress;
  s.failureTitle = QStringLiteral("汇总");
  // The total row carries the highest ID, one more than the number of lines, so this order puts it
  // last.
  s.rowsFrom = k.source.work + QStringLiteral(" order by ID");

  s.columns = named({{"ID", k.narrowDetail ? 500 : 1000}}) + lineColumns(k) +
              named({{"备注", 1000}, {"Bm", 0}, {"日期", 0}, {"单号", 0}});
  // Together with the ID at 500 this brings the detail's column widths from 12000 down to 10600:
  // 500 less for the ID, 500 for the unit and 200 for each of the two figures.
  if (k.narrowDetail) {
    of(s.columns, "单位").width = 500;
    of(s.columns, "数量").width = of(s.columns, "金额").width = 800;
  }
  // Each line's date and document number: not on screen (the grid keeps its designed columns), first
  // on paper, where a line must be found again.
  reportcolumns::printed(s.columns, QList<reportcolumns::Paper>{{"日期", 1100}, {"单号", 1900}} + linePaper(k));
  printAs(s.print, s.exportTitle, k.detail);

  ReportView summary;
  summary.button = QStringLiteral("Command6");
  summary.grid = QStringLiteral("MSHFlexGrid2");
  // The text depends on the source alone: the filters already took effect when the work table was
  // filled. Its result columns come in the order listed next, with bm first and given no width.
  summary.select = summarySql(k.source);
  summary.columns = named({{"bm", 0}}) + lineColumns(k);
  reportcolumns::printed(summary.columns, linePaper(k));
  printAs(summary.print, summary.exportTitle, k.summary);
  s.parts = {ReportFilterButtons::part({{QStringLiteral("Command5"), QStringLiteral("重填"), Does::Reset}}),
             ReportViews::part(QStringLiteral("Command7"), {summary})};
  // The staff of any department picked, whether still in service or not.
  if (!k.warehouses)
    s.parts << ReportFollowingList::part(QStringLiteral("Combo2"), QStringLiteral("Combo1"),
                                         QStringLiteral("select rtrim(员工名称) from ygzl where rtrim(部门) = rtrim(?) order by ID"));

  // Command6 and Command7 get only their captions here, since switching between the views belongs
  // to the ReportViews part that was given both names.
  s.buttons = {{QStringLiteral("Label15"), k.footer, Does::Label},
               {QStringLiteral("Command1"), QStringLiteral("打印"), Does::Print},
               {QStringLiteral("Command2"), QStringLiteral("导出Excel"), Does::Export},
               {QStringLiteral("Command6"), QStringLiteral("显示汇总"), Does::Nothing},
               {QStringLiteral("Command7"), QStringLiteral("显示明细"), Does::Nothing},
               {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close}};
  s.exportLines = {QString(), QString(), QStringLiteral("{period}")};
  return s;
}

}  // namespace movement

namespace {

// Sets up a report whose parties are a department and a person. The column name in second doubles
// as the label of the second list, and what goes into the progress text: 领料 gives 正在汇总:领料数据,请稍后...
movement::Kind staffKind(const char* form, const char* caption, const char* footer, const char* table, const char* work,
                         const char* first, const char* second, const char* what) {
  movement::Kind k;
  k.form = QString::fromUtf8(form);
  k.caption = QString::fromUtf8(caption);
  k.footer = QString::fromUtf8(footer);
  k.source = {QString::fromUtf8(table), QString::fromUtf8(work), QString::fromUtf8(first), QString::fromUtf8(second)};
  k.firstLabel = QStringLiteral("部门");
  k.secondLabel = QString::fromUtf8(second);
  k.progress = QStringLiteral("正在汇总:%1数据,请稍后...").arg(QString::fromUtf8(what));
  return k;
}

}  // namespace

LORVAN_REPORT(LLhzB) {
  movement::Kind k = staffKind("LLhzB", "领料明细-汇总报表", "领料明细-汇总", "Clinliao", "LL_hz", "领料部门", "领料人", "领料");
  k.detail = {.exportTitle = QStringLiteral("领料明细表"), .layout = QStringLiteral("LLhzRR"), .caption = QStringLiteral("领料明细报表"),
              .title = QStringLiteral("领料明细表")};
  k.summary = {.exportTitle = QStringLiteral("领料汇总报表"), .layout = QStringLiteral("LLmxRR"), .caption = QStringLiteral("领料汇总报表"),
               .title = QStringLiteral("领料汇总表")};
  return movement::MovementQueryForm(k);
}

LORVAN_REPORT(TLhzBB) {
  movement::Kind k = staffKind("TLhzBB", "退料明细-汇总报表", "退料明细-汇总", "Ctuiliao", "TL_hz", "退料部门", "退料人", "退料");
  k.narrowDetail = true;
  k.detail = {.exportTitle = QStringLiteral("退料明细表"), .layout = QStringLiteral("TLmxRR"), .caption = QStringLiteral("退料明细报表"),
              .title = QStringLiteral("退料明细表")};
  k.summary = {.exportTitle = QStringLiteral("退料汇总报表"), .layout = QStringLiteral("TLhzRR"), .caption = QStringLiteral("退料汇总报表"),
               .title = QStringLiteral("退料汇总表")};
  return movement::MovementQueryForm(k);
}

LORVAN_REPORT(CPjchzb) {
  movement::Kind k = staffKind("CPjchzb", "入库明细-汇总报表", "入库明细-汇总", "CPjc", "JC_hz", "部门", "入库人", "入库");
  // The source column is called plainly 部门, so the paper heading says which department is meant.
  k.firstPrintHeading = QStringLiteral("入库部门");
  k.detail = {.exportTitle = QStringLiteral("入库汇明细表"), .layout = QStringLiteral("ZmmxR"), .caption = QStringLiteral("入库明细表"),
              .title = QStringLiteral("入库明细表")};
  k.summary = {.exportTitle = QStringLiteral("入库汇总报表"), .layout = QStringLiteral("ZLKhzR"), .caption = QStringLiteral("入库汇总表"),
               .title = QStringLiteral("入库汇总表")};
  return movement::MovementQueryForm(k);
}

LORVAN_REPORT(DbmxB) {
  movement::Kind k = staffKind("DbmxB", "仓库调拔明细-汇总报表", "仓库调拔明细     -汇总", "Cdiaobo", "DB_hz", "调出仓", "调入仓", "调拔");
  // Replaces the 部门 label set by staffKind, as both parties are warehouses here. The second label
  // already reads 调入仓, taken from the column name; the warehouses flag below fills both lists from
  // shop and leaves out the staff list.
  k.firstLabel = QStringLiteral("调出仓");
  k.warehouses = true;
  k.narrowDetail = true;
  k.detail = {.exportTitle = QStringLiteral("仓库调拔明细表"), .layout = QStringLiteral("CkdbmxRR"), .caption = QStringLiteral("仓库调拔明细报表"),
              .title = QStringLiteral("调拔明细表")};
  k.summary = {.exportTitle = QStringLiteral("仓库调拔汇总表"), .layout = QStringLiteral("dbhzR"), .caption = QStringLiteral("仓库调拔汇总表"),
               .title = QStringLiteral("仓库调拔汇总表")};
  return movement::MovementQueryForm(k);
}
