// The reports per goods, of sales and of purchases: each a summary in the goods' base unit with
// its drill-down to one goods' lines, and a detail of every line grouped by goods opened from the menu.
#include <iterator>

#include "platform/Dialogs.h"
#include "reports/GoodsLines.h"
#include "widgets/report/ReportKinds.h"

namespace {

using goodslines::Family;
using goodslines::Period;

Period goodsPeriod(const ReportInput& in) { return Period{in.from, in.to}; }

ReportFilter textFilter(const QString& name, const QString& control, const QString& label, const QString& labelName) {
  return ReportFilter{ReportFilter::Kind::Text, name, control, label, labelName, {}, {}};
}

// How a summary prints: the name's heading, the widths of 货品编码 to 金额 and the patterns.
struct SummaryPaper {
  const char* nameHeading;
  int widths[5];
  const char *quantityPattern, *amountPattern;
};

// A summary per goods: the code and name filters, ID shown, the quantity in the base unit.
ReportSpec summaryReport(const reportkinds::Frame& f, const QString& format, const QString& drillDown,
                         const SummaryPaper& paper) {
  ReportSpec s = reportkinds::frame(f);
  s.filters << textFilter(QStringLiteral("code"), QStringLiteral("Text1"), QStringLiteral("编号"), QStringLiteral("Label3"))
            << textFilter(QStringLiteral("name"), QStringLiteral("Text2"), QStringLiteral("品名"), QStringLiteral("Label4"));
  s.columns = reportkinds::headed(format, QStringLiteral("ID 货品编码 品名规格 单位 数量 金额 tim1").split(QLatin1Char(' ')),
                                  {-1, 800, 2200, 700, 1200, 1400, 0});
  const QString headings[] = {QStringLiteral("货品编码"), QString::fromUtf8(paper.nameHeading), QStringLiteral("单位"),
                              QStringLiteral("数量"), QStringLiteral("金额")};
  for (int i = 0; i < 5; ++i) {
    s.columns[i + 1].print = paper.widths[i];
    s.columns[i + 1].printHeading = headings[i];
  }
  s.columns[3].printAlign = int(report::Align::Right);
  s.columns[4].pattern = QString::fromUtf8(paper.quantityPattern);
  s.columns[5].pattern = QString::fromUtf8(paper.amountPattern);
  s.columns[5].numberText = true;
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

// How a detail of xssp_tempa or cssp_tempa shows and prints: twips of the twelve columns on screen
// (类型 and 日期 fixed, the others shares of 9000), on paper those of 类型, 单号, the partner, 日期,
// 单位, 单价, 数量 and the amount, and the quantity's pattern there.
struct DetailLook {
  int screen[12];
  int paper[8];
  const char* quantityPattern;
};

// 类型, 单号, 日期, the partner, 单位 and the numbers shown; quantity and amount unsigned in red on
// screen, printed with their signs.
QList<ReportColumn> detailColumns(const QString& partner, const QString& amount, const DetailLook& look) {
  QList<ReportColumn> c = reportkinds::headed(
      QStringLiteral("<类型|<单号|<日期|<%1|<货品编码|<品名规格|<单位|>单价|>数量|>金额|<ID|<tim1").arg(partner),
      {QStringLiteral("类型"), QStringLiteral("单号"), QStringLiteral("日期"), partner, QStringLiteral("货品编码"),
       QStringLiteral("品名规格"), QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("数量"), amount,
       QStringLiteral("ID"), QStringLiteral("tim1")},
      QList<int>(std::begin(look.screen), std::end(look.screen)));
  c[0].fixedWidth = c[2].fixedWidth = true;
  c[8].signedAmount = c[9].signedAmount = true;
  c[9].numberText = true;
  c[7].pattern = c[9].pattern = QStringLiteral("0.00");
  c[8].pattern = QString::fromUtf8(look.quantityPattern);
  const int column[] = {0, 1, 3, 2, 6, 7, 8, 9};
  for (int i = 0; i < 8; ++i) {
    ReportColumn& p = c[column[i]];
    p.print = look.paper[i];
    p.printOrder = i;
    p.printHeading = p.field;
  }
  c[6].printAlign = int(report::Align::Center);
  return c;
}

reportkinds::Frame detailFrame(const QString& form, const QString& caption, const QString& title, const QString& progress,
                               const QString& workTable, const QString& layout, const QString& layoutCaption) {
  reportkinds::Frame f{form, caption, title, workTable, progress, caption};
  f.layout = layout;
  f.layoutCaption = layoutCaption;
  f.layoutTitle = title;
  f.widthBase = 9000;
  return f;
}

const QString kSalesProgress = QStringLiteral("正在汇总：商品销售明细数据,请稍后...");
const DetailLook kSalesLook{{1000, 1800, 1000, 1200, 0, 0, 700, 1000, 700, 1200, 0, 0},
                            {1035, 1770, 1170, 990, 705, 840, 855, 1065},
                            "##0.0##"};
const DetailLook kPurchaseLook{{1000, 1700, 1000, 1200, 0, 0, 800, 850, 850, 1200, 0, 0},
                               {915, 1755, 1200, 960, 855, 990, 930, 1155},
                               "##0.0###"};

reportkinds::Frame salesDetailFrame(const QString& form) {
  return detailFrame(form, QStringLiteral("商品销售明细"), QStringLiteral("商品销售明细表"), kSalesProgress,
                     QStringLiteral("xssp_tempa"), QStringLiteral("SpxsR"), QStringLiteral("商品销售明细报表"));
}

}  // namespace

LORVAN_REPORT(Spxshzb) {
  reportkinds::Frame f{QStringLiteral("Spxshzb"), QStringLiteral("商品销售汇总"), QStringLiteral("商品销售汇总报表"),
                       QStringLiteral("Axshz"), {}, QStringLiteral("商品销售汇总")};
  f.layout = QStringLiteral("AXSShzR");
  f.layoutCaption = f.layoutTitle = QStringLiteral("商品销售汇总表");
  f.widthBase = 8000;
  ReportSpec s = summaryReport(f, QStringLiteral("<ID|^货品编码|<　　品名规格|^　单位|>　　总数量|>　　销售金额|<tim1"),
                               QStringLiteral("Spxsmxb"), {"品名规格:", {1815, 3315, 1005, 1215, 1335}, "", ""});
  s.build = [](const ReportInput& in) { buildSummary(in, goodslines::goodsSales(), QStringLiteral("Axshz")); };
  return s;
}

LORVAN_REPORT(Spxsmxb) {
  reportkinds::Frame f = salesDetailFrame(QStringLiteral("Spxsmxb"));
  f.left = 2450;
  f.top = 1200;
  ReportSpec s = reportkinds::frame(f);
  s.columns = detailColumns(QStringLiteral("客户名称"), QStringLiteral("销售金额"), kSalesLook);
  reportkinds::drillDown(s, QStringLiteral("Spxshzb"), QStringLiteral("货品编码"), QStringLiteral("日期"), QStringLiteral("单号"));
  s.build = [](const ReportInput& in) {
    goodslines::buildKeyDetail(in.work, goodslines::goodsSales(), in.text(QStringLiteral("货品编码")), goodsPeriod(in));
  };
  return s;
}

LORVAN_REPORT(Spminxi) {
  ReportSpec s = reportkinds::frame(salesDetailFrame(QStringLiteral("Spminxi")));
  s.columns = detailColumns(QStringLiteral("客户名称"), QStringLiteral("销售金额"), kSalesLook);
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 3);   // 打印, 导出Excel, 单据
  s.build = [](const ReportInput& in) {
    goodslines::buildGroupedDetail(in.business, in.work, goodslines::goodsSales(), goodsPeriod(in), {});
  };
  return s;
}

LORVAN_REPORT(Spcghzb) {
  reportkinds::Frame f{QStringLiteral("Spcghzb"), QStringLiteral("商品采购汇总"), QStringLiteral("商品采购汇总报表"),
                       QStringLiteral("Acghz"), {}, QStringLiteral("商品采购汇总")};
  f.layout = QStringLiteral("AcghzR");
  f.layoutCaption = f.layoutTitle = QStringLiteral("商品采购汇总表");
  f.widthBase = 8000;
  ReportSpec s = summaryReport(f, QStringLiteral("<ID|^货品编码|<　　品名规格|^　单位|>　　总数量|>　　采购金额|<tim1"),
                               QStringLiteral("Spcgmxbb"), {"品名规格", {1815, 3225, 1005, 1245, 1380}, "##0.0###", "0.00"});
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
  s.columns = detailColumns(QStringLiteral("供应商"), QStringLiteral("采购金额"), kPurchaseLook);
  reportkinds::drillDown(s, QStringLiteral("Spcghzb"), QStringLiteral("货品编码"), QStringLiteral("日期"), QStringLiteral("单号"));
  s.build = [](const ReportInput& in) {
    goodslines::buildKeyDetail(in.work, goodslines::goodsPurchases(), in.text(QStringLiteral("货品编码")), goodsPeriod(in));
  };
  return s;
}

LORVAN_REPORT(Spcgminxi) {
  ReportSpec s = reportkinds::frame(purchaseDetailFrame(QStringLiteral("Spcgminxi")));
  s.columns = detailColumns(QStringLiteral("供应商"), QStringLiteral("采购金额"), kPurchaseLook);
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 3);   // 打印, 导出Excel, 单据
  s.build = [](const ReportInput& in) {
    // This list reads its sources by ascending code.
    goodslines::Family family = goodslines::goodsPurchases();
    family.sourceDescending = false;
    goodslines::buildGroupedDetail(in.business, in.work, family, goodsPeriod(in), {});
  };
  return s;
}
