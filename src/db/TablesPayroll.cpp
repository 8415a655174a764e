// Payroll (business): job types, the piece-rate and time wage lines. The lines are written by the
// payroll lists and, for piece work, by the production documents.
#include "db/Schema.h"

namespace db {

namespace {
TableDef wageLines(const QString& table, const QString& kind) {
  return TableDef{table, Store::Business,
                  {text(QStringLiteral("部门")), text(QStringLiteral("姓名")), text(QStringLiteral("日期")),
                   text(kind + QStringLiteral("工种")), text(kind + QStringLiteral("工序")), number(kind + QStringLiteral("数量")),
                   number(QStringLiteral("工价")), number(QStringLiteral("合计金额")), serial()},
                  {},
                  {{QStringLiteral("日期")}}};
}
}  // namespace

void addPayrollTables(QList<TableDef>& out) {
  out << TableDef{QStringLiteral("Gjjgz"), Store::Business,
                  {text(QStringLiteral("工种")), text(QStringLiteral("类型")), serial()},
                  {},
                  {{QStringLiteral("类型")}}};
  out << wageLines(QStringLiteral("GjjLL"), QStringLiteral("计件"));
  out << wageLines(QStringLiteral("GjsLL"), QStringLiteral("计时"));
  {
    // Other pay items per person and day: thirteen amounts, empty when not entered.
    TableDef t{QStringLiteral("GqitaB"), Store::Business, {serial()}, {}, {}};
    t.columns << texts(QStringLiteral("部门 姓名 日期"));
    for (int i = 1; i <= 13; ++i) t.columns << number(QStringLiteral("A%1").arg(i), QString());
    out << t;
  }
}

}  // namespace db
