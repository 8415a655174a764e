// The printed wage line lists: each prints the rows its list holds.
#include "platform/Report.h"
#include "widgets/DataEnvironment.h"

namespace {

report::Layout wageLayout(const QString& name, const QString& caption, const QString& title, const QString& kind) {
  using report::Align;
  report::Layout l;
  l.name = name;
  l.caption = caption;
  l.title = title;
  l.columns = {report::column(QStringLiteral("部门"), QStringLiteral("部门"), 1200),
               report::column(QStringLiteral("姓名"), QStringLiteral("姓名"), 1000),
               report::column(QStringLiteral("日期"), QStringLiteral("日期"), 1100),
               report::column(kind + QStringLiteral("工种"), kind + QStringLiteral("工种"), 1300),
               report::column(kind + QStringLiteral("工序"), kind + QStringLiteral("工序"), 1300),
               report::column(kind + QStringLiteral("数量"), kind + QStringLiteral("数量"), 1000, Align::Right),
               report::column(QStringLiteral("工价"), QStringLiteral("工价"), 1000, Align::Right, QStringLiteral("0.0000")),
               report::column(QStringLiteral("合计金额"), QStringLiteral("合计金额"), 1200, Align::Right, QStringLiteral("0.00"))};
  return l;
}

}  // namespace

LORVAN_REPORTS(Payroll) {
  dataenv::addCommand(dataenv::plainCommand(QStringLiteral("JJgzmxC"), dataenv::Source::Business,
                                            QStringLiteral("select * from GjjLL order by ID")));
  dataenv::addLayout(QStringLiteral("JJgzmxR"), QStringLiteral("JJgzmxC"), [] {
    return wageLayout(QStringLiteral("JJgzmxR"), QStringLiteral("计件工资报表"), QStringLiteral("计件工资明细表"),
                      QStringLiteral("计件"));
  });
  dataenv::addLayout(QStringLiteral("JSgzmxR"), QStringLiteral("JJgzmxC"), [] {
    return wageLayout(QStringLiteral("JSgzmxR"), QStringLiteral("计时工资报表"), QStringLiteral("计时工资明细表"),
                      QStringLiteral("计时"));
  });
}
