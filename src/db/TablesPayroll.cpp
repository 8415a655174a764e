// Piece-rate wage lines (business): written by the production documents, listed and edited by payroll.
#include "db/Schema.h"

namespace db {

void addPayrollTables(QList<TableDef>& out) {
  out << TableDef{QStringLiteral("GjjLL"), Store::Business,
                  {text(QStringLiteral("部门")), text(QStringLiteral("姓名")), text(QStringLiteral("日期")),
                   text(QStringLiteral("计件工种")), text(QStringLiteral("计件工序")), number(QStringLiteral("计件数量")),
                   number(QStringLiteral("工价")), number(QStringLiteral("合计金额")), serial()},
                  {},
                  {{QStringLiteral("日期")}}};
  out << TableDef{QStringLiteral("GjsLL"), Store::Business,
                  {text(QStringLiteral("部门")), text(QStringLiteral("姓名")), text(QStringLiteral("日期")),
                   text(QStringLiteral("计时工种")), text(QStringLiteral("计时工序")), number(QStringLiteral("计时数量")),
                   number(QStringLiteral("工价")), number(QStringLiteral("合计金额")), serial()},
                  {},
                  {{QStringLiteral("日期")}}};
  {
    // Other pay items per person and day: thirteen amounts, empty when not entered.
    TableDef t{QStringLiteral("GqitaB"), Store::Business, {serial()}, {}, {}};
    t.columns << texts(QStringLiteral("部门 姓名 日期"));
    for (int i = 1; i <= 13; ++i) t.columns << number(QStringLiteral("A%1").arg(i), QString());
    out << t;
  }
  out << TableDef{QStringLiteral("Gjjgz"), Store::Business, texts(QStringLiteral("工种 类型")), {}, {}};
}

}  // namespace db
