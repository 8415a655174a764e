#pragma once
// The payroll tests' databases: the purchasing fixture, two departments with their employees in
// and out of service, and two processes.
#include "purchasing/PurchaseFixture.h"

namespace fixture {

inline void seedPayroll(db::Connection& c) {
  for (const char* d : {"生产部", "销售部"}) c.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QString::fromUtf8(d)});
  const char* staff[][4] = {{"E1", "张三", "生产部", "√"}, {"E2", "李四", "销售部", "√"}, {"E3", "王五", "生产部", ""},
                            {"E4", "赵六", "生产部", "√"}};
  for (const auto& s : staff)
    c.execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 部门, 是否在职) values (?, ?, ?, ?)"),
              {QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), QString::fromUtf8(s[2]), QString::fromUtf8(s[3])});
  c.execute(QStringLiteral("insert into gxset (eef, 工序名称, mincen) values (1, '打磨', 'A1')"));
  c.execute(QStringLiteral("insert into gxset (eef, 工序名称, mincen) values (2, '抛光', 'A2')"));
}

}  // namespace fixture
