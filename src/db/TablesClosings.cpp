// Monthly closings of stock (business), the work tables the monthly summaries build them from, and
// three tables that only the initialisation empties.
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

// A class's balance rows: the quantities since the last closing as text ("" for none), the stock now.
TableDef balanceTable(const QString& name, const QString& in, const QString& out) {
  TableDef t{name, Store::Work, {integer(QStringLiteral("ID"))}, {}, {}};
  t.columns << texts(QStringLiteral("编码 品名规格 货品类别 单位 货品属性 上月结存 ") + in + QLatin1Char(' ') + out +
                     QStringLiteral(" 本月损溢"));
  t.columns << number(QStringLiteral("期末结存")) << integer(QStringLiteral("mh"), QStringLiteral("0"));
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
  out << balanceTable(QStringLiteral("FuliaoJS_T"), QStringLiteral("本月收入"), QStringLiteral("本月付出"));
  out << balanceTable(QStringLiteral("FyclJS_T"), QStringLiteral("本月购入"), QStringLiteral("本月领出"));
  out << balanceTable(QStringLiteral("FccpJS_T"), QStringLiteral("本月收入"), QStringLiteral("本月付出"));
  {
    // The month's totals per goods and movement code (1 in, 2 out, 3 loss or gain), as text.
    TableDef t{QStringLiteral("zm_t"), Store::Work, {integer(QStringLiteral("ID"))}, {}, {{QStringLiteral("货品编码")}}};
    t.columns << text(QStringLiteral("货品编码")) << text(QStringLiteral("数量")) << integer(QStringLiteral("IO"));
    out << t;
  }
  {
    // The outsourced lines of a build; a row sets one of the three quantities, the others stay null.
    TableDef t{QStringLiteral("Fwx_TT"), Store::Work, texts(QStringLiteral("加工单位 编码 品名规格 加工工序 货品类别 货品属性 单位")), {}, {}};
    for (const char* n : {"上月结存", "本月发出", "本月入库", "期末结存"}) t.columns << number(QString::fromUtf8(n), QString());
    t.columns << text(QStringLiteral("单据类型")) << integer(QStringLiteral("ID"));
    out << t;
  }
  {
    // One row per processor and goods; 损溢 at 11, 期末结存 at 12 and mh at 15.
    TableDef t{QStringLiteral("FwxJS_T"), Store::Work, {integer(QStringLiteral("ID"))}, {}, {}};
    t.columns << texts(QStringLiteral("加工单位 编码 品名规格 货品类别 单位 货品属性 上月结存 本月发出 本月入库 废次品 损溢 期末结存 备注 结存日期"))
              << integer(QStringLiteral("mh"), QStringLiteral("0"));
    out << t;
  }
  for (const char* n : {"FzzJS", "sfkfs", "xianjin"})
    out << TableDef{QString::fromLatin1(n), Store::Business, {serial()}, {}, {}};
}

}  // namespace db
