// The price histories per customer and per supplier: the period's lines copied into a table of the
// business database, where they are joined with kuchun (one table for every workstation), and the
// folded lines of each workstation in the working database, their columns in the order the grid and
// the print address them by.
#include "db/Schema.h"

namespace db {

void addPriceHistoryTables(QList<TableDef>& out) {
  for (const char* partner : {"Khbj_T 客户", "Gysbj_T 供应商"}) {
    const QStringList p = QString::fromUtf8(partner).split(QLatin1Char(' '));
    TableDef t{p.at(0), Store::Business, {text(QStringLiteral("日期")), text(p.at(1))}, {}, {}};
    t.columns << texts(QStringLiteral("货品编码 品名规格")) << number(QStringLiteral("单价")) << integer(QStringLiteral("ID"));
    out << t;
  }
  for (const char* name : {"khbj", "Gysbj"}) {
    TableDef t{QString::fromLatin1(name), Store::Work, texts(QStringLiteral("货品编码 货品名称 单位")), {}, {}};
    for (const char* price : {"报价一", "报价二", "报价三", "报价四", "报价五", "参考单价"})
      t.columns << number(QString::fromUtf8(price), QString());
    t.columns << integer(QStringLiteral("ID"));
    out << t;
  }
}

}  // namespace db
