#pragma once
// What the production documents' headers share: the department chosen from the departments, which
// names the document in the index, and captioned boxes and dates added to the header grid.
#include <QString>

#include "widgets/document/DocumentForm.h"

class QDateEdit;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace production {

// The department list `Combo4` under "部门:", required with "请选择部门！" (save button) and
// "请选择部门!" (the save), stored in the lines' 部门.
docs::HeaderField departmentField();

// The settings the production plan and the material plan share: lines of `item` ("产品", "原料":
// its 编码, 名称 and 类别 columns) with a reference price, the quantity column and an amount; ten
// blank lines of "库存商品"; price and quantity cells taking digits and the point only; remarks on
// any line; a first line without goods saves nothing; the department in the header.
docs::DocumentSettings planDocument(const QString& prefix, const QString& item, const QString& quantityColumn);

// A caption and a text box (or a date picker showing "yyyy/MM/dd") at `row`, `column` of the header.
QLineEdit* addHeaderBox(QWidget* form, QGridLayout* header, const QString& labelName, const QString& caption,
                        const QString& boxName, int row, int column);
QDateEdit* addHeaderDate(QWidget* form, QGridLayout* header, const QString& labelName, const QString& caption,
                         const QString& pickerName, int row, int column);

}  // namespace production
