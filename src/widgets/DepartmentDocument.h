#pragma once
// The header of the documents a department takes goods out of a warehouse with or hands them into
// one: the warehouse, the department chosen from the departments (the document's partner, which
// names it in the index), a person of that department (its salesman) and the counting unit. The
// requisition, the return, the completion and the goods-in share it; each names its boxes.
#include "widgets/DocumentForm.h"

namespace docs {

// The four header fields, each a list over the box that shows the choice.
struct DepartmentHeader {
  HeaderField warehouse, person, department, unit;
  QList<HeaderField> fields() const { return {warehouse, person, department, unit}; }
};

// The requisition's boxes with the given captions and stored columns: warehouse `Combo2` into
// `Text4` (row 0), person `sg` into `Text2` (row 1), department `List1` (listed from ygbm) into
// `Text9` (row 2), all on the left; the counting unit `Combo1` on the last row. Warehouse and
// department are required. A form with other box names renames them on the result.
DepartmentHeader departmentHeader(const QString& warehouseLabel, const QString& warehouseColumn,
                                  const QString& personLabel, const QString& personColumn,
                                  const QString& departmentLabel, const QString& departmentColumn);

class DepartmentDocument : public DocumentForm {
  Q_OBJECT
public:
  using DocumentForm::DocumentForm;

  void Form_Load() override;
  // A department chosen: its staff (those who left too) fill the person list; the person typed stays.
  void List1_Click();
};

}  // namespace docs
