// The material plan summary: every material whose open need is above 0, printed and exported as
// shown.
#include "widgets/report/ReportColumns.h"

// Builds the report as data: one ReportSpec names the source rows, the columns with their formats,
// the buttons and the print layout.
LORVAN_REPORT(Scyljhhz) {
  using report::Align;
  using Does = ReportButton::Does;
  ReportSpec s;
  s.form = QStringLiteral("Scyljhhz");
  s.caption = s.print.caption = QStringLiteral("生产用料计划汇总报表");
  s.title = s.print.title = QStringLiteral("生产用料计划汇总");
  s.titleName = QStringLiteral("Label1");
  // This is the tail of a select, from the table name on, so the filter and the order travel with
  // it.
  s.rowsFrom = QStringLiteral("scquehuo where 计划用料数量 > 0 order by ID");
  s.failure = QStringLiteral("读取失败：");
  s.failureTitle = QStringLiteral("提示");
  using reportcolumns::of;
  // Five columns share the window's width as 1200, 2200, 800, 1200 and 1000 of 7000.
  s.columns = reportcolumns::named({{"ID", 0}, {"原料编码", 1200}, {"原料名称", 2200}, {"单位", 800}, {"参考单价", 1200},
                                    {"计划用料数量", 1000}, {"选择", 0}});
  reportcolumns::each(s.columns, {"参考单价", "计划用料数量"}, [](ReportColumn& c) { c.align = Align::Right; });
  // The price keeps two decimals, so 3.5 reads 3.50; the quantity's pattern below allows up to
  // four.
  of(s.columns, "参考单价").pattern = QStringLiteral("##0.00");
  of(s.columns, "计划用料数量").pattern = QStringLiteral("##0.####");
  // ID and 选择 have width 0 on screen and are left out of the printed columns.
  reportcolumns::printed(s.columns, {{"原料编码", 1200}, {"原料名称", 2200}, {"单位", 800}, {"参考单价", 1200}, {"计划用料数量", 1000}});
  of(s.columns, "单位").printAlign = int(Align::Center);
  // The widths above add up to 6400 of this 7000, so 原料名称 with 2200 takes about 31 percent.
  s.widthBase = 7000;
  s.buttons = {{QStringLiteral("Label3"), QStringLiteral("用料计划汇总"), Does::Label},
               {QStringLiteral("Command1"), QStringLiteral("明细帐"), Does::Nothing},   // it has nothing to show
               {QStringLiteral("Command2"), QStringLiteral("打印"), Does::Print},
               {QStringLiteral("Command4"), QStringLiteral("导出Excel"), Does::Export},
               {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close}};
  s.print.layout = QStringLiteral("YljhhzR");
  s.widthTwips = 7000;
  s.heightTwips = 6000;
  return s;
}
