/*
 * Turns a buffered document line into a typed goods line, field by field from its column names.
 */
#include "purchasing/GoodsLine.h"

#include "widgets/LineBuffer.h"
#include "core/NumberFormat.h"

namespace purchasing {

GoodsLine goodsLine(const docs::Line& l, const QString& priceColumn) {
  GoodsLine g;
  g.code = l.get(QStringLiteral("货品编码"));
  g.name = l.get(QStringLiteral("品名规格"));
  g.category = l.get(QStringLiteral("货品类别"));
  g.attribute = l.get(QStringLiteral("货品属性"));
  g.unit = l.get(QStringLiteral("单位"));
  // The price column differs between documents, so the caller names it.
  g.price = fmt::toNumber(l.get(priceColumn));
  // Parsed into an optional, so a count not entered stays empty instead of becoming a number.
  g.count = fmt::parse(l.get(QStringLiteral("件数")));
  g.quantity = fmt::toNumber(l.get(QStringLiteral("数量")));
  g.amount = fmt::toNumber(l.get(QStringLiteral("金额")));
  g.remark = l.get(QStringLiteral("备注"));
  return g;
}

}  // namespace purchasing
