#pragma once
// The window the two material documents share: the department header (warehouse, person of a
// department, department), the lines drawn from ordinary or process stock, no prices shown and no
// total. The requisition and the return are a MaterialDescriptor each.
#include "widgets/document/DepartmentDocument.h"

namespace material {
struct MaterialKind;
}

struct MaterialDescriptor {
  const material::MaterialKind* kind = nullptr;
  QString caption, newTitle, browseTitle, exportTitle;
  QString warehouseLabel;    // "领料仓:"
  QString personLabel;       // "领料人:"
  QString departmentLabel;   // "   领 料 部 门"
  QString departmentExport;  // "领料部门："
  QString memoryColumn;      // JiyiZL column of the counting unit
  PickerGoods pickerGoods = PickerGoods::Unticked;
  QString printLayout;       // "DataReport3"
};

class MaterialDocument : public docs::DepartmentDocument {
  Q_OBJECT
public:
  // `settings` made by settingsOf, with what the document adds.
  explicit MaterialDocument(docs::DocumentSettings settings);
  // The document of `d`. One whose lines draw down a plan (MaterialKind::planLink) saves its batch
  // and plan parts, which the document adds.
  static docs::DocumentSettings settingsOf(const MaterialDescriptor& d);

protected:
  static QString batchPart() { return QStringLiteral("生产批次"); }
  static QString planPart() { return QStringLiteral("用料计划单号"); }
};
