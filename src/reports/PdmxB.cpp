// The stocktake lines of a period, straight from the business database in the order they were
// saved; gains and losses keep their sign.
#include "widgets/report/ReportWindow.h"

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
  s.periodBinds = true;
  s.firstRowCurrent = true;
  const QStringList fields = QStringLiteral("盘点仓 货品编码 品名规格 单位 盈亏数量 成本价格 金额 日期").split(QLatin1Char(' '));
  // Screen widths are shares of a window 9000 twips wide, the date's fixed; on paper no 品名规格,
  // and the cost price before the gain or loss.
  const int screen[] = {1000, 900, 1600, 750, 1000, 1000, 1200, 1000};
  const int paper[] = {1395, 2130, 0, 795, 1200, 1110, 1335, 975};
  const int order[] = {0, 1, 2, 3, 5, 4, 6, 7};
  for (int i = 0; i < fields.size(); ++i) {
    ReportColumn c{fields[i], fields[i], screen[i]};
    c.align = i >= 4 && i <= 6 ? Align::Right : Align::Left;
    c.print = paper[i];
    c.printOrder = order[i];
    if (i == 5 || i == 6) c.screenPattern = c.pattern = QStringLiteral("##0.00");
    s.columns << c;
  }
  s.columns[3].printAlign = int(Align::Center);
  s.columns[7].printAlign = int(Align::Right);
  s.columns[7].fixedWidth = true;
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
