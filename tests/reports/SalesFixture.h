#pragma once
// Sales lines around May 2024 for the customer and salesperson reports, with the fixture day
// 31 May 2024, so the reports open on May.
#include <algorithm>

#include "core/Salesmen.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "purchasing/LedgerFixture.h"

namespace salesfixture {

using ledgerfixture::rows;

struct SalesLine {
  const char* table;
  const char* number;
  const char* date;
  const char* customer;
  const char* salesman;
  const char* price;   // nullptr: nothing stored, which counts 0
  double quantity, amount;
};

// In xs_temp order (invoices, returns, cash sales; customers descending by their bytes: 退货客,
// 宏达, O'Neil) the lines get the IDs in the comments. A return stored negative enters positive;
// the one before May stays out.
inline const SalesLine kLines[] = {
    {"xskd", "KD-2024/05/02-0001", "2024/05/02", "宏达", "张三", "2", 10, 20},               // 1
    {"xskd", "KD-2024/05/03-0001", "2024/05/03", "宏达", "李四", "0.333", 1, 0.333},         // 2
    {"xskd", "KD-2024/05/03-0002", "2024/05/03", "O'Neil", "张三", "12.3456", 1000, 12345.6}, // 3
    {"xskd", "KD-2024/04/30-0001", "2024/04/30", "O'Neil", "张三", "1", 99, 99},
    {"XStuihuo", "XT-2024/05/04-0001", "2024/05/04", "宏达", "张三", "2", 2, 4},           // 5
    {"XStuihuo", "XT-2024/05/06-0001", "2024/05/06", "O'Neil", "李四", "-1.5", -2, -3},    // 6
    {"XStuihuo", "XT-2024/05/08-0001", "2024/05/08", "退货客", "张三 ", nullptr, 3, 300},    // 4
    {"XKXSb", "XK-2024/05/05-0001", "2024/05/05", "O'Neil", "", "2.5", 1, 2.5},            // 7
};

inline void addLine(db::Connection& c, const SalesLine& l) {
  const QString warehouse = QString::fromLatin1(l.table) == QLatin1String("XStuihuo") ? QStringLiteral("退入仓") : QStringLiteral("出货仓");
  c.execute(QStringLiteral("insert into %1 (单号, 日期, 客户, %2, 业务员, 货品编码, 品名规格, 单位, 单价, 数量, 金额) "
                           "values (?, ?, ?, '一号库', ?, 'G1', '螺丝', '个', ?, ?, ?)")
                .arg(QString::fromLatin1(l.table), warehouse),
            {QString::fromUtf8(l.number), QString::fromUtf8(l.date), QString::fromUtf8(l.customer), QString::fromUtf8(l.salesman),
             l.price ? QVariant(QString::fromUtf8(l.price).toDouble()) : QVariant(), l.quantity, l.amount});
}

inline void start(db::Connection& business) {
  Clock::setFixed(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
  for (const char* name : {"宏达", "O'Neil", "退货客"})
    business.execute(QStringLiteral("insert into kehu (客户) values (?)"), {QString::fromUtf8(name)});
  business.execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 业务员, 是否在职) values ('Y01', '张三', '√', '√'), "
                                  "('Y02', '李四', '√', '√'), ('Y03', '王五', '√', '')"));
  staff::openSalesmanRs(business);   // as the main window opens it
  for (const SalesLine& l : kLines) addLine(business, l);
}

// The period text of May.
inline const char* kMay = "2024/05/01  到  2024/05/31";

// Net sales per key over May straight from the sources, each amount at two decimals, in the
// summary's "key|amount" form, keys descending by their bytes.
inline QStringList directSums(db::Connection& business, const QString& key, const QString& from = "2024/05/01",
                              const QString& to = "2024/05/31") {
  QStringList parts;
  for (const auto& [table, sign] : {QPair<QString, int>{"xskd", 1}, {"XStuihuo", -1}, {"XKXSb", 1}})
    parts << QStringLiteral("select %1 as k, %2 * round(cast(金额 as numeric), 2) as a from %3 where 日期 >= ? and 日期 <= ?")
                 .arg(key)
                 .arg(sign)
                 .arg(table);
  QStringList out;
  QSqlQuery q = business.select(QStringLiteral("select k, sum(a) from (%1) lines group by k").arg(parts.join(" union all ")),
                                {from, to, from, to, from, to});
  QList<QPair<QByteArray, QString>> sums;
  while (q.next()) sums << qMakePair(q.value(0).toString().toUtf8(), QString::number(q.value(1).toDouble(), 'f', 2));
  std::sort(sums.begin(), sums.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [k, sum] : sums) out << QString::fromUtf8(k) + '|' + sum;
  return out;
}

}  // namespace salesfixture
