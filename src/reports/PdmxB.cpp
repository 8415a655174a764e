// The stocktake lines of a period, straight from the business database in the order they were
// saved; gains and losses keep their sign.
#include "widgets/report/ReportColumns.h"

LORVAN_REPORT(PdmxB) {
  using report::Align;
  using Does = ReportButton::Does;
  ReportSpec s;
  s.form = QStringLiteral("PdmxB");
  s.caption = s.print.caption = QStringLiteral("仓库盘点明细报表");
  s.title = s.print.title = QStringLiteral("仓库盘点明细表");
  s.titleName = QStringLiteral("Label2");
  s.shadowName = QStringLiteral("Label1");
  s.filters = {ReportFilter{}};
  s.panelClosesOnGrid = true;
  s.progress = QStringLiteral("正在汇总：仓库盘点明细数据,请稍后...");
  s.rowsFrom = QStringLiteral("Kcpd where 日期 >= ? and 日期 <= ? order by ID");
  s.binds = [](const QDate& from, const QDate& to) {
    return QVariantList{from.toString(QStringLiteral("yyyy/MM/dd")), to.toString(QStringLiteral("yyyy/MM/dd"))};
  };
  s.firstRowCurrent = true;
  using reportcolumns::of;
  // Screen widths are shares of a window 9000 twips wide, the date's fixed; on paper no 品名规格,
  // and the cost price before the gain or loss.
  s.columns = reportcolumns::named({{"盘点仓", 1000}, {"货品编码", 900}, {"品名规格", 1600}, {"单位", 750}, {"盈亏数量", 1000},
                                    {"成本价格", 1000}, {"金额", 1200}, {"日期", 1000}});
  reportcolumns::each(s.columns, {"盈亏数量", "成本价格", "金额"}, [](ReportColumn& c) { c.align = Align::Right; });
  reportcolumns::each(s.columns, {"成本价格", "金额"}, [](ReportColumn& c) { c.screenPattern = c.pattern = QStringLiteral("##0.00"); });
  reportcolumns::printed(s.columns, {{"盘点仓", 1395}, {"货品编码", 2130}, {"单位", 795}, {"成本价格", 1110}, {"盈亏数量", 1200},
                                     {"金额", 1335}, {"日期", 975}});
  of(s.columns, "单位").printAlign = int(Align::Center);
  of(s.columns, "日期").printAlign = int(Align::Right);
  of(s.columns, "日期").fixedWidth = true;
  s.widthBase = 9000;
  s.buttons = {{QStringLiteral("Command1"), QStringLiteral("打印"), Does::Print},
               {QStringLiteral("Command2"), QStringLiteral("导出Excel"), Does::Export},
               {QStringLiteral("Label15"), QStringLiteral("仓库盘点明细"), Does::Label},
               {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close}};
  s.print.layout = QStringLiteral("CkpdmxRR");
  s.exportLines = {QString(), QString(), QStringLiteral("{period}")};
  s.widthTwips = 9200;
  return s;
}
