// The payroll operations that the process picker and the unit-conversion dialog read (business).
#include "db/Schema.h"

namespace db {

void addGoodsTables(QList<TableDef>& out) {
  // An operation whose job type is a goods code names a production process of that goods.
  out << TableDef{QStringLiteral("Gjjgx"), Store::Business,
                  {text(QStringLiteral("工序名称")), text(QStringLiteral("所属工种")), number(QStringLiteral("工价")),
                   text(QStringLiteral("类型")), serial()},
                  {},
                  {{QStringLiteral("所属工种")}}};
}

}  // namespace db
