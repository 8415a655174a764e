// The purchase reports per supplier: the summary with its drill-down to one supplier's lines, and
// the detail of every line grouped by supplier opened from the menu.
#include "reports/GoodsLines.h"
#include "widgets/report/ReportKinds.h"

namespace {

// One conversion shared by the three builds below, so the summary and both details cut their lines
// by the same pair of dates.
goodslines::Period supplierPeriod(const ReportInput& in) { return goodslines::Period{in.from, in.to}; }

// CS_tempa: 类型, 日期 (fixed) and the shares of 7600 shown, the supplier, ID and the period
// hidden; quantity and amount unsigned in red on screen, printed with their signs.
QList<ReportColumn> detailColumns() {
  using reportcolumns::of;
  // Headings and the name and width pairs match one to one in this order, so a new column needs
  // its place in both lists. The shown widths add up to 7400 against the base of 7600 set in
  // detailFrame; a width of 0 keeps the field in the row without showing it.
  QList<ReportColumn> c = reportcolumns::headed(QStringLiteral("<类型|<供应商|<日期|<单号|<品名规格|<单位|>单价|>数量|>金额|<ID|<tim1"),
                                                {{"类型", 700}, {"供应商", 0}, {"日期", 1000}, {"单号", 1400}, {"品名规格", 1400},
                                                 {"单位", 650}, {"单价", 700}, {"数量", 700}, {"金额", 850}, {"ID", 0}, {"tim1", 0}});
  of(c, "日期").fixedWidth = true;
  reportcolumns::each(c, {"数量", "金额"}, [](ReportColumn& col) { col.signedAmount = true; });
  of(c, "金额").numberText = true;
  // Price and amount share one pattern with two fixed decimals, so 12.5 reads 12.50.
  of(c, "单价").pattern = of(c, "金额").pattern = QStringLiteral("0.00");
  // Read as a usual number pattern this keeps one to four decimals: 3 gives 3.0 and 2.125 stays
  // 2.125.
  of(c, "数量").pattern = QStringLiteral("##0.0###");
  // Paper has its own widths, 8955 in total. The three columns hidden on screen are left out of
  // this list.
  reportcolumns::printed(c,
                         {{"类型", 945}, {"单号", 1770}, {"日期", 930}, {"品名规格", 1680}, {"单位", 720}, {"单价", 945},
                          {"数量", 840}, {"金额", 1125}},
                         reportcolumns::PaperHeadings::Fields);
  of(c, "单位").printAlign = int(report::Align::Center);
  return c;
}

// Both detail reports take this frame and differ in it only by form name and, for the drill-down,
// position. They therefore name the same work table and the same print layout, and a change here
// reaches both.
reportkinds::Frame detailFrame(const QString& form) {
  reportkinds::Frame f{.form = form, .caption = QStringLiteral("供应商供货明细报表"), .title = QStringLiteral("供应商供货明细表"),
                       .workTable = QStringLiteral("CS_tempa"), .progress = QStringLiteral("正在汇总:供应商销售明细数据,请稍后..."),
                       .label = QStringLiteral("供应商供货明细"), .layout = QStringLiteral("CSminxir"),
                       .layoutCaption = QStringLiteral("采购明细报表"), .layoutTitle = QStringLiteral("采购明细表"), .widthBase = 7600};
  return f;
}

}  // namespace

LORVAN_REPORT(Gysghhzb) {
  reportkinds::Frame f{.form = QStringLiteral("Gysghhzb"), .caption = QStringLiteral("供应商供货汇总报表"),
                       .title = QStringLiteral("供应商供货汇总表"), .workTable = QStringLiteral("Agyshz"),
                       .label = QStringLiteral("供应商销售汇总"), .layout = QStringLiteral("AgyshzR"),
                       .layoutCaption = QStringLiteral("供应商供货汇总报表"), .layoutTitle = QStringLiteral("供应商供货汇总表"), .widthBase = 6500};
  ReportSpec s = reportkinds::frame(f);
  // Prepended so that the supplier list stands before the filters the frame already holds. Its
  // name is also the key under which the build below reads the choice, so the two strings must
  // stay equal.
  s.filters.prepend(ReportFilter{.kind = ReportFilter::Kind::List, .name = QStringLiteral("供应商"),
                                 .control = QStringLiteral("Combo1"), .label = QStringLiteral("供应商"),
                                 .labelName = QStringLiteral("Label5(1)"),
                                 .listSql = QStringLiteral("select 供应商 from gonyin order by ID")});
  s.columns = reportcolumns::headed(QStringLiteral("^ID|^　　供应商|>　　金额"), {{"ID", -1}, {"供应商", 2000}, {"金额", 1600}, {"tim1", 0}});
  reportcolumns::printed(s.columns, {{"供应商", 1815}, {"金额", 1740}}, reportcolumns::PaperHeadings::Fields);
  ReportColumn& amount = reportcolumns::of(s.columns, "金额");
  amount.pattern = QStringLiteral("#,##0.00");
  amount.numberText = true;
  // Names the detail form and the column whose value it is opened for; Gysghmxb names this form in
  // its own drillDown call, so renaming either form means changing both calls.
  reportkinds::summary(s, QStringLiteral("Gysghmxb"), QStringLiteral("供应商"));
  s.build = [](const ReportInput& in) {
    goodslines::Filter filter;
    // With no supplier chosen the filter keeps its default instead of receiving an empty name.
    if (!in.text(QStringLiteral("供应商")).isEmpty()) filter.supplier = in.text(QStringLiteral("供应商"));
    goodslines::buildSupplierSummary(in.business, in.work, supplierPeriod(in), filter);
  };
  return s;
}

LORVAN_REPORT(Gysghmxb) {
  reportkinds::Frame f = detailFrame(QStringLiteral("Gysghmxb"));
  f.left = 2450;
  f.top = 1200;
  ReportSpec s = reportkinds::frame(f);
  s.columns = detailColumns();
  // The third and fourth arguments are names from detailColumns and must be kept in step with it.
  reportkinds::drillDown(s, QStringLiteral("Gysghhzb"), QStringLiteral("供应商"), QStringLiteral("日期"), QStringLiteral("单号"));
  // The supplier is read under the same name that the summary passes to reportkinds::summary. Only
  // the working connection is handed over here, whereas the summary and the grouped detail also
  // pass the business one.
  s.build = [](const ReportInput& in) {
    goodslines::buildKeyDetail(in.work, goodslines::suppliers(), in.text(QStringLiteral("供应商")), supplierPeriod(in));
  };
  return s;
}

LORVAN_REPORT(Gysminxib) {
  ReportSpec s = reportkinds::frame(detailFrame(QStringLiteral("Gysminxib")));
  s.columns = detailColumns();
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 3);   // 打印, 导出Excel, 单据
  // Takes no supplier from the input: the last argument is left empty and only the period is
  // passed as a limit.
  s.build = [](const ReportInput& in) {
    goodslines::buildGroupedDetail(in.business, in.work, goodslines::suppliers(), supplierPeriod(in), {});
  };
  return s;
}
