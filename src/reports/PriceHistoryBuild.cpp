#include "reports/PriceHistoryBuild.h"

#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "reports/WorkTable.h"

namespace pricehistory {

const Setting& customers() {
  static const Setting s{{{QStringLiteral("xskd"), QStringLiteral("单价")}, {QStringLiteral("XKXSb"), QStringLiteral("单价")}},
                         QStringLiteral("客户"),
                         QStringLiteral("⊕- 所有客户"),
                         QStringLiteral("Khbj_T"),
                         QStringLiteral("khbj")};
  return s;
}

const Setting& suppliers() {
  static const Setting s{{{QStringLiteral("Csouhuo"), QStringLiteral("成本价格")}},
                         QStringLiteral("供应商"),
                         QStringLiteral("⊕- 所有供应商"),
                         QStringLiteral("Gysbj_T"),
                         QStringLiteral("Gysbj")};
  return s;
}

namespace {

using db::dialect::JsonColumn;
using db::dialect::JsonType;

const QList<JsonColumn>& copiedColumns() {
  static const QList<JsonColumn> c{{QStringLiteral("dt"), JsonType::Text},    {QStringLiteral("who"), JsonType::Text},
                                   {QStringLiteral("code"), JsonType::Text},  {QStringLiteral("name"), JsonType::Text},
                                   {QStringLiteral("price"), JsonType::Number}, {QStringLiteral("n"), JsonType::Integer}};
  return c;
}

// The period's lines of every source, in the order they are numbered: source by source, each by
// partner descending, then as they were written.
QList<QVariantList> periodLines(db::Connection& business, const Setting& s, const Choice& choice) {
  QString where = QStringLiteral(" where 日期 >= ? and 日期 <= ?");
  QVariantList binds{choice.from.toString(QStringLiteral("yyyy/MM/dd")), choice.to.toString(QStringLiteral("yyyy/MM/dd"))};
  if (choice.partner != s.everyone) {
    where += QStringLiteral(" and ") + db::dialect::rtrimEquals(s.partner);
    binds << choice.partner;
  }
  QStringList codes;
  for (const QString& code : choice.goods)
    if (!codes.contains(code)) codes << code;
  if (!codes.isEmpty()) {
    QStringList marks;
    for (const QString& code : codes) {
      marks << QStringLiteral("rtrim(?)");
      binds << code;
    }
    where += QStringLiteral(" and rtrim(货品编码) in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  QList<QVariantList> out;
  for (const Source& source : s.sources) {
    QSqlQuery q = business.select(QStringLiteral("select 日期, coalesce(%1, ''), 货品编码, 品名规格, %2 from %3%4 "
                                                 "order by coalesce(%1, '') desc, ID")
                                      .arg(s.partner, source.price, source.table, where),
                                  binds);
    while (q.next())
      out << QVariantList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          fmt::roundMoney(q.value(4).toDouble()), int(out.size()) + 1};
  }
  return out;
}

constexpr int kNewest = 7;   // 报价五 among the folded columns; the k-th older price stands at kNewest - k

QStringList foldedColumns() {
  return QStringLiteral("货品编码 货品名称 单位 报价一 报价二 报价三 报价四 报价五 参考单价 ID").split(QLatin1Char(' '));
}

QVariantList emptyLine(int id) {
  QVariantList line{QString(""), QString(""), QString("")};
  for (int i = 0; i < 6; ++i) line << QVariant();
  line << id;
  return line;
}

// Folds the joined rows (partner, goods, newest first) into the lines of the work table.
QList<QVariantList> fold(QSqlQuery& joined) {
  QList<QVariantList> lines;
  QString partner, code;
  qint64 cents = 0;
  int older = 0, current = -1;
  while (joined.next()) {
    const QString rowPartner = joined.value(1).toString(), rowCode = joined.value(2).toString();
    const double price = fmt::roundMoney(joined.value(5).toDouble());
    const qint64 rowCents = fmt::toCents(price);
    // An empty partner, sorting first, gets neither a separator nor a partner line.
    const bool newPartner = current < 0 ? !rowPartner.isEmpty() : rowPartner != partner;
    if (newPartner) {
      lines << emptyLine(int(lines.size()) + 1);
      QVariantList named = emptyLine(int(lines.size()) + 1);
      named[1] = rowPartner;
      lines << named;
    }
    if (current < 0 || newPartner || rowCode != code) {
      QVariantList goods = emptyLine(int(lines.size()) + 1);
      goods[0] = rowCode;
      goods[1] = joined.value(3).toString();
      goods[2] = joined.value(4).toString();
      goods[kNewest] = price;
      goods[kNewest + 1] = fmt::roundMoney(joined.value(6).toDouble());
      lines << goods;
      current = int(lines.size()) - 1;
      older = 0;
    } else if (rowCents != cents && ++older <= 4) {
      lines[current][kNewest - older] = price;
    }
    partner = rowPartner;
    code = rowCode;
    cents = rowCents;
  }
  return lines;
}

}  // namespace

void build(db::Connection& business, db::Connection& work, const Setting& s, const Choice& choice) {
  db::Transaction tx(business);
  db::dialect::lockTable(business, s.lines);
  business.execute(QStringLiteral("delete from %1").arg(s.lines));
  const QList<QVariantList> copied = periodLines(business, s, choice);
  if (!copied.isEmpty())
    business.execute(QStringLiteral("insert into %1 (日期, %2, 货品编码, 品名规格, 单价, ID) select dt, who, code, name, price, n from %3")
                         .arg(s.lines, s.partner, db::dialect::jsonRows(business, copiedColumns())),
                     {db::dialect::jsonArray(business, copiedColumns(), copied)});
  // Goods missing from kuchun drop out here. Of two lines of one day the one written later is newer.
  QSqlQuery joined = business.select(QStringLiteral("select t.日期, t.%2, t.货品编码, t.品名规格, k.单位, t.单价, k.单价 from %1 t "
                                                    "inner join kuchun k on t.货品编码 = k.货品编码 "
                                                    "order by t.%2, t.货品编码, t.日期 desc, t.ID desc")
                                         .arg(s.lines, s.partner));
  const QList<QVariantList> lines = fold(joined);
  worktable::refill(work, s.folded, foldedColumns(), [&lines](worktable::Writer& out) {
    for (const QVariantList& line : lines) out.add(line);
  });
  tx.commit();
}

}  // namespace pricehistory
