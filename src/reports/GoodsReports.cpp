// The reports per goods, of sales and of purchases: each a summary in the goods' base unit with
// its drill-down to one goods' lines, and a detail of every line grouped by goods opened from the menu.
#include "platform/Dialogs.h"
#include "reports/GoodsLines.h"
#include "widgets/report/ReportKinds.h"

namespace {

using goodslines::Family;
using goodslines::Period;

Period goodsPeriod(const ReportInput& in) { return Period{in.from, in.to}; }

ReportFilter textFilter(const QString& name, const QString& control, const QString& label, const QString& labelName) {
  return ReportFilter{.kind = ReportFilter::Kind::Text, .name = name, .control = control, .label = label,
                      .labelName = labelName};
}

using reportcolumns::of;
using reportcolumns::Paper;
using reportcolumns::PaperHeadings;

// How a summary prints: its columns on paper and the patterns of 数量 and 金额.
struct SummaryPaper {
  QList<Paper> paper;
  QString quantityPattern = {}, amountPattern = {};
};

// A summary per goods: the code and name filters, ID shown, the quantity in the base unit.
ReportSpec summaryReport(const reportkinds::Frame& f, const QString& format, const QString& drillDown,
                         const SummaryPaper& paper) {
  ReportSpec s = reportkinds::frame(f);
  s.filters << textFilter(QStringLiteral("code"), QStringLiteral("Text1"), QStringLiteral("编号"), QStringLiteral("Label3"))
            << textFilter(QStringLiteral("name"), QStringLiteral("Text2"), QStringLiteral("品名"), QStringLiteral("Label4"));
  s.columns = reportcolumns::headed(
      format, {{"ID", -1}, {"货品编码", 800}, {"品名规格", 2200}, {"单位", 700}, {"数量", 1200}, {"金额", 1400}, {"tim1", 0}});
  reportcolumns::printed(s.columns, paper.paper, PaperHeadings::Fields);
  of(s.columns, "单位").printAlign = int(report::Align::Right);
  of(s.columns, "数量").pattern = paper.quantityPattern;
  of(s.columns, "金额").pattern = paper.amountPattern;
  of(s.columns, "金额").numberText = true;
  reportkinds::summary(s, drillDown, QStringLiteral("货品编码"));
  // The total row has no code and still opens the drill-down, on no lines: its ID leads the keys.
  s.drills.last().keys = QStringList{QStringLiteral("ID"), QStringLiteral("货品编码")};
  return s;
}

void buildSummary(const ReportInput& in, const Family& family, const QString& table) {
  goodslines::buildGoodsSummary(in.business, in.work, family, table, goodsPeriod(in),
                                {in.text(QStringLiteral("code")), in.text(QStringLiteral("name"))},
                                [](const QString& message) { ui::msgBox(message); });
}

// How a detail of xssp_tempa or cssp_tempa shows and prints: the widths on screen of its columns
// (类型 and 日期 fixed, the others shares of 9000), those on paper of 类型, 单号, the partner, 日期,
// 单位, 单价, 数量 and the amount (headed by their fields), and the quantity's pattern there.
struct DetailLook {
  QString partner, amount;   // the fields of the partner and the amount
  QList<reportcolumns::Shown> screen;
  QList<Paper> paper;
  QString quantityPattern;
};

// 类型, 单号, 日期, the partner, 单位 and the numbers shown; quantity and amount unsigned in red on
// screen, printed with their signs.
QList<ReportColumn> detailColumns(const DetailLook& look) {
  const QString& amount = look.amount;
  QList<ReportColumn> c = reportcolumns::headed(
      QStringLiteral("<类型|<单号|<日期|<%1|<货品编码|<品名规格|<单位|>单价|>数量|>金额|<ID|<tim1").arg(look.partner), look.screen);
  reportcolumns::each(c, {"类型", "日期"}, [](ReportColumn& col) { col.fixedWidth = true; });
  reportcolumns::each(c, {"数量", amount}, [](ReportColumn& col) { col.signedAmount = true; });
  of(c, amount).numberText = true;
  of(c, "单价").pattern = of(c, amount).pattern = QStringLiteral("0.00");
  of(c, "数量").pattern = look.quantityPattern;
  reportcolumns::printed(c, look.paper, PaperHeadings::Fields);
  of(c, "单位").printAlign = int(report::Align::Center);
  return c;
}

reportkinds::Frame detailFrame(const QString& form, const QString& caption, const QString& title, const QString& progress,
                               const QString& workTable, const QString& layout, const QString& layoutCaption) {
  reportkinds::Frame f{.form = form, .caption = caption, .title = title, .workTable = workTable, .progress = progress,
                       .label = caption, .layout = layout, .layoutCaption = layoutCaption, .layoutTitle = title, .widthBase = 9000};
  return f;
}

const QString kSalesProgress = QStringLiteral("正在汇总：商品销售明细数据,请稍后...");
const DetailLook kSalesLook{QStringLiteral("客户名称"), QStringLiteral("销售金额"),
                            {{"类型", 1000}, {"单号", 1800}, {"日期", 1000}, {"客户名称", 1200}, {"货品编码", 0}, {"品名规格", 0},
                             {"单位", 700}, {"单价", 1000}, {"数量", 700}, {"销售金额", 1200}, {"ID", 0}, {"tim1", 0}},
                            {{"类型", 1035}, {"单号", 1770}, {"客户名称", 1170}, {"日期", 990}, {"单位", 705}, {"单价", 840},
                             {"数量", 855}, {"销售金额", 1065}},
                            QStringLiteral("##0.0##")};
const DetailLook kPurchaseLook{QStringLiteral("供应商"), QStringLiteral("采购金额"),
                               {{"类型", 1000}, {"单号", 1700}, {"日期", 1000}, {"供应商", 1200}, {"货品编码", 0}, {"品名规格", 0},
                                {"单位", 800}, {"单价", 850}, {"数量", 850}, {"采购金额", 1200}, {"ID", 0}, {"tim1", 0}},
                               {{"类型", 915}, {"单号", 1755}, {"供应商", 1200}, {"日期", 960}, {"单位", 855}, {"单价", 990},
                                {"数量", 930}, {"采购金额", 1155}},
                               QStringLiteral("##0.0###")};

reportkinds::Frame salesDetailFrame(const QString& form) {
  return detailFrame(form, QStringLiteral("商品销售明细"), QStringLiteral("商品销售明细表"), kSalesProgress,
                     QStringLiteral("xssp_tempa"), QStringLiteral("SpxsR"), QStringLiteral("商品销售明细报表"));
}

}  // namespace

LORVAN_REPORT(Spxshzb) {
  reportkinds::Frame f{.form = QStringLiteral("Spxshzb"), .caption = QStringLiteral("商品销售汇总"),
                       .title = QStringLiteral("商品销售汇总报表"), .workTable = QStringLiteral("Axshz"),
                       .label = QStringLiteral("商品销售汇总"), .layout = QStringLiteral("AXSShzR"),
                       .layoutCaption = QStringLiteral("商品销售汇总表"), .layoutTitle = QStringLiteral("商品销售汇总表"), .widthBase = 8000};
  ReportSpec s = summaryReport(f, QStringLiteral("<ID|^货品编码|<　　品名规格|^　单位|>　　总数量|>　　销售金额|<tim1"),
                               QStringLiteral("Spxsmxb"),
                               {{{"货品编码", 1815}, {"品名规格", 3315, "品名规格:"}, {"单位", 1005}, {"数量", 1215}, {"金额", 1335}}});
  s.build = [](const ReportInput& in) { buildSummary(in, goodslines::goodsSales(), QStringLiteral("Axshz")); };
  return s;
}

LORVAN_REPORT(Spxsmxb) {
  reportkinds::Frame f = salesDetailFrame(QStringLiteral("Spxsmxb"));
  f.left = 2450;
  f.top = 1200;
  ReportSpec s = reportkinds::frame(f);
  s.columns = detailColumns(kSalesLook);
  reportkinds::drillDown(s, QStringLiteral("Spxshzb"), QStringLiteral("货品编码"), QStringLiteral("日期"), QStringLiteral("单号"));
  s.build = [](const ReportInput& in) {
    goodslines::buildKeyDetail(in.work, goodslines::goodsSales(), in.text(QStringLiteral("货品编码")), goodsPeriod(in));
  };
  return s;
}

LORVAN_REPORT(Spminxi) {
  ReportSpec s = reportkinds::frame(salesDetailFrame(QStringLiteral("Spminxi")));
  s.columns = detailColumns(kSalesLook);
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 3);   // 打印, 导出Excel, 单据
  s.build = [](const ReportInput& in) {
    goodslines::buildGroupedDetail(in.business, in.work, goodslines::goodsSales(), goodsPeriod(in), {});
  };
  return s;
}

LORVAN_REPORT(Spcghzb) {
  reportkinds::Frame f{.form = QStringLiteral("Spcghzb"), .caption = QStringLiteral("商品采购汇总"),
                       .title = QStringLiteral("商品采购汇总报表"), .workTable = QStringLiteral("Acghz"),
                       .label = QStringLiteral("商品采购汇总"), .layout = QStringLiteral("AcghzR"),
                       .layoutCaption = QStringLiteral("商品采购汇总表"), .layoutTitle = QStringLiteral("商品采购汇总表"), .widthBase = 8000};
  ReportSpec s = summaryReport(f, QStringLiteral("<ID|^货品编码|<　　品名规格|^　单位|>　　总数量|>　　采购金额|<tim1"),
                               QStringLiteral("Spcgmxbb"),
                               {{{"货品编码", 1815}, {"品名规格", 3225}, {"单位", 1005}, {"数量", 1245}, {"金额", 1380}},
                                QStringLiteral("##0.0###"), QStringLiteral("0.00")});
  s.queryCaption = QStringLiteral("刷新");
  s.build = [](const ReportInput& in) { buildSummary(in, goodslines::goodsPurchases(), QStringLiteral("Acghz")); };
  return s;
}

static reportkinds::Frame purchaseDetailFrame(const QString& form) {
  return detailFrame(form, QStringLiteral("商品采购明细"), QStringLiteral("商品采购明细表"),
                     QStringLiteral("正在汇总:商品采购明细数据,请稍后..."), QStringLiteral("cssp_tempa"), QStringLiteral("SpcgmxR"),
                     QStringLiteral("商　品　采　购　明　细　报　表"));
}

LORVAN_REPORT(Spcgmxbb) {
  reportkinds::Frame f = purchaseDetailFrame(QStringLiteral("Spcgmxbb"));
  f.left = 2450;
  f.top = 1200;
  ReportSpec s = reportkinds::frame(f);
  s.columns = detailColumns(kPurchaseLook);
  reportkinds::drillDown(s, QStringLiteral("Spcghzb"), QStringLiteral("货品编码"), QStringLiteral("日期"), QStringLiteral("单号"));
  s.build = [](const ReportInput& in) {
    goodslines::buildKeyDetail(in.work, goodslines::goodsPurchases(), in.text(QStringLiteral("货品编码")), goodsPeriod(in));
  };
  return s;
}

LORVAN_REPORT(Spcgminxi) {
  ReportSpec s = reportkinds::frame(purchaseDetailFrame(QStringLiteral("Spcgminxi")));
  s.columns = detailColumns(kPurchaseLook);
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 3);   // 打印, 导出Excel, 单据
  s.build = [](const ReportInput& in) {
    // This list reads its sources by ascending code.
    goodslines::Family family = goodslines::goodsPurchases();
    family.sourceDescending = false;
    goodslines::buildGroupedDetail(in.business, in.work, family, goodsPeriod(in), {});
  };
  return s;
}
