#pragma once
// What the production plans' headers share: the department chosen from the departments, which
// names the document in the index, and the production batch.
#include <QString>

#include "widgets/document/DocumentForm.h"

namespace production {

// The names of the production header's parts that the documents' own code asks for (functions:
// a document may register while static objects are still being made).
inline QString batchPart() { return QStringLiteral("生产批次"); }
inline QString planPart() { return QStringLiteral("生产计划单号"); }
inline QString wagesPart() { return QStringLiteral("scjj"); }

// The department list `Combo4` under "部门:", required with "请选择部门！" (save button) and
// "请选择部门!" (the save), stored in the lines' 部门; printed as 部门, exported to line 4.
docs::HeaderField departmentField();

// The settings the production plan and the material plan share: lines of `item` ("产品", "原料":
// its 编码, 名称 and 类别 columns) with a reference price, the quantity column and an amount; ten
// blank lines of "库存商品"; price and quantity cells taking digits and the point only; remarks on
// any line; a first line without goods saves nothing; the department and the batch (`Text2`,
// exported to line 1) in the header; the date stored as 开单日期; a grouped print.
docs::DocumentSettings planDocument(const QString& prefix, const QString& item, const QString& quantityColumn);

// The parts the goods-in and the completion add to their department header: the batch `Text8`
// (row 2, right), the production plan's number `Text3` (row 3, left) and the piece-rate wage mark
// `Check1` (生成计件工资, scjj), printed as "已生成计件工资" under `wagePrint`.
QList<docs::HeaderField> handInParts(const QString& wagePrint);

}  // namespace production
