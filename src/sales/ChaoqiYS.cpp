// The overdue receivables: sales invoices past their collection deadline with money still open.
#include "platform/Clock.h"
#include "widgets/report/ReportColumns.h"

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
  s.binds = [](const QDate&, const QDate&) { return QVariantList{Clock::dateText(Clock::today())}; };
  s.firstRowCurrent = true;
  using reportcolumns::of;
  s.columns = reportcolumns::named({{"日期", 1000, "开单日期"}, {"业务类型", 0, "类型"}, {"单号", 1800}, {"名称", 1000, "客户"},
                                    {"金额", 0}, {"备注", 0}, {"表", 0}, {"业务员", 1000}, {"仓库", 0}, {"已付金额", 0, "已收金额"},
                                    {"已退金额", 0}, {"未付款", 1000, "未收款"}, {"合同号", 0}, {"收款期限", 1000}, {"执行完毕", 0},
                                    {"ID", 0}});
  reportcolumns::each(s.columns, {"金额", "已付金额", "已退金额", "未付款"}, [](ReportColumn& c) { c.align = Align::Right; });
  reportcolumns::printed(s.columns, {{"业务员", 900}, {"日期", 1300}, {"单号", 2600}, {"名称", 1500}, {"未付款", 1200}, {"收款期限", 1300}});
  of(s.columns, "业务员").printAlign = int(Align::Center);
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
