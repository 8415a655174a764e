#include "core/Salesmen.h"

#include "platform/Recordset.h"
#include "core/Session.h"

namespace staff {

void openSalesmanRs(db::Connection& c, db::Recordset& rs) {
  // Readers test only for the check mark; "no" may be empty text or one blank.
  rs.open(c, QStringLiteral("select * from ygzl where rtrim(业务员) = ? and rtrim(是否在职) = ? order by 员工编号, ID"),
          {QStringLiteral("√"), QStringLiteral("√")});
}

void openSalesmanRs(db::Connection& c) { openSalesmanRs(c, app::session().SalesmanRs); }

}  // namespace staff
