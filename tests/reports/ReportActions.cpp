// Every registered report's build in the reliability harness: the window opened as the menu opens
// it (a report of handed-over keys, as its drill-down opens it, for the fixture's partner), its
// work table holding a row of its own, then the refresh. A build failing anywhere leaves that row
// and the grid as they were; the bad-input corpus goes into every filter a person types into.
#include "app/RegisterForms.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "widgets/form/Forms.h"
#include "widgets/report/ReportWindow.h"

namespace report_actions {

using namespace harness;

namespace {

void open(Session& s, const ReportSpec& def) {
  QVariantMap keys;
  for (const ReportFilter& f : def.filters)
    if (f.kind == ReportFilter::Kind::Key) keys.insert(f.name, QStringLiteral("华丰五金"));
  auto* w = qobject_cast<ReportWindow*>(Forms::show(def.form));
  if (w && !keys.isEmpty()) w->showFor(keys, Clock::today().addDays(-30), Clock::today());
  s.form = w;
  // A row no build writes: a build that fails must leave it.
  s.work().execute(QStringLiteral("insert into %1 default values").arg(def.workTable));
}

// The movement reports read the business database's lines straight: one line of today in each
// source, so that a clean build stores rows.
void seedMovement(Session& s, const QString& report) {
  static const QHash<QString, QStringList> sources{
      {QStringLiteral("LLhzB"), {QStringLiteral("Clinliao"), QStringLiteral("领料部门"), QStringLiteral("领料人")}},
      {QStringLiteral("TLhzBB"), {QStringLiteral("Ctuiliao"), QStringLiteral("退料部门"), QStringLiteral("退料人")}},
      {QStringLiteral("CPjchzb"), {QStringLiteral("CPjc"), QStringLiteral("部门"), QStringLiteral("入库人")}},
      {QStringLiteral("DbmxB"), {QStringLiteral("Cdiaobo"), QStringLiteral("调出仓"), QStringLiteral("调入仓")}}};
  const QStringList src = sources.value(report);
  if (src.isEmpty()) return;
  s.business().execute(QStringLiteral("insert into %1 (%2, %3, 货品编码, 品名规格, 单位, 数量, 金额, 日期, 单号) "
                                      "values ('一车间', '张三', 'G1', '货品一', '个', 1, 2, ?, 'N1')")
                           .arg(src.at(0), src.at(1), src.at(2)),
                       {Clock::today().toString(QStringLiteral("yyyy/MM/dd"))});
}

}  // namespace

LORVAN_ACTIONS(reports) {
  registerAllForms();
  for (const QString& name : ReportWindow::registered()) {
    const ReportSpec def = ReportWindow::definitionOf(name);
    if (!def.build || def.workTable.isEmpty()) continue;
    bool typed = false, period = false;
    for (const ReportFilter& f : def.filters) {
      typed = typed || f.kind == ReportFilter::Kind::List || f.kind == ReportFilter::Kind::Text;
      period = period || f.kind == ReportFilter::Kind::Period;
    }
    r.add({name + QStringLiteral(" 汇总"), name, [name](Session& s) { seedMovement(s, name); }, [def](Session& s) { open(s, def); },
           [period](Session& s) {
             // A report without a period builds at opening and has no refresh button: the same build runs.
             if (period) clickIn(s.form, QStringLiteral("Command4"));
             else if (auto* w = qobject_cast<ReportWindow*>(s.form.data())) w->Command4_Click();
           },
           typed});
  }
}

}  // namespace report_actions
