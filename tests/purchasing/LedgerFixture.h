#pragma once
// Suppliers and payables postings around May 2024 for the payables reports, and readers of their
// work tables.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "platform/Clock.h"
#include "platform/Connection.h"

namespace ledgerfixture {

struct Posting {
  const char* supplier;
  const char* date;
  const char* kind;
  const char* number;
  double advance, payable, paid;
};

// IDs 1 to 7 in this order. 华丰五金 has a posting before May, on both ends of May (one under
// its name with a trailing blank) and one after; 无名商 has no supplier row.
inline const Posting kPostings[] = {
    {"华丰五金", "2024/04/10", "采购收货", "SH-2024/04/10-0001", 0, 500, 0},
    {"华丰五金 ", "2024/05/01", "采购收货", "SH-2024/05/01-0001", 0, 300, 0},
    {"华丰五金", "2024/05/31", "采购付款", "FK-2024/05/31-0001", 0, 0, 200},
    {"华丰五金", "2024/06/01", "采购收货", "SH-2024/06/01-0001", 0, 999, 0},
    {"大成钢材", "2024/05/10", "采购付款", "FK-2024/05/10-0001", 80, 0, 0},
    {"O'Brien", "2024/05/12", "采购退货", "TH-2024/05/12-0001", 0, -30, 0},
    {"无名商", "2024/05/15", "采购收货", "SH-2024/05/15-0002", 0, 40, 0},
};

inline void addPosting(db::Connection& c, const Posting& p, double stored = 0) {
  c.execute(QStringLiteral("insert into YFKminxi (供应商, 记账日期, 业务类别, 单号, 预付金额, 应付金额, 已付金额, 期末结存金额) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromUtf8(p.supplier), QString::fromUtf8(p.date), QString::fromUtf8(p.kind),
             QString::fromUtf8(p.number), p.advance, p.payable, p.paid, stored});
}

// Suppliers with recorded opening balances "100", "abc" (no number), "-20" and "30元".
inline void seed(db::Connection& c) {
  const QList<QPair<const char*, const char*>> suppliers{
      {"华丰五金", "100"}, {"大成钢材", "abc"}, {"O'Brien", "-20"}, {"东方", "30元"}};
  for (const auto& [name, opening] : suppliers)
    c.execute(QStringLiteral("insert into gonyin (供应商, 期初结存) values (?, ?)"),
              {QString::fromUtf8(name), QString::fromUtf8(opening)});
  for (const Posting& p : kPostings) addPosting(c, p, 7);   // stale stored balances
}

// The fixture on 31 May 2024, so the reports open on May.
inline void start(db::Connection& c) {
  Clock::setFixed(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
  seed(c);
}

inline QString cellText(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble());
  return v.toString();
}

// Rows of a query as "a|b|c".
inline QStringList rows(db::Connection& c, const QString& sql, const QVariantList& binds = {}) {
  QStringList out;
  QSqlQuery q = c.select(sql, binds);
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i) cells << cellText(q.value(i));
    out << cells.join('|');
  }
  return out;
}

}  // namespace ledgerfixture
