// The production reports: the completion summary and its twin the plan summary, the completion
// detail under department lines and the plan detail under date lines, on the report frame.
#include "reports/ProductionLines.h"
#include "widgets/report/ReportKinds.h"

namespace {

using Does = ReportButton::Does;

productionlines::Period productionPeriod(const ReportInput& in) { return {in.from, in.to}; }
productionlines::Filters filters(const ReportInput& in) { return {in.text(QStringLiteral("编号")), in.text(QStringLiteral("品名"))}; }

// Text1 "编号" and Text2 "品名": texts the product's code and name must contain.
void addFilters(ReportSpec& s) {
  s.filters << ReportFilter{ReportFilter::Kind::Text, QStringLiteral("编号"), QStringLiteral("Text1"), QStringLiteral("编号"),
                            QStringLiteral("Label16"), {}, {}}
            << ReportFilter{ReportFilter::Kind::Text, QStringLiteral("品名"), QStringLiteral("Text2"), QStringLiteral("品名"),
                            QStringLiteral("Label17"), {}, {}};
  s.queryCaption = QStringLiteral("刷新");
}

// The work table's columns headed by their names, as a grid without captions of its own shows them.
QList<ReportColumn> named(const QString& fields, const QList<int>& widths) {
  const QStringList f = fields.split(QLatin1Char(' '));
  return reportkinds::headed(f.join(QLatin1Char('|')), f, widths);
}

// On paper, in list order: the column at `column[i]` `paper[i]` twips wide.
void printed(ReportSpec& s, const QList<int>& column, const QList<int>& paper) {
  for (int i = 0; i < column.size(); ++i) {
    ReportColumn& c = s.columns[column.at(i)];
    c.print = paper.at(i);
    c.printHeading = c.field;
  }
}

reportkinds::Frame frameOf(const QString& form, const QString& caption, const QString& title, const QString& table,
                           const QString& progress, const QString& label, const QString& layout, const QString& layoutCaption,
                           int widthBase) {
  reportkinds::Frame f{form, caption, title, table, progress, label};
  f.layout = layout;
  f.layoutCaption = layoutCaption;
  f.layoutTitle = title;
  f.widthBase = widthBase;
  return f;
}

}  // namespace

LORVAN_REPORT(Cpwghzbb) {
  ReportSpec s = reportkinds::frame(frameOf(QStringLiteral("Cpwghzbb"), QStringLiteral("产品完工汇总报表"), QStringLiteral("产品完工汇总表"),
                                            QStringLiteral("scwghz"), QStringLiteral("正在汇总：产品完工数据,请稍后..."),
                                            QStringLiteral("产品完工汇总"), QStringLiteral("CpwghzR"), QStringLiteral("产品完工汇总报表"),
                                            8000));
  addFilters(s);
  s.columns = named(QStringLiteral("产品编码 产品名称 单位 生产数量 ID tim1"), {1000, 2200, 800, 1000, 0, 0});
  s.columns[3].numberText = true;
  printed(s, {0, 1, 2, 3}, {1815, 4470, 975, 1440});
  s.columns[2].printAlign = int(report::Align::Center);
  s.columns[3].printAlign = int(report::Align::Right);
  s.print.groupBy.clear();
  s.print.groupHeader.clear();
  // 明细表 and the grid's double-click do nothing; the export is Command5.
  s.buttons = {{QStringLiteral("Command1"), QStringLiteral("打印"), Does::Print},
               {QStringLiteral("Command2"), QStringLiteral("明细表"), Does::Nothing},
               {QStringLiteral("Label15"), QStringLiteral("产品完工汇总"), Does::Label},
               {QStringLiteral("Label3"), QStringLiteral("类型：产品进仓"), Does::Label},
               {QStringLiteral("Command5"), QStringLiteral("导出Excel"), Does::Export},
               {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close}};
  s.build = [](const ReportInput& in) {
    productionlines::buildCompletionSummary(in.business, in.work, productionPeriod(in), filters(in));
  };
  return s;
}

LORVAN_REPORT(Scjhhz) {
  reportkinds::Frame f = frameOf(QStringLiteral("Scjhhz"), QStringLiteral("生产计划汇总"), QStringLiteral("生产计划汇总表"),
                                 QStringLiteral("scjh_hz"), QStringLiteral("正在汇总:生产计划汇总数据,请稍后..."),
                                 QStringLiteral("生产计划汇总"), QStringLiteral("JhhzR"), QStringLiteral("生产计划汇总报表"), 8100);
  f.left = 1350;
  f.top = 1550;
  ReportSpec s = reportkinds::frame(f);
  s.widthTwips = 10000;
  s.heightTwips = 6000;
  s.columns = reportkinds::headed(QStringLiteral("<　产品编码|<　　产品名称|^　　单位|>计划总数量|>　　　　参考总金额|ID|tim1"),
                                  QStringLiteral("产品编码 产品名称 单位 计划总数量 参考总金额 ID tim1").split(QLatin1Char(' ')),
                                  {1150, 2600, 1000, 1400, 1500, 0, 0});
  s.columns[3].numberText = s.columns[4].numberText = true;
  printed(s, {0, 1, 2, 3, 4}, {2190, 3105, 900, 1200, 1335});
  s.build = [](const ReportInput& in) { productionlines::buildPlanSummary(in.business, in.work, productionPeriod(in)); };
  return s;
}

LORVAN_REPORT(Cpwgminxi) {
  ReportSpec s = reportkinds::frame(frameOf(QStringLiteral("Cpwgminxi"), QStringLiteral("产品完工明细报表"), QStringLiteral("产品完工明细表"),
                                            QStringLiteral("scwg_temp"), QStringLiteral("正在汇总:产品完工明细数据,请稍后..."),
                                            QStringLiteral("产品完工明细"), QStringLiteral("WgmxRR"), QStringLiteral("产品完工明细表"),
                                            9500));
  addFilters(s);
  s.columns = named(QStringLiteral("产品编码 产品名称 日期 入库仓 生产批次 单位 数量 ID tim1 单号"),
                    {1000, 1600, 1000, 1000, 1200, 800, 1000, 0, 0, 1400});
  printed(s, {0, 1, 2, 3, 4, 5, 6}, {1300, 2300, 1100, 1100, 1200, 700, 1100});
  s.columns[5].printAlign = int(report::Align::Center);
  s.columns[6].printAlign = int(report::Align::Right);
  reportkinds::standaloneDetail(s, QStringLiteral("日期"), QStringLiteral("单号"), 1);   // 单据, 打印, 导出Excel
  s.build = [](const ReportInput& in) {
    productionlines::buildCompletionDetail(in.business, in.work, productionPeriod(in), filters(in));
  };
  return s;
}

LORVAN_REPORT(Scjhminxi) {
  ReportSpec s = reportkinds::frame(frameOf(QStringLiteral("Scjhminxi"), QStringLiteral("生产计划明细报表"), QStringLiteral("生产计划明细表"),
                                            QStringLiteral("scjhmx"), QStringLiteral("正在汇总:生产计划明细数据,请稍后..."),
                                            QStringLiteral("生产计划明细表"), QStringLiteral("JhmxR"), QStringLiteral("生产计划明细报表"),
                                            8100));
  addFilters(s);
  s.columns = reportkinds::headed(QStringLiteral("<生产批次|<单号|<产品编码|<产品名称|<单位|>参考单价|>计划数量|>参考金额|<ID|<tim1"),
                                  QStringLiteral("生产批次 单号 产品编码 产品名称 单位 参考单价 计划数量 参考金额 ID tim1").split(QLatin1Char(' ')),
                                  {1000, 1400, 700, 1600, 600, 700, 700, 1000, 0, 0});
  s.columns[7].numberText = true;
  printed(s, {0, 1, 3, 4, 5, 6, 7}, {1335, 1725, 2850, 765, 990, 930, 1140});
  s.columns[4].printAlign = int(report::Align::Center);
  // "单据" on a line with a goods code: the plan's date is its number's "yyyy/mm/dd".
  reportkinds::standaloneDetail(s, QStringLiteral("产品编码"), QStringLiteral("单号"), 1);
  s.drills.last().dateInNumber = 3;
  s.build = [](const ReportInput& in) { productionlines::buildPlanDetail(in.business, in.work, productionPeriod(in), filters(in)); };
  return s;
}
