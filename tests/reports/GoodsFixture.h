#pragma once
// Goods, units and the lines of May 2024 for the goods sales and purchase reports, with the
// fixture day 31 May 2024, so the reports open on May.
#include <algorithm>

#include <QSqlQuery>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "purchasing/LedgerFixture.h"

namespace goodsfixture {

using ledgerfixture::rows;

struct Line {
  const char* table;
  const char* number;
  const char* date;
  const char* partner;
  const char* code;
  const char* name;
  const char* unit;
  double price, quantity, amount;
};

// Sales: in xssp_temp order (invoices, returns, cash sales; customers descending by their bytes,
// then date) the lines get the IDs in the comments. G1 is counted in 个: 箱 by its own rule (12),
// 盒 by the rule for all goods (100), 吨 by none; X9 has no goods row; A'1's base unit "个 " is
// trimmed. A return stored negative enters positive; the April line stays out.
inline const Line kSales[] = {
    {"xskd", "KD-2024/05/02-0001", "2024/05/02", "宏达", "G1", "螺丝", "个", 2, 10, 20},         // 1
    {"xskd", "KD-2024/05/03-0001", "2024/05/03", "宏达", "G1", "螺丝", "箱", 24, 2, 48},         // 2
    {"xskd", "KD-2024/05/06-0001", "2024/05/06", "宏达", "G1", "螺丝", "吨", 1, 1, 1},           // 3
    {"xskd", "KD-2024/05/31-0001", "2024/05/31", "O'Neil", "A'1", "垫片", "个", 1.5, 4, 6},      // 4
    {"xskd", "KD-2024/04/30-0001", "2024/04/30", "宏达", "G1", "螺丝", "个", 1, 99, 99},
    {"XStuihuo", "XT-2024/05/04-0001", "2024/05/04", "宏达", "G1", "螺丝", "盒", 150, 1, 150},   // 5
    {"XStuihuo", "XT-2024/05/01-0001", "2024/05/01", "O'Neil", "X9", "无库存", "件", 1.5, -2, -3}, // 6
    {"XKXSb", "XK-2024/05/05-0001", "2024/05/05", "散客", "G1", "螺丝 新", "个", 2.5, 1, 2.5},    // 7
};

// Purchases: receipts, then returns. By goods code descending CSsp_temp numbers them 1 to 5 as
// "G1 箱, G1 个, A'1; X9, G1" (by ascending code, for the detail: "A'1, G1 箱, G1 个; G1, X9"); by
// supplier descending CS_temp as listed. 箱 with a trailing blank is trimmed to 12 个; X9's return
// of 0.004 rounds to nothing.
inline const Line kPurchases[] = {
    {"Csouhuo", "SH-2024/05/02-0001", "2024/05/02", "华丰", "G1", "螺丝", "箱 ", 20, 2, 40.004},
    {"Csouhuo", "SH-2024/05/03-0001", "2024/05/03", "华丰", "G1", "螺丝", "个", 1.5, 6, 9},
    {"Csouhuo", "SH-2024/05/31-0001", "2024/05/31", "O'Brien", "A'1", "垫片", "个", 1, 5, 5},
    {"Csouhuo", "SH-2024/04/30-0001", "2024/04/30", "华丰", "G1", "螺丝", "个", 1, 99, 99},
    {"Ctuihuo", "TH-2024/05/01-0001", "2024/05/01", "华丰", "G1", "螺丝", "个", 1.5, -2, -3},
    {"Ctuihuo", "TH-2024/05/04-0001", "2024/05/04", "O'Brien", "X9", "无库存", "件", 2, 1, 0.004},
};

inline void addLine(db::Connection& c, const Line& l) {
  const QString table = QString::fromLatin1(l.table);
  const bool purchase = table.startsWith('C');
  c.execute(QStringLiteral("insert into %1 (单号, 日期, %2, 货品编码, 品名规格, 单位, %3, 数量, 金额) values (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table, purchase ? QStringLiteral("供应商") : QStringLiteral("客户"),
                     purchase ? QStringLiteral("成本价格") : QStringLiteral("单价")),
            {QString::fromUtf8(l.number), QString::fromUtf8(l.date), QString::fromUtf8(l.partner), QString::fromUtf8(l.code),
             QString::fromUtf8(l.name), QString::fromUtf8(l.unit), l.price, l.quantity, l.amount});
}

// kuchun and DwHS: the goods, their base units and the conversions of the factor table.
inline void addUnits(db::Connection& c) {
  c.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单位) values ('G1', '螺丝', '个'), ('G2', '垫圈', ' 个'), "
                           "('A''1', '垫片', '个 ')"));
  c.execute(QStringLiteral("insert into DwHS (货品编码, 默认单位, 默认数量, 换算单位, 换算数量) values "
                           "('G1', '个', 12, '箱', 1), ('', '个', 10, '箱', 1), ('', '个', 100, '盒', 1), "
                           "('G2', '个', 6, '箱', 1), ('G2', '个', 8, '箱', 1), ('', '个', 5, '袋', 1), ('', '个', 4, '袋', 1), "
                           "('G1', '个', 3, '包', 0), ('G2', '个', 3, '包', 0), ('', '个', 2, '包', 1)"));
}

inline void start(db::Connection& business) {
  Clock::setFixed(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
  addUnits(business);
  for (const Line& l : kSales) addLine(business, l);
  for (const Line& l : kPurchases) addLine(business, l);
  business.execute(QStringLiteral("insert into gonyin (供应商) values ('华丰'), ('O''Brien'), ('无货商')"));
}

// Net purchases per key (供应商 or 货品编码) over May straight from the sources, each amount at two
// decimals, as "key|amount" in the key's descending byte order.
inline QStringList directPurchaseSums(db::Connection& business, const QString& key) {
  const QString from = "2024/05/01", to = "2024/05/31";
  QSqlQuery q = business.select(
      QStringLiteral("select k, sum(a) from (select %1 as k, round(cast(金额 as numeric), 2) as a from Csouhuo where 日期 >= ? and 日期 <= ? "
                     "union all select %1, -round(cast(金额 as numeric), 2) from Ctuihuo where 日期 >= ? and 日期 <= ?) lines group by k")
          .arg(key),
      {from, to, from, to});
  QList<QPair<QByteArray, QString>> sums;
  while (q.next()) sums << qMakePair(q.value(0).toString().toUtf8(), QString::number(q.value(1).toDouble() + 0.0, 'f', 2));   // no "-0.00"
  std::sort(sums.begin(), sums.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QStringList out;
  for (const auto& [k, sum] : sums) out << QString::fromUtf8(k) + '|' + sum;
  return out;
}

inline const char* kMay = "2024/05/01  到  2024/05/31";

}  // namespace goodsfixture
