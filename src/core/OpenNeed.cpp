#include "core/OpenNeed.h"

#include "core/NumberFormat.h"
#include "platform/Connection.h"

namespace need {

bool addToOpenNeed(db::Connection& c, const QString& code, double quantity) {
  return c.execute(QStringLiteral("update scquehuo set 计划用料数量 = 计划用料数量 + ? where 原料编码 = ?"),
                   {fmt::roundQuantity(quantity), code.trimmed()}) > 0;
}

void addOrCreateOpenNeed(db::Connection& c, const Material& m, double quantity) {
  c.execute(QStringLiteral("insert into scquehuo (原料编码, 原料名称, 单位, 参考单价, 计划用料数量, 选择) values (?, ?, ?, ?, ?, '') "
                           "on conflict (原料编码) do update set 计划用料数量 = scquehuo.计划用料数量 + excluded.计划用料数量"),
            {m.code.trimmed(), m.name.trimmed(), m.unit.trimmed(), m.price, fmt::roundQuantity(quantity)});
}

double openNeed(db::Connection& c, const QString& code) {
  return c.scalar(QStringLiteral("select 计划用料数量 from scquehuo where 原料编码 = ?"), {code.trimmed()}).toDouble();
}

}  // namespace need
