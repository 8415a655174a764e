#pragma once
// The header of the documents a department takes goods out of a warehouse with or hands them into
// one: the warehouse, the department chosen from the departments (the document's partner, which
// names it in the index), a person of that department (its salesman) and the counting unit. The
// requisition, the return, the completion and the goods-in share it; each names its boxes.
#include "widgets/document/DocumentForm.h"

namespace docs {

// The four header fields, each a list over the box that shows the choice.
struct DepartmentHeader {
  HeaderField warehouse, person, department, unit;
  QList<HeaderField> fields() const { return {warehouse, person, department, unit}; }
};

// The requisition's boxes with the given captions and stored columns: warehouse `Combo2` into
// `Text4` (row 0), person `sg` into `Text2` (row 1), department `List1` (listed from ygbm) into
// `Text9` (row 2), all on the left; the counting unit `Combo1` on the last row. Warehouse and
// department are required; the three boxes can be typed into. Each prints under its column and
// exports to line 4, 10 and 11. A form with other box names renames them on the result.
DepartmentHeader departmentHeader(const QString& warehouseLabel, const QString& warehouseColumn,
                                  const QString& personLabel, const QString& personColumn,
                                  const QString& departmentLabel, const QString& departmentColumn);

// The lines of such a document: code, name, process, unit, count and quantity with a remark; prices
// and amounts kept on the lines but not shown, no total; four blank lines, three removed per press,
// a typed code already on the document refused; the print header row without total and salesman.
void departmentLines(DocumentSettings& s);

class DepartmentDocument : public DocumentForm {
  Q_OBJECT
public:
  using DocumentForm::DocumentForm;

  void Form_Load() override;
  // A department chosen: its staff (those who left too) fill the person list; the person typed stays.
  void List1_Click();

};

}  // namespace docs

namespace report {
struct Layout;
struct Field;
}
// The printed document of a department: the company and title, `header` fields, the lines with
// code, unit, process, count (headed by the counting unit), quantity, price, amount and remark, and
// `footer`.
report::Layout materialPrint(const QString& name, const QString& caption, const QString& title,
                             const QList<report::Field>& header, const QList<report::Field>& footer);
