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
}

}  // namespace db
