#pragma once
// The purchase fixture's goods and warehouses, plus what material documents use: departments and
// their staff, a process with its own stock of G1 in 原料仓, and a material plan.
#include "purchasing/PurchaseFixture.h"

namespace fixture {

inline void seedMaterial(db::Connection& c) {
  for (const char* d : {"车间一", "车间二"}) c.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QString::fromUtf8(d)});
  const char* staff[][3] = {{"E1", "王五", "车间一"}, {"E2", "赵六", "车间一"}, {"E3", "钱七", "车间二"}};
  for (const auto& s : staff)
    c.execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 部门) values (?, ?, ?)"),
              {QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), QString::fromUtf8(s[2])});
  // Process 打磨 keeps its stock in column A3: 4 of G1 in 原料仓.
  c.execute(QStringLiteral("insert into gxset (eef, 工序名称) values (3, ?)"), {QStringLiteral("打磨")});
  c.execute(QStringLiteral("update FCkuchun set A3 = 4 where 货品编码 = 'G1' and 分仓库名 = ?"), {QStringLiteral("原料仓")});
  c.execute(QStringLiteral("update kuchun set A3 = 4 where 货品编码 = 'G1'"));
  c.execute(QStringLiteral("insert into Gjjgx (工序名称, 所属工种) values (?, 'G1')"), {QStringLiteral("打磨")});
}

// Material plan YL-2024/05/01-0001: G1 6 open, G2 3 open, G3 fully drawn; open needs G1 20, G2 1.
inline void seedPlan(db::Connection& c, const QString& plan = QStringLiteral("YL-2024/05/01-0001")) {
  struct PlanLine {
    const char* code;
    const char* name;
    double open;
  };
  const PlanLine lines[] = {{"G1", "螺丝 M6", 6}, {"G2", "垫片", 3}, {"G3", "钢板 2mm", 0}};
  for (const PlanLine& l : lines)
    c.execute(QStringLiteral("insert into ScylJH (单号, 开单日期, 生产批次, 原料编码, 原料名称, 单位, 货品属性, 参考单价, 计划用料数量, "
                             "未领用数量, 参考金额) values (?, '2024/05/01', 'B7', ?, ?, '个', '原材料', 2, ?, ?, 0)"),
              {plan, QString::fromUtf8(l.code), QString::fromUtf8(l.name), l.open, l.open});
  c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 业务员, 执行完毕) "
                           "values ('2024/05/01', '用料计划', ?, '车间一', 0, 'ScylJH', 'B7', '否')"),
            {plan});
  c.tryExecute(QStringLiteral("insert into scquehuo (原料编码, 原料名称, 单位, 参考单价, 计划用料数量) values ('G1', '螺丝 M6', '个', 2, 20)"));
  c.tryExecute(QStringLiteral("insert into scquehuo (原料编码, 原料名称, 单位, 参考单价, 计划用料数量) values ('G2', '垫片', '个', 2, 1)"));
}

inline QStringList materialTables() {
  return QStringLiteral("kuchun FCkuchun Clinliao ScylJH scquehuo SearchDG").split(' ');
}

}  // namespace fixture
