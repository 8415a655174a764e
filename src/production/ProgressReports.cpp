// The printed production progress (ScjdR): a block per plan header with its fields and the column
// captions, under it each plan line with the completion captions, then the line's completions.
#include "platform/Report.h"
#include "widgets/form/DataEnvironment.h"

namespace {

report::Layout progressLayout() {
  using report::Align;
  const QString quantity = QStringLiteral("##0.####");
  report::Layout l;
  l.name = QStringLiteral("ScjdR");
  l.caption = QStringLiteral("产品生产进度");
  l.title = QStringLiteral("产品生产进度");
  // A header row is a distinct batch and dates of its plan: a plan listed twice prints two blocks.
  l.groupBy = {QStringLiteral("生产批次"), QStringLiteral("单号"), QStringLiteral("开工日期"), QStringLiteral("完工日期")};
  l.groupHeader = {{QStringLiteral("生产批次:"), QStringLiteral("生产批次")},
                   {QStringLiteral("单号:"), QStringLiteral("单号")},
                   {QStringLiteral("开工日期:"), QStringLiteral("开工日期")},
                   {QStringLiteral("完工日期:"), QStringLiteral("完工日期")}};
  l.captionsPerGroup = true;
  l.columns = {report::column(QStringLiteral("产品编码"), {}, 1110),
               report::column(QStringLiteral("产品名称"), {}, 2235),
               report::column(QStringLiteral("单位"), {}, 840),
               report::column(QStringLiteral("计划数量"), QStringLiteral("数量"), 1170, Align::Right, quantity),
               report::column(QStringLiteral("未完工数量"), QStringLiteral("日期"), 1275),
               report::column(QStringLiteral("完工数量"), QStringLiteral("入库仓"), 1290, Align::Right)};
  l.subGroupBy = {QStringLiteral("行")};
  l.subGroupFields = {QStringLiteral("产品编码"), QStringLiteral("产品名称"), QStringLiteral("单位"),
                      QStringLiteral("计划数量"), QStringLiteral("未完工数量"), QStringLiteral("完工数量")};
  l.subGroupCaptions = {{}, {}, {}, QStringLiteral("数量"), QStringLiteral("日期"), QStringLiteral("入库仓")};
  l.rowWhen = QStringLiteral("完工");
  l.pageFooterDate = QStringLiteral("yyyy年M月d日");
  return l;
}

}  // namespace

LORVAN_REPORTS(Progress) {
  // One row per completion under its line and plan header, and one for a line without any.
  dataenv::addCommand(dataenv::plainCommand(
      QStringLiteral("ScJDP"), dataenv::Source::Work,
      QStringLiteral("select p.ID as 序, p.生产批次, p.单号, p.开工日期, p.完工日期, l.ID as 行, l.产品编码, l.产品名称, l.单位, "
                     "l.生产计划数量 as 计划数量, l.未完工数量, l.生产计划数量 - l.未完工数量 as 完工数量, "
                     "w.数量, w.开单日期 as 日期, w.入库仓, w.ID as 完工 "
                     "from scjd_temp p left join ScJH l on l.单号 = p.单号 "
                     "left join Scwgb w on w.生产计划单号 = l.单号 and w.产品编码 = l.产品编码 "
                     "order by p.ID, l.ID, w.ID")));
  dataenv::addLayout(QStringLiteral("ScjdR"), QStringLiteral("ScJDP"), progressLayout);
}
