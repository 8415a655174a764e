// Material requisition and return: their line tables (business), line buffers and one-row line
// editors (working database).
#include "db/Schema.h"

namespace db {

namespace {
// The buffer's grid shows columns by position: 1 ID, 3 货品编码, 4 品名规格, 5 加工工序, 8 单位, 9 件数,
// 10 数量, 11 成本价格, 12 金额, 15 备注; the header columns fill the free places.
TableDef materialBuffer(const QString& name, const QString& warehouse, const QString& person,
                        const QString& department, const QStringList& tail) {
  TableDef t{name, Store::Work, {}, {}, {}};
  t.columns << text(warehouse) << integer(QStringLiteral("ID")) << text(person)
            << texts(QStringLiteral("货品编码 品名规格 加工工序 货品类别 货品属性 单位 件数 数量 成本价格 金额"))
            << text(department) << text(QStringLiteral("日期")) << text(QStringLiteral("备注"));
  for (const QString& c : tail) t.columns << text(c);
  return t;
}

TableDef materialLines(const QString& name, const QString& warehouse, const QString& person,
                       const QString& department, const QStringList& tail) {
  TableDef t{name, Store::Business, {}, {}, {{QStringLiteral("单号")}}};
  t.columns << text(warehouse) << text(person)
            << texts(QStringLiteral("货品编码 品名规格 加工工序 货品类别 货品属性 单位")) << number(QStringLiteral("成本价格"))
            << number(QStringLiteral("件数"), QString()) << number(QStringLiteral("数量")) << number(QStringLiteral("金额"))
            << texts(QStringLiteral("日期 单号 备注 danwei")) << text(department);
  for (const QString& c : tail) t.columns << (c.startsWith(QLatin1Char('#')) ? number(c.mid(1), QString()) : text(c));
  t.columns << serial();
  return t;
}

TableDef editorRow(const QString& name) {
  return TableDef{name, Store::Work, texts(QStringLiteral("货品编码 品名规格 加工工序 单位 件数 数量 成本价格 金额 备注")), {}, {},
                  true};
}
}  // namespace

void addMaterialTables(QList<TableDef>& out) {
  // 需求冲减: what the save took off the open material need, so the delete gives back exactly that;
  // null on a line that drew no plan line.
  out << materialLines(QStringLiteral("Clinliao"), QStringLiteral("领料仓"), QStringLiteral("领料人"),
                       QStringLiteral("领料部门"), {QStringLiteral("生产批次"), QStringLiteral("用料计划单号"), QStringLiteral("#需求冲减")});
  out << materialBuffer(QStringLiteral("ClinliaoA"), QStringLiteral("领料仓"), QStringLiteral("领料人"),
                        QStringLiteral("领料部门"), {QStringLiteral("生产批次"), QStringLiteral("用料计划单号"),
                                                 QStringLiteral("单号"), QStringLiteral("danwei")});
  out << editorRow(QStringLiteral("ClinliaoB"));
  out << materialLines(QStringLiteral("Ctuiliao"), QStringLiteral("退进仓"), QStringLiteral("退料人"),
                       QStringLiteral("退料部门"), {});
  out << materialBuffer(QStringLiteral("CtuiliaoA"), QStringLiteral("退进仓"), QStringLiteral("退料人"),
                        QStringLiteral("退料部门"), {QStringLiteral("单号"), QStringLiteral("danwei")});
  out << editorRow(QStringLiteral("CtuiliaoB"));
}

}  // namespace db
