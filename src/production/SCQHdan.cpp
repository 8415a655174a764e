// The shortage list "缺货单": every material whose open need exceeds its stock, with the missing
// quantity in red; rows are marked for the printed shortage list, each mark stored at once.
#include "widgets/form/DataEnvironment.h"
#include "widgets/report/ReportColumns.h"
#include "widgets/report/ReportMarks.h"
#include "widgets/report/ReportWindow.h"

namespace {
const QString kMark = QStringLiteral("√");

// The materials needed beyond their total stock; the print takes the marked ones of these.
QString shortageFrom(const QString& condition) {
  return QStringLiteral("(select q.*, k.库存数量, q.计划用料数量 - k.库存数量 as 缺货数量 from scquehuo q "
                        "join kuchun k on rtrim(k.货品编码) = rtrim(q.原料编码) where q.计划用料数量 > k.库存数量) s") +
         condition + QStringLiteral(" order by ID");
}
}  // namespace

LORVAN_REPORT(SCQHdan) {
  using report::Align;
  using Does = ReportButton::Does;
  ReportSpec s;
  s.form = QStringLiteral("SCQHdan");
  s.caption = s.print.caption = QStringLiteral("缺货单");
  s.print.title = s.exportTitle = QStringLiteral("缺 货 单");
  s.rowsFrom = shortageFrom(QString());
  s.firstRowCurrent = true;
  s.failure = QStringLiteral("读取失败：");
  s.failureTitle = QStringLiteral("提示");
  using reportcolumns::of;
  // The columns share the window's width in these proportions of 8800.
  s.columns = reportcolumns::named({{"原料编码", 800}, {"原料名称", 2400}, {"单位", 800}, {"参考单价", 1000}, {"计划用料数量", 1200},
                                    {"库存数量", 800}, {"缺货数量", 800}, {"选择", 500}, {"ID", 0}});
  reportcolumns::each(s.columns, {"单位", "选择"}, [](ReportColumn& c) { c.align = Align::Center; });
  reportcolumns::each(s.columns, {"参考单价", "计划用料数量", "库存数量", "缺货数量"}, [](ReportColumn& c) { c.align = Align::Right; });
  of(s.columns, "参考单价").pattern = QStringLiteral("##0.00");
  reportcolumns::each(s.columns, {"计划用料数量", "库存数量", "缺货数量"}, [](ReportColumn& c) { c.pattern = QStringLiteral("##0.####"); });
  of(s.columns, "缺货数量").colour = 0xff0000;
  reportcolumns::printed(s.columns, {{"原料编码", 1200}, {"原料名称", 2400}, {"单位", 700}, {"参考单价", 1000}, {"计划用料数量", 1200},
                                     {"库存数量", 1000}, {"缺货数量", 1000}});
  s.widthBase = 8800;
  s.parts = {ReportMarksColumn::part(
      {QStringLiteral("选择"), QStringLiteral("ID"), QStringLiteral("scquehuo"), QStringLiteral("选择"), QStringLiteral("ID"), kMark})};
  s.buttons = {{QStringLiteral("Command1"), QStringLiteral("生成缺货单"), Does::Print},
               {.name = QStringLiteral("Command2"), .caption = QStringLiteral(" 全选 "), .does = Does::Run,
                .run = [](ReportWindow& w) { w.part<ReportMarksColumn>()->markAll(true); }},
               {.name = QStringLiteral("Command3"), .caption = QStringLiteral(" 全清 "), .does = Does::Run,
                .run = [](ReportWindow& w) { w.part<ReportMarksColumn>()->markAll(false); }},
               {QStringLiteral("Command4"), QStringLiteral("导出Excel"), Does::Export}};
  // The print reads the marked rows still short when it is asked for.
  s.print.layout = QStringLiteral("QuehuoR");
  s.print.command = QStringLiteral("QuehuoP");
  s.printsTable = true;
  s.widthTwips = 8895;
  s.heightTwips = 5400;
  return s;
}

LORVAN_REPORTS(SCQHdan) {
  QStringList fields;
  for (const ReportColumn& c : lorvan_report_SCQHdan().columns) fields << c.field;
  dataenv::Command c = dataenv::plainCommand(QStringLiteral("QuehuoP"), dataenv::Source::Business,
                                             QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QStringLiteral(" from ") +
                                                 shortageFrom(QStringLiteral(" where 选择 = ?")));
  c.binds = [] { return QVariantList{kMark}; };
  dataenv::addCommand(c);
}
