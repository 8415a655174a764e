// The overdue receivables: sales invoices past their collection deadline with money still open.
#include "platform/Clock.h"
#include "widgets/report/ReportWindow.h"

LORVAN_REPORT(ChaoqiYS) {
  using report::Align;
  using Does = ReportButton::Does;
  ReportSpec s;
  s.form = QStringLiteral("ChaoqiYS");
  s.caption = s.exportTitle = QStringLiteral("超期应收款");
  // Deadlines and open amounts are stored as text ("yyyy/mm/dd", money text) and compared as text:
  // a deadline of today is not yet overdue, and an open amount of "0.00", "0", empty or negative is
  // not open. Equal deadlines keep their entry order. Read once: a receipt saved meanwhile shows
  // when the list is opened again.
  s.rowsFrom = QStringLiteral("SearchDG where 收款期限 < ? and 未付款 > '0.00' and 业务类型 = '销售开单' order by 收款期限, ID");
  s.binds = [] { return QVariantList{Clock::dateText(Clock::today())}; };
  s.firstRowCurrent = true;
  const QStringList fields = QStringLiteral("日期 业务类型 单号 名称 金额 备注 表 业务员 仓库 已付金额 已退金额 未付款 合同号 收款期限 执行完毕 ID")
                                 .split(QLatin1Char(' '));
  const QStringList headings = QStringLiteral("开单日期 类型 单号 客户 金额 备注 表 业务员 仓库 已收金额 已退金额 未收款 合同号 收款期限 执行完毕 ID")
                                   .split(QLatin1Char(' '));
  const int screen[] = {1000, 0, 1800, 1000, 0, 0, 0, 1000, 0, 0, 0, 1000, 0, 1000, 0, 0};
  for (int i = 0; i < fields.size(); ++i) {
    ReportColumn c{fields[i], headings[i], screen[i]};
    if (i == 4 || i == 9 || i == 10 || i == 11) c.align = Align::Right;
    s.columns << c;
  }
  // On paper: 业务员, 开单日期, 单号, 客户, 未收款, 收款期限.
  const struct { int column, width, order; } paper[] = {{7, 900, 0}, {0, 1300, 1}, {2, 2600, 2}, {3, 1500, 3}, {11, 1200, 4}, {13, 1300, 5}};
  for (const auto& p : paper) {
    s.columns[p.column].print = p.width;
    s.columns[p.column].printOrder = p.order;
  }
  s.columns[7].printAlign = int(Align::Center);
  s.widthBase = 7500;
  ReportDrill invoice;
  invoice.dateField = QStringLiteral("日期");
  invoice.numberField = QStringLiteral("单号");
  s.drills = {invoice};
  s.buttons = {{QStringLiteral("Command4"), QStringLiteral("单据"), Does::Drill},
               {QStringLiteral("Command1"), QStringLiteral("导出Excel"), Does::Export},
               {QStringLiteral("Command2"), QStringLiteral("报表打印"), Does::Print},
               {QStringLiteral("Command3"), QStringLiteral("关闭"), Does::Close}};
  s.print.layout = s.print.caption = QStringLiteral("DataReport6");
  s.print.title = QStringLiteral("超　期　应　收　款");
  s.print.topFields = {{QStringLiteral("类型:销售开单"), QString(), 0, false, Align::Right}};
  s.print.pageFooterTime = true;
  s.widthTwips = 6585;
  s.heightTwips = 3435;
  return s;
}
