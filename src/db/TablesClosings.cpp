// Monthly closings of stock (business), and three tables that only the initialisation empties.
#include "db/Schema.h"

namespace db {

namespace {
// A stock closing: one row per goods and closed month; the movement columns hold formatted text.
TableDef stockClosing(const QString& name, const QString& in, const QString& out) {
  TableDef t{name, Store::Business, {serial()}, {}, {{QStringLiteral("结存日期")}}};
  t.columns << texts(QStringLiteral("编码 品名规格 货品类别 单位 货品属性 上月结存 ") + in + QLatin1Char(' ') + out +
                     QStringLiteral(" 本月损溢"));
  t.columns << number(QStringLiteral("期末结存")) << text(QStringLiteral("结存日期"));
  return t;
}
}  // namespace

void addClosingsTables(QList<TableDef>& out) {
  out << stockClosing(QStringLiteral("FuliaoJS"), QStringLiteral("本月收入"), QStringLiteral("本月付出"));
  out << stockClosing(QStringLiteral("FyclJS"), QStringLiteral("本月购入"), QStringLiteral("本月领出"));
  out << stockClosing(QStringLiteral("FccpJS"), QStringLiteral("本月收入"), QStringLiteral("本月付出"));
  {
    // The outsourcing closing numbers its rows 1..n per closing, so ID repeats.
    TableDef t{QStringLiteral("FwxJS"), Store::Business, {integer(QStringLiteral("ID"))}, {}, {{QStringLiteral("结存日期")}}};
    t.columns << texts(QStringLiteral("加工单位 编码 品名规格 货品类别 单位 货品属性"));
    for (const char* n : {"上月结存", "本月发出", "本月入库", "期末结存"}) t.columns << number(QString::fromUtf8(n));
    t.columns << texts(QStringLiteral("损溢 结存日期"));
    out << t;
  }
  for (const char* n : {"FzzJS", "sfkfs", "xianjin"})
    out << TableDef{QString::fromLatin1(n), Store::Business, {serial()}, {}, {}};
}

}  // namespace db
