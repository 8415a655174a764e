// The production reports: the completion summary and its twin the plan summary, the completion
// detail under department lines and the plan detail under date lines, on the report frame.
#include "reports/ProductionLines.h"
#include "widgets/report/ReportKinds.h"

namespace {

using Does = ReportButton::Does;

// Both ends are passed on unchecked. The completion builds and the plan detail can print them
// through Period::text(), as in "2024/01/01  到  2024/01/31", while the plan summary joins them
// with " 至 ".
productionlines::Period productionPeriod(const ReportInput& in) { return {in.from, in.to}; }
// The two lookups go by filter name, so they must spell "编号" and "品名" exactly as addFilters does.
// A build that calls this belongs to a report that has called addFilters. The texts go on
// untrimmed, because blanks count in the match.
productionlines::Filters filters(const ReportInput& in) { return {in.text(QStringLiteral("编号")), in.text(QStringLiteral("品名"))}; }

// Text1 "编号" and Text2 "品名": texts the product's code and name must contain.
void addFilters(ReportSpec& s) {
  // The name is what filters() asks for, while control and labelName name the widgets. Renaming a
  // filter here therefore means renaming it there too.
  s.filters << ReportFilter{.kind = ReportFilter::Kind::Text, .name = QStringLiteral("编号"),
                            .control = QStringLiteral("Text1"), .label = QStringLiteral("编号"),
                            .labelName = QStringLiteral("Label16")}
            << ReportFilter{.kind = ReportFilter::Kind::Text, .name = QStringLiteral("品名"),
                            .control = QStringLiteral("Text2"), .label = QStringLiteral("品名"),
                            .labelName = QStringLiteral("Label17")};
  // Only the reports that take these two filters get this caption; Scjhhz keeps whatever its frame
  // gives.
  s.queryCaption = QStringLiteral("刷新");
}

using reportcolumns::of;
using reportcolumns::PaperHeadings;

// The production frame: its print is titled as its window.
ReportSpec framed(reportkinds::Frame f) {
  // Overwrites a layoutTitle the caller may have set, so a report whose paper title differs from
  // its window title has to call reportkinds::frame itself. It is set before that call because the
  // spec is made from f. Cpwghzbb, for example, prints under "产品完工汇总表", not under its caption
  // "产品完工汇总报表".
  f.layoutTitle = f.title;
  return reportkinds::frame(f);
}

}  // namespace

// The work table named in the frame must be the one its build refills, here scwghz by
// buildCompletionSummary. The same pairing holds for the other three reports: scjh_hz, scwg_temp
// and scjhmx.
LORVAN_REPORT(Cpwghzbb) {
  ReportSpec s = framed({.form = QStringLiteral("Cpwghzbb"), .caption = QStringLiteral("产品完工汇总报表"), .title = QStringLiteral("产品完工汇总表"),
                         .workTable = QStringLiteral("scwghz"), .progress = QStringLiteral("正在汇总：产品完工数据,请稍后..."),
                         .label = QStringLiteral("产品完工汇总"), .layout = QStringLiteral("CpwghzR"),
                         .layoutCaption = QStringLiteral("产品完工汇总报表"), .widthBase = 8000});
  // Has to stay paired with filters(in) in the build below, which reads both texts back by name.
  addFilters(s);
  // A grid without captions of its own: the columns are headed by their fields.
  s.columns = reportcolumns::named({{"产品编码", 1000}, {"产品名称", 2200}, {"单位", 800}, {"生产数量", 1000}, {"ID", 0}, {"tim1", 0}});
  of(s.columns, "生产数量").numberText = true;
  // Only four of the six columns are given a paper width. ID and tim1 have width 0 in the grid and
  // are left out here.
  reportcolumns::printed(s.columns, {{"产品编码", 1815}, {"产品名称", 4470}, {"单位", 975}, {"生产数量", 1440}}, PaperHeadings::Fields);
  of(s.columns, "单位").printAlign = int(report::Align::Center);
  of(s.columns, "生产数量").printAlign = int(report::Align::Right);
  // The rows are already one per product code, name and unit, so the paper needs no groups.
  // Clearing has to follow framed(), which returns the spec being changed.
  s.print.groupBy.clear();
  s.print.groupHeader.clear();
  // 明细表 and the grid's double-click do nothing; the export is Command5.
  s.buttons = {{QStringLiteral("Command1"), QStringLiteral("打印"), Does::Print},
               {QStringLiteral("Command2"), QStringLiteral("明细表"), Does::Nothing},
               {QStringLiteral("Label15"), QStringLiteral("产品完工汇总"), Does::Label},
               {QStringLiteral("Label3"), QStringLiteral("类型：产品进仓"), Does::Label},
               {QStringLiteral("Command5"), QStringLiteral("导出Excel"), Does::Export},
               {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close}};
  // Captures nothing: connections, period and filter texts all come from the input of the run, so
  // the same function serves every refresh.
  s.build = [](const ReportInput& in) {
    productionlines::buildCompletionSummary(in.business, in.work, productionPeriod(in), filters(in));
  };
  return s;
}

// The one report here without the code and name filters: buildPlanSummary has no parameter for
// them, so neither addFilters nor filters(in) is called.
LORVAN_REPORT(Scjhhz) {
  ReportSpec s = framed({.form = QStringLiteral("Scjhhz"), .caption = QStringLiteral("生产计划汇总"), .title = QStringLiteral("生产计划汇总表"),
                         .workTable = QStringLiteral("scjh_hz"), .progress = QStringLiteral("正在汇总:生产计划汇总数据,请稍后..."),
                         .label = QStringLiteral("生产计划汇总"), .layout = QStringLiteral("JhhzR"),
                         .layoutCaption = QStringLiteral("生产计划汇总报表"), .left = 1350, .top = 1550, .widthBase = 8100});
  s.widthTwips = 10000;
  s.heightTwips = 6000;
  s.columns = reportcolumns::headed(QStringLiteral("<　产品编码|<　　产品名称|^　　单位|>计划总数量|>　　　　参考总金额|ID|tim1"),
                                    {{"产品编码", 1150}, {"产品名称", 2600}, {"单位", 1000}, {"计划总数量", 1400}, {"参考总金额", 1500},
                                     {"ID", 0}, {"tim1", 0}});
  reportcolumns::each(s.columns, {"计划总数量", "参考总金额"}, [](ReportColumn& c) { c.numberText = true; });
  reportcolumns::printed(s.columns,
                         {{"产品编码", 2190}, {"产品名称", 3105}, {"单位", 900}, {"计划总数量", 1200}, {"参考总金额", 1335}},
                         PaperHeadings::Fields);
  s.build = [](const ReportInput& in) { productionlines::buildPlanSummary(in.business, in.work, productionPeriod(in)); };
  return s;
}

// Product lines share the table with separators and "部门：…" lines, so a row of this grid is not
// necessarily a completion line.
LORVAN_REPORT(Cpwgminxi) {
  ReportSpec s = framed({.form = QStringLiteral("Cpwgminxi"), .caption = QStringLiteral("产品完工明细报表"), .title = QStringLiteral("产品完工明细表"),
                         .workTable = QStringLiteral("scwg_temp"), .progress = QStringLiteral("正在汇总:产品完工明细数据,请稍后..."),
                         .label = QStringLiteral("产品完工明细"), .layout = QStringLiteral("WgmxRR"),
                         .layoutCaption = QStringLiteral("产品完工明细表"), .widthBase = 9500});
  addFilters(s);
  // 单号 stands last, behind the hidden ID and tim1, and is missing from the printed columns below.
  // It must stay in the grid because standaloneDetail is given it by name.
  s.columns = reportcolumns::named({{"产品编码", 1000}, {"产品名称", 1600}, {"日期", 1000}, {"入库仓", 1000}, {"生产批次", 1200},
                                    {"单位", 800}, {"数量", 1000}, {"ID", 0}, {"tim1", 0}, {"单号", 1400}});
  reportcolumns::printed(s.columns,
                         {{"产品编码", 1300}, {"产品名称", 2300}, {"日期", 1100}, {"入库仓", 1100}, {"生产批次", 1200}, {"单位", 700},
                          {"数量", 1100}},
                         PaperHeadings::Fields);
  of(s.columns, "单位").printAlign = int(report::Align::Center);
  of(s.columns, "数量").printAlign = int(report::Align::Right);
  // The last argument is the place of 单据 among the three buttons: 1 puts it before 打印 and 导出Excel,
  // where the sales details pass 2 or 3 to put it second or last.
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 1);   // 单据, 打印, 导出Excel
  s.build = [](const ReportInput& in) {
    productionlines::buildCompletionDetail(in.business, in.work, productionPeriod(in), filters(in));
  };
  return s;
}

// The plan lines share scjhmx with date headings, subtotals, spacers and the total; of these only
// the plan lines are meant to open a document.
LORVAN_REPORT(Scjhminxi) {
  ReportSpec s = framed({.form = QStringLiteral("Scjhminxi"), .caption = QStringLiteral("生产计划明细报表"), .title = QStringLiteral("生产计划明细表"),
                         .workTable = QStringLiteral("scjhmx"), .progress = QStringLiteral("正在汇总:生产计划明细数据,请稍后..."),
                         .label = QStringLiteral("生产计划明细表"), .layout = QStringLiteral("JhmxR"),
                         .layoutCaption = QStringLiteral("生产计划明细报表"), .widthBase = 8100});
  addFilters(s);
  s.columns = reportcolumns::headed(QStringLiteral("<生产批次|<单号|<产品编码|<产品名称|<单位|>参考单价|>计划数量|>参考金额|<ID|<tim1"),
                                    {{"生产批次", 1000}, {"单号", 1400}, {"产品编码", 700}, {"产品名称", 1600}, {"单位", 600},
                                     {"参考单价", 700}, {"计划数量", 700}, {"参考金额", 1000}, {"ID", 0}, {"tim1", 0}});
  // The build writes the amounts already formatted, with separators as in "1,234.50", so the
  // column holds text that stands for a number.
  of(s.columns, "参考金额").numberText = true;
  // 产品编码 is shown in the grid but gets no paper width. It cannot be dropped from the columns
  // above, since the document button is tied to it.
  reportcolumns::printed(s.columns,
                         {{"生产批次", 1335}, {"单号", 1725}, {"产品名称", 2850}, {"单位", 765}, {"参考单价", 990}, {"计划数量", 930},
                          {"参考金额", 1140}},
                         PaperHeadings::Fields);
  of(s.columns, "单位").printAlign = int(report::Align::Center);
  // "单据" on a line with a goods code: the plan's date is its number's "yyyy/mm/dd".
  reportkinds::standaloneDetail(s, QStringLiteral("产品编码"), QStringLiteral("单号"), 1);
  // Must come after standaloneDetail: last() needs a list that is not empty and has to reach the
  // drill of the 单据 button.
  s.drills.last().dateInNumber = 3;
  s.build = [](const ReportInput& in) { productionlines::buildPlanDetail(in.business, in.work, productionPeriod(in), filters(in)); };
  return s;
}
