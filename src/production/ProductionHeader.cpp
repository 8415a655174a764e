/*
 * Assembles the form descriptions that production documents are built from: single header fields
 * and, for the plans, a complete DocumentSettings. planDocument puts the department and the local
 * batch field into its header, and its three arguments are what makes one plan differ from
 * another. handInParts returns further fields for a document to add to its own header. The batch
 * is described in two places under the one name batchPart(), with different controls and
 * positions, so code that asks for the part by name works with either.
 */
#include "production/ProductionHeader.h"


namespace production {

docs::HeaderField departmentField() {
  // It names the document in the index, as a partner would.
  docs::HeaderField f = docs::headerField(docs::FieldKind::Partner, QStringLiteral("部门:"), QStringLiteral("Label12"),
                                          QStringLiteral("Combo4"), QString(), 0, 0, QStringLiteral("部门"), true);
  f.query = QStringLiteral("select 部门名称 from ygbm order by ID");
  f.missingOnButton = QStringLiteral("请选择部门！");
  f.missingOnSave = QStringLiteral("请选择部门!");
  f.print = QStringLiteral("部门");
  f.exportSlot = 4;
  return f;
}

namespace {
docs::HeaderField batchField() {
  docs::HeaderField f = docs::textField(batchPart(), QStringLiteral("生 产 批 次"), QStringLiteral("Label2"),
                                        QStringLiteral("Text2"), 1, 0);
  f.exportTo(1, QStringLiteral("生产批次:"));
  return f;
}
}  // namespace

docs::DocumentSettings planDocument(const QString& prefix, const QString& item, const QString& quantityColumn) {
  using docs::LineRole;
  docs::DocumentSettings s;
  s.prefix = prefix;
  s.exportLabelName = QStringLiteral("Label7");
  // The item word forms the column names: "产品" gives 产品编码, 产品名称 and 产品类别. Code and name are kept
  // in variables because the roles and the grid must name the same columns.
  const QString code = item + QStringLiteral("编码"), name = item + QStringLiteral("名称");
  // Category and attribute have a role here but no column in the grid below, so a line carries
  // them without showing them.
  s.buffer.roles = {{LineRole::Code, code},
                    {LineRole::Name, name},
                    {LineRole::Category, item + QStringLiteral("类别")},
                    {LineRole::Attribute, QStringLiteral("货品属性")},
                    {LineRole::Unit, QStringLiteral("单位")},
                    {LineRole::Price, QStringLiteral("参考单价")},
                    {LineRole::Quantity, quantityColumn},
                    {LineRole::Amount, QStringLiteral("参考金额")},
                    {LineRole::Remark, QStringLiteral("备注")}};
  s.buffer.blanks = {{QStringLiteral("货品属性"), QStringLiteral("库存商品")}};
  s.grid = {{LineRole::Code, code, 67, Qt::AlignLeft},
            {LineRole::Name, name, 147, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 53, Qt::AlignHCenter},
            {LineRole::Price, QStringLiteral("参考单价"), 67, Qt::AlignRight},
            {LineRole::Quantity, quantityColumn, 77, Qt::AlignRight},
            {LineRole::Amount, QStringLiteral("参考金额"), 73, Qt::AlignRight},
            {LineRole::Remark, QStringLiteral("备注"), 100, Qt::AlignLeft}};
  s.blankLines = 10;
  s.firstLineRequired = true;
  s.remarkOnAnyLine = true;
  s.priceKeys = QStringLiteral("0123456789.");
  // With "原料" as the item the message reads "你没有选择原料！".
  s.noGoodsMessage = QStringLiteral("你没有选择") + item + QStringLiteral("！");
  s.priceNotNumber = QStringLiteral("参考单价不是数字！");
  s.header = {departmentField(), batchField()};
  s.dateColumn = QStringLiteral("开单日期");
  s.dateCaption = QStringLiteral("开 单 日 期");
  s.printGrouped = true;
  return s;
}

QList<docs::HeaderField> handInParts(const QString& wagePrint) {
  docs::HeaderField wages = docs::checkField(wagesPart(), QStringLiteral("生成计件工资"), QStringLiteral("Check1"), 3, 3);
  // The caption in print comes from the calling document, while the text printed for a ticked mark
  // is the same for all callers.
  wages.print = wagePrint;
  wages.checkedText = QStringLiteral("已生成计件工资");
  // In the closing number pairs the row comes first: 2, 2 is the right side of row 2, and 3, 0 is
  // the left side of row 3, which the plan number shares with the wage mark.
  return {docs::textField(batchPart(), QStringLiteral("生 产 批 次"), QStringLiteral("Label7"), QStringLiteral("Text8"), 2, 2),
          docs::textField(planPart(), QStringLiteral("生产计划单编号"), QStringLiteral("Label2"),
                          QStringLiteral("Text3"), 3, 0),
          wages};
}

}  // namespace production
