#pragma once
// Open purchase receipts of the supplier in the document index, and what the payment tests read
// back: a grid column, a receipt's settled amounts, and the receipts' balance.
#include <QSqlQuery>
#include <QStringList>
#include <QTableView>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "purchasing/FuKuan.h"
#include "widgets/form/Forms.h"

namespace fixture {

// Receipts of 华丰五金: partly paid, open, paid in full, one whose open text is "0" (still
// listed), and one of another supplier.
inline void seedReceipts(db::Connection& c) {
  c.tryExecute(QStringLiteral("insert into gonyin (供应商) values (?)"), {QStringLiteral("远东钢材")});
  struct Row {
    const char *date, *number, *supplier;
    double amount;
    const char *paid, *open;
  };
  const Row rows[] = {{"2024/05/01", "SH-2024/05/01-0001", "华丰五金", 1000, "200", "800.00"},
                      {"2024/05/02", "SH-2024/05/02-0001", "华丰五金", 300, "0", "300.00"},
                      {"2024/05/03", "SH-2024/05/03-0001", "华丰五金", 90, "90.00", "0.00"},
                      {"2024/05/06", "SH-2024/05/06-0001", "华丰五金", 50, "50.00", "0"},
                      {"2024/05/04", "SH-2024/05/04-0001", "远东钢材", 70, "0", "70.00"}};
  for (const Row& r : rows)
    c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 已付金额, 已退金额, 未付款, 执行完毕) "
                             "values (?, '采购收货', ?, ?, ?, 'Csouhuo', ?, '0', ?, '否')"),
              {QString::fromUtf8(r.date), QString::fromUtf8(r.number), QString::fromUtf8(r.supplier), r.amount,
               QString::fromUtf8(r.paid), QString::fromUtf8(r.open)});
}

inline FuKuan* openPayment() { return static_cast<FuKuan*>(Forms::show(QStringLiteral("FuKuan"))); }

inline QString cell(const QTableView* grid, int r, int c) { return grid->model()->index(r, c).data().toString(); }

inline QStringList column(const QTableView* grid, int c) {
  QStringList out;
  for (int r = 0; r < grid->model()->rowCount(); ++r) out << cell(grid, r, c);
  return out;
}

// "已付金额|已退金额|未付款" of a document.
inline QString settled(db::Connection& c, const QString& number) {
  QSqlQuery q = c.select(QStringLiteral("select 已付金额, 已退金额, 未付款 from SearchDG where 单号 = ?"), {number});
  if (!q.next()) return QStringLiteral("(none)");
  return q.value(0).toString() + '|' + q.value(1).toString() + '|' + q.value(2).toString();
}

// Every receipt's paid, returned and open amounts add up to its amount.
inline bool balanced(db::Connection& c) {
  QSqlQuery q = c.select(QStringLiteral("select 金额, 已付金额, 已退金额, 未付款 from SearchDG where 业务类型 = '采购收货'"));
  while (q.next()) {
    const qint64 parts = fmt::toCents(fmt::moneyValue(q.value(1).toString())) +
                         fmt::toCents(fmt::moneyValue(q.value(2).toString())) +
                         fmt::toCents(fmt::moneyValue(q.value(3).toString()));
    if (parts != fmt::toCents(q.value(0).toDouble())) return false;
  }
  return true;
}

inline QStringList paymentTables() { return QStringLiteral("Fukuan SearchDG YFKminxi Rzhi").split(' '); }

}  // namespace fixture
