#pragma once
// The purchase fixture's goods and warehouses, plus what material documents use: departments and
// their staff, a process with its own stock of G1 in 原料仓, and a material plan.
#include "platform/Transaction.h"
#include "purchasing/PurchaseFixture.h"
#include "warehouse/MaterialService.h"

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

// A line of goods `code` ("品名" + code) at price 1.25.
inline docs::DocumentLine materialLine(const QString& code, double qty, const QString& process = {}, const QString& plan = {},
                                       const QString& unit = QStringLiteral("个")) {
  docs::DocumentLine l;
  l.code = code;
  l.name = QStringLiteral("品名") + code;
  l.unit = unit;
  l.category = QStringLiteral("五金");
  l.quantity = qty;
  l.price = 1.25;
  l.process = process;
  l.source = plan;
  return l;
}

// A document of 车间一 and 王五 on 2024/05/07, by 张三.
inline material::MaterialHeader materialHeader(const QString& warehouse, const QString& plan = {}) {
  material::MaterialHeader h;
  h.base = {QDate(2024, 5, 7), QStringLiteral("车间一"), warehouse, QStringLiteral("王五"), QStringLiteral("个"), QStringLiteral("张三")};
  h.department = QStringLiteral("车间一");
  h.plan = plan;
  return h;
}

// Saved under the next number of its kind, the renumber question answered yes.
inline docs::SaveOutcome saveMaterial(db::Connection& c, const material::MaterialKind& kind, const QString& warehouse,
                                      const QList<docs::DocumentLine>& lines, const QString& plan = {}) {
  material::MaterialHeader h = materialHeader(warehouse, plan);
  h.base.number = docs::nextNumber(c, kind.type(), QDate(2024, 5, 7)).value_or(QString());
  return material::saveMaterial(c, kind, h, lines, [](const QString&) { return true; });
}

// Deleted and committed; a refusal or failure is thrown.
inline void eraseMaterial(db::Connection& c, const material::MaterialKind& kind, const QString& number) {
  db::Transaction tx(c);
  material::eraseMaterial(c, kind, number, QStringLiteral("张三"));
  tx.commit();
}

// A stock column of G1: the goods total (kuchun) or its row in 原料仓 (FCkuchun).
inline double stockOfG1(db::Connection& c, const QString& table, const QString& column) {
  return c.scalar(QStringLiteral("select %1 from %2 where 货品编码 = 'G1'%3")
                      .arg(column, table, table == QLatin1String("FCkuchun") ? QStringLiteral(" and 分仓库名 = '原料仓'") : QString()))
      .toDouble();
}

}  // namespace fixture
