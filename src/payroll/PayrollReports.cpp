// The printed wage line lists: each prints the rows its list holds.
#include "payroll/PaySheet.h"
#include "platform/Report.h"
#include "widgets/form/DataEnvironment.h"

namespace {

// `kind` is the prefix of three column names as well as of their captions: 计件 gives 计件工种, 计件工序 and
// 计件数量. The remaining columns are named alike for both kinds.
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

// The pay slips: one row per slip, its caption row's cells (h…) beside its value row's (v…).
QString slipSql() {
  QStringList cells;
  // arg() replaces every %1 in the pattern, so one call fills all four places: C21 gives h.C21 as
  // hC21, v.C21 as vC21. cellRow() builds the same h and v names for the layout.
  for (const QString& c : payroll::slipCells()) cells << QStringLiteral("h.%1 as h%1, v.%1 as v%1").arg(c);
  // gmaintemp is joined to itself: a row with Y above 0 is a caption row, and its value row is the
  // one whose X equals that Y. The left join keeps a caption row that has no value row, with null
  // v cells.
  return QStringLiteral("select h.W as W, %1 from gmaintemp h left join gmaintemp v on v.X = h.Y where h.Y > 0 order by h.Y, v.ID")
      .arg(cells.join(QStringLiteral(", ")));
}

// Takes ten consecutive cells starting at `first`, so slipCells() must hold at least first + 10
// entries; the last rows of the slip start at 20 and need 30.
report::CellRow cellRow(const QString& prefix, int first, QList<report::Align> aligns, const QString& when = {}) {
  report::CellRow r{{}, std::move(aligns), when};
  for (int c = first; c < first + 10; ++c) r.fields << prefix + payroll::slipCells().at(c);
  return r;
}

report::Layout slipLayout() {
  using report::Align;
  report::Layout l;
  l.name = QStringLiteral("GztR");
  l.caption = QStringLiteral("工资条");
  l.title = QStringLiteral("工资条");
  l.slipHeading = QStringLiteral("W");
  const QList<Align> right(10, Align::Right);
  QList<Align> first = right;
  first[0] = first[1] = Align::Center;
  const QString wide = QStringLiteral("hC21");
  // Three pairs of a caption row over its value row, covering cells 0–9, 10–19 and 20–29. Only the
  // last pair names hC21 as its `when` field.
  l.slip = {cellRow(QStringLiteral("h"), 0, {}), cellRow(QStringLiteral("v"), 0, first),
            cellRow(QStringLiteral("h"), 10, {}), cellRow(QStringLiteral("v"), 10, right),
            cellRow(QStringLiteral("h"), 20, {}, wide), cellRow(QStringLiteral("v"), 20, right, wide)};
  l.pageFooter = false;
  return l;
}

}  // namespace

LORVAN_REPORTS(Payroll) {
  // The second argument of addLayout() names the command that supplies the rows, so it must match
  // a name given to addCommand(). Layouts are handed over as functions, whereas slipSql() runs
  // right here and fixes the slip's cell list at registration.
  dataenv::addCommand(dataenv::plainCommand(QStringLiteral("GztP"), dataenv::Source::Work, slipSql()));
  dataenv::addLayout(QStringLiteral("GztR"), QStringLiteral("GztP"), slipLayout);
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
