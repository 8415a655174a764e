// The purchase reports per supplier: the summary with its drill-down to one supplier's lines, and
// the detail of every line grouped by supplier opened from the menu.
#include "reports/GoodsLines.h"
#include "widgets/report/ReportKinds.h"

namespace {

goodslines::Period supplierPeriod(const ReportInput& in) { return goodslines::Period{in.from, in.to}; }

// CS_tempa: 类型, 日期 (fixed) and the shares of 7600 shown, the supplier, ID and the period
// hidden; quantity and amount unsigned in red on screen, printed with their signs.
QList<ReportColumn> detailColumns() {
  QList<ReportColumn> c = reportkinds::headed(
      QStringLiteral("<类型|<供应商|<日期|<单号|<品名规格|<单位|>单价|>数量|>金额|<ID|<tim1"),
      QStringLiteral("类型 供应商 日期 单号 品名规格 单位 单价 数量 金额 ID tim1").split(QLatin1Char(' ')),
      {700, 0, 1000, 1400, 1400, 650, 700, 700, 850, 0, 0});
  c[2].fixedWidth = true;
  c[7].signedAmount = c[8].signedAmount = true;
  c[8].numberText = true;
  c[6].pattern = c[8].pattern = QStringLiteral("0.00");
  c[7].pattern = QStringLiteral("##0.0###");
  // On paper: 类型, 单号, 日期, 品名规格, 单位, 单价, 数量, 金额.
  const int column[] = {0, 3, 2, 4, 5, 6, 7, 8};
  const int paper[] = {945, 1770, 930, 1680, 720, 945, 840, 1125};
  for (int i = 0; i < 8; ++i) {
    ReportColumn& p = c[column[i]];
    p.print = paper[i];
    p.printOrder = i;
    p.printHeading = p.field;
  }
  c[5].printAlign = int(report::Align::Center);
  return c;
}

reportkinds::Frame detailFrame(const QString& form) {
  reportkinds::Frame f{form, QStringLiteral("供应商供货明细报表"), QStringLiteral("供应商供货明细表"), QStringLiteral("CS_tempa"),
                       QStringLiteral("正在汇总:供应商销售明细数据,请稍后..."), QStringLiteral("供应商供货明细")};
  f.layout = QStringLiteral("CSminxir");
  f.layoutCaption = QStringLiteral("采购明细报表");
  f.layoutTitle = QStringLiteral("采购明细表");
  f.widthBase = 7600;
  return f;
}

}  // namespace

LORVAN_REPORT(Gysghhzb) {
  reportkinds::Frame f{QStringLiteral("Gysghhzb"), QStringLiteral("供应商供货汇总报表"), QStringLiteral("供应商供货汇总表"),
                       QStringLiteral("Agyshz"), {}, QStringLiteral("供应商销售汇总")};
  f.layout = QStringLiteral("AgyshzR");
  f.layoutCaption = QStringLiteral("供应商供货汇总报表");
  f.layoutTitle = QStringLiteral("供应商供货汇总表");
  f.widthBase = 6500;
  ReportSpec s = reportkinds::frame(f);
  s.filters.prepend(ReportFilter{ReportFilter::Kind::List, QStringLiteral("供应商"), QStringLiteral("Combo1"),
                                 QStringLiteral("供应商"), QStringLiteral("Label5(1)"),
                                 QStringLiteral("select 供应商 from gonyin order by ID"), {}});
  s.columns = reportkinds::headed(QStringLiteral("^ID|^　　供应商|>　　金额"),
                                  {QStringLiteral("ID"), QStringLiteral("供应商"), QStringLiteral("金额"), QStringLiteral("tim1")},
                                  {-1, 2000, 1600, 0});
  s.columns[1].print = 1815;
  s.columns[1].printHeading = QStringLiteral("供应商");
  s.columns[2].print = 1740;
  s.columns[2].printHeading = QStringLiteral("金额");
  s.columns[2].pattern = QStringLiteral("#,##0.00");
  s.columns[2].numberText = true;
  reportkinds::summary(s, QStringLiteral("Gysghmxb"), QStringLiteral("供应商"));
  s.build = [](const ReportInput& in) {
    goodslines::Filter filter;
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
  reportkinds::drillDown(s, QStringLiteral("Gysghhzb"), QStringLiteral("供应商"), QStringLiteral("日期"), QStringLiteral("单号"));
  s.build = [](const ReportInput& in) {
    goodslines::buildKeyDetail(in.work, goodslines::suppliers(), in.text(QStringLiteral("供应商")), supplierPeriod(in));
  };
  return s;
}

LORVAN_REPORT(Gysminxib) {
  ReportSpec s = reportkinds::frame(detailFrame(QStringLiteral("Gysminxib")));
  s.columns = detailColumns();
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 3);   // 打印, 导出Excel, 单据
  s.build = [](const ReportInput& in) {
    goodslines::buildGroupedDetail(in.business, in.work, goodslines::suppliers(), supplierPeriod(in), {});
  };
  return s;
}
