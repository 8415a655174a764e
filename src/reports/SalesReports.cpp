// The sales reports per customer and per salesperson: two summaries, their drill-downs, and the two
// details opened from the menu.
#include <QComboBox>
#include <QScopeGuard>

#include "reports/SalesLines.h"
#include "widgets/form/FormUtils.h"
#include "widgets/report/ReportKinds.h"

namespace {

using saleslines::Period;

// Shared by all four details through detailFrame, so a change of this layout name reaches the two
// drill-downs and the two menu reports alike.
const QString kDetailLayout = QStringLiteral("XSmxr");

// In the summaries and the menu details the period selects the lines. In a drill-down it only
// supplies the tim1 text, because buildKeyDetail takes its lines from xs_temp without looking at
// their dates.
Period period(const ReportInput& in) { return Period{in.from, in.to}; }

using reportcolumns::of;

// A summary of Akhhz or Ackhz: ID, the key, the amount, the period (hidden).
ReportSpec summaryReport(const reportkinds::Frame& f, const QString& format, const QString& keyField,
                         const QString& keyCaption, const QString& drillDown) {
  // The format given by both callers has three captions for four fields: ID, the key and the
  // amount are headed by position, and tim1 comes last without one.
  ReportSpec s = reportkinds::frame(f);
  // The ID as wide as its heading.
  s.columns = reportcolumns::headed(format, {{"ID", -1}, {keyField, 2000}, {"金额", 1600}, {"tim1", 0}});
  // The paper heading may differ from the field: CKxshzbb keeps the salesperson in 仓库 and passes
  // "业务员" as keyCaption, so the print names what the column really holds.
  reportcolumns::printed(s.columns, {{keyField, 3000, keyCaption}, {"金额", 2000, "销售金额"}});
  of(s.columns, "金额").numberText = true;
  // drillDown names the form of the detail and must match its LORVAN_REPORT name letter for
  // letter, as "Ckxsmxbb" does. That detail reads the xs_temp rows this summary's build left
  // behind and gathers nothing itself.
  reportkinds::summary(s, drillDown, keyField);
  return s;
}

// The printable detail of xs_tempa: 日期 and the proportional columns shown, the key columns, ID
// and the period hidden; quantity and amount unsigned in red on screen.
QList<ReportColumn> detailColumns(const QString& format) {
  // Twelve captions meet twelve fields by position. 客户 and 仓库 can stay hidden because a group's
  // heading row already shows the key behind its prefix, as in "客户:" followed by the name.
  QList<ReportColumn> c = reportcolumns::headed(format, {{"客户", 0}, {"日期", 1000}, {"仓库", 0}, {"单号", 1400}, {"类型", 700},
                                                         {"品名规格", 1500}, {"单位", 500}, {"单价", 800}, {"数量", 500},
                                                         {"金额", 1000}, {"ID", 0}, {"tim1", 0}});
  of(c, "日期").fixedWidth = true;
  reportcolumns::each(c, {"数量", "金额"}, [](ReportColumn& col) { col.signedAmount = true; });
  // Up to four decimals without padding, so a quantity of 1.25 is not stretched to 1.2500.
  of(c, "数量").pattern = QStringLiteral("##0.####");
  of(c, "单价").numberText = true;   // text in xs_tempa
  // The key columns, ID and tim1 get no paper width; the other eight are headed by their field
  // names.
  reportcolumns::printed(c,
                         {{"类型", 900}, {"单号", 1500}, {"日期", 1100}, {"品名规格", 2200}, {"单位", 600}, {"单价", 1000},
                          {"数量", 900}, {"金额", 1300}},
                         reportcolumns::PaperHeadings::Fields);
  return c;
}

// The four details differ in form, caption, window title, label and progress text. Table, layout
// and paper title are the same, so the customer and the salesperson details all print as "销售明细表".
reportkinds::Frame detailFrame(const QString& form, const QString& caption, const QString& title, const QString& label,
                               const QString& progress) {
  reportkinds::Frame f{.form = form, .caption = caption, .title = title, .workTable = QStringLiteral("xs_tempa"),
                       .progress = progress, .label = label, .layout = kDetailLayout, .layoutCaption = QStringLiteral("销售明细报表"),
                       .layoutTitle = QStringLiteral("销售明细表"), .widthBase = 7600};
  return f;
}

// The drill-down detail of one summary row: the lines of `key` whose `keyField` is that row's.
ReportSpec keyDetail(const reportkinds::Frame& frame, const QString& format, const QString& summaryForm,
                     const QString& keyField, const saleslines::Key& key) {
  // A copy, since the frame comes in as const; the position has to be set before
  // reportkinds::frame turns it into the spec.
  reportkinds::Frame f = frame;
  f.left = 2450;
  f.top = 1200;
  ReportSpec s = reportkinds::frame(f);
  s.columns = detailColumns(format);
  // keyField is used twice under one name: here it ties the detail to the summary's column, and in
  // the build it fetches the chosen row's value. The two must stay equal.
  reportkinds::drillDown(s, summaryForm, keyField, QStringLiteral("日期"), QStringLiteral("单号"));
  // key is captured by reference and the build runs after this function has returned. That holds
  // because customerSummary() and salespersonSummary() return function-local statics; a temporary
  // Key would dangle here. keyField is copied for the same reason.
  s.build = [&key, keyField](const ReportInput& in) {
    saleslines::buildKeyDetail(in.work, key, in.text(keyField), period(in));
  };
  return s;
}

// Makes the control, while saleslines::salesmanFilter turns its text into a condition. The two
// special entries differ: "全部" sets no condition, the blank one selects the lines without a
// salesperson.
ReportFilter salesmanFilter() {
  ReportFilter f{.kind = ReportFilter::Kind::List, .name = QStringLiteral("业务员"), .control = QStringLiteral("Combo1"),
                 .label = QStringLiteral("业务员"), .labelName = QStringLiteral("Label5(1)")};
  f.fill = [](QComboBox& c) {
    // A blank and "全部" after the names, also when they cannot be read.
    const auto after = qScopeGuard([&c] { c.addItems({QString(), QStringLiteral("全部")}); });
    FillSalesmanCombo(&c);
  };
  // Starts the report unfiltered; without a preset an empty text would mean the lines that have no
  // salesperson.
  f.preset = QStringLiteral("全部");
  return f;
}

const QString kCustomerProgress = QStringLiteral("正在汇总:客户销售明细数据,请稍后...");
const QString kSalespersonProgress = QStringLiteral("正在汇总:仓库销售明细数据,请稍后...");
// Also serves the salesperson detail Ckminxibb, whose visible columns are the same; the key
// columns that differ are hidden.
const QString kCustomerDetailFormat = QStringLiteral("<客户|<日期|<仓库|<单号|<类型|<品名规格|<单位|>单价|>数量|>金额|<ID|<tim1");

}  // namespace

LORVAN_REPORT(Khxshzb) {
  reportkinds::Frame f{.form = QStringLiteral("Khxshzb"), .caption = QStringLiteral("客户销售汇总报表"),
                       .title = QStringLiteral("客户销售汇总报表"), .workTable = QStringLiteral("Akhhz"),
                       .label = QStringLiteral("客户销售汇总"), .layout = QStringLiteral("AxshzR"),
                       .layoutCaption = QStringLiteral("客户销售汇总报表"), .layoutTitle = QStringLiteral("客户销售汇总表"), .widthBase = 6500};
  ReportSpec s = summaryReport(f, QStringLiteral("^ID|^　　　　客户|>　　　销售金额"), QStringLiteral("客户"), QStringLiteral("客户"),
                               QStringLiteral("Khxsmxbb"));
  // Prepended, so the customer list comes ahead of any filters the frame has already placed.
  s.filters.prepend(ReportFilter{.kind = ReportFilter::Kind::List, .name = QStringLiteral("客户"),
                                 .control = QStringLiteral("Combo1"), .label = QStringLiteral("客户"),
                                 .labelName = QStringLiteral("Label5(1)"),
                                 .listSql = QStringLiteral("select 客户 from kehu order by ID")});
  s.build = [](const ReportInput& in) {
    saleslines::Filter filter;
    // An empty choice must leave the optional unset to mean every customer. Assigning "" would
    // count as a condition, and fillLines would pass an empty partner on to the gathering.
    if (!in.text(QStringLiteral("客户")).isEmpty()) filter.customer = in.text(QStringLiteral("客户"));
    // Fills two tables in one transaction: xs_temp with the lines, which Khxsmxbb reads later, and
    // Akhhz with their sums per customer.
    saleslines::buildSummary(in.business, in.work, saleslines::customerSummary(), QStringLiteral("Akhhz"), period(in), filter);
  };
  return s;
}

LORVAN_REPORT(CKxshzbb) {
  reportkinds::Frame f{.form = QStringLiteral("CKxshzbb"), .caption = QStringLiteral("业务员销售汇总报表"),
                       .title = QStringLiteral("业务员销售汇总报表"), .workTable = QStringLiteral("Ackhz"),
                       .label = QStringLiteral("仓库销售汇总"), .labelName = QStringLiteral("Label3"),
                       .layout = QStringLiteral("AckhzR"), .layoutCaption = QStringLiteral("仓库销售汇总报表"),
                       .layoutTitle = QStringLiteral("业务员销售汇总表"), .widthBase = 6500};
  // The key field is 仓库 although the report is per salesperson: salespersonSummary() puts 业务员 into
  // that column. The drill-down Ckxsmxbb therefore looks up 仓库 as well.
  ReportSpec s = summaryReport(f, QStringLiteral("^ID|^　　仓库|>　　金额"), QStringLiteral("仓库"), QStringLiteral("业务员"),
                               QStringLiteral("Ckxsmxbb"));
  s.filters.prepend(salesmanFilter());
  s.build = [](const ReportInput& in) {
    // The typed text is trimmed first, so " 全部 " still means everyone, and a text of blanks alone
    // becomes "" and selects the lines without a salesperson.
    saleslines::buildSummary(in.business, in.work, saleslines::salespersonSummary(), QStringLiteral("Ackhz"), period(in),
                             saleslines::salesmanFilter(in.text(QStringLiteral("业务员"))));
  };
  return s;
}

// Uses customerSummary() and not customerDetail(), because the rows it reads were written to
// xs_temp under the summary's key.
LORVAN_REPORT(Khxsmxbb) {
  return keyDetail(detailFrame(QStringLiteral("Khxsmxbb"), QStringLiteral("客户销售明细报表"), QStringLiteral("客户销售明细表"),
                               QStringLiteral("客户销售明细"), kCustomerProgress),
                   kCustomerDetailFormat, QStringLiteral("Khxshzb"), QStringLiteral("客户"), saleslines::customerSummary());
}

// With salespersonSummary() the line rows also carry the salesperson in the hidden 仓库 column,
// which linesKeyed asks for; the customer drill-down leaves the key to the heading row.
LORVAN_REPORT(Ckxsmxbb) {
  return keyDetail(detailFrame(QStringLiteral("Ckxsmxbb"), QStringLiteral("业务员销售明细报表"), QStringLiteral("业务员销售明细表"),
                               QStringLiteral("仓库销售明细"), kSalespersonProgress),
                   QStringLiteral("<客户|<日期|<仓库|<单号|<类型 |<品名规格|<单位|>单价|>数量|>金额|<ID|<tim1"),
                   QStringLiteral("CKxshzbb"), QStringLiteral("仓库"), saleslines::salespersonSummary());
}

// Unlike the drill-down, it gathers the lines itself and so needs no summary before it. The empty
// filter in the build takes every customer's lines of the period.
LORVAN_REPORT(Khxsminxi) {
  ReportSpec s = reportkinds::frame(detailFrame(QStringLiteral("Khxsminxi"), QStringLiteral("客户销售明细报表"),
                                                QStringLiteral("客户销售明细表"), QStringLiteral("客户销售明细"), kCustomerProgress));
  s.columns = detailColumns(kCustomerDetailFormat);
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 3);   // 打印, 导出Excel, 单据
  s.build = [](const ReportInput& in) {
    saleslines::buildGroupedDetail(in.business, in.work, saleslines::customerDetail(), period(in), {});
  };
  return s;
}

LORVAN_REPORT(Ckminxibb) {
  ReportSpec s = reportkinds::frame(detailFrame(QStringLiteral("Ckminxibb"), QStringLiteral("业务员销售明细报表"),
                                                QStringLiteral("业务员销售明细表"), QStringLiteral("仓库销售明细"),
                                                kSalespersonProgress));
  // The text of this list reaches the build under the name "业务员", which the in.text call below has
  // to repeat.
  s.filters.prepend(salesmanFilter());
  s.columns = detailColumns(kCustomerDetailFormat);
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 2);   // 打印, 单据, 导出Excel
  // The other three details set no selection colours of their own and keep those of the frame.
  s.selectionBack = 0xFFFFFF;
  s.selectionText = 0x0000FF;
  // salespersonDetail() leaves 客户 empty in xs_temp, so these rows are grouped by salesperson and
  // do not tell the customer.
  s.build = [](const ReportInput& in) {
    saleslines::buildGroupedDetail(in.business, in.work, saleslines::salespersonDetail(), period(in),
                                   saleslines::salesmanFilter(in.text(QStringLiteral("业务员"))));
  };
  return s;
}
