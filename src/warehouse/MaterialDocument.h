#pragma once
// The window the two material documents share: the department header (warehouse, person of a
// department, department), the lines drawn from ordinary or process stock, no prices shown and no
// total. The requisition and the return are a MaterialDescriptor each.
#include "widgets/document/DepartmentDocument.h"

class QLineEdit;

namespace material {
struct MaterialKind;
struct MaterialHeader;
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
  explicit MaterialDocument(const MaterialDescriptor& d);
  static docs::DocumentSettings settingsOf(const MaterialDescriptor& d);

protected:
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  void eraseDocument(db::Connection& business, const QString& number) override;
  QString deleteIncomplete() const override;
  void exportHeaderLines(ExportLines& lines) override;
  void printDocument() override;
  // The print header columns of the document: number, relation key, operator, company, unit and
  // the header boxes under their column names.
  virtual QList<QPair<QString, QVariant>> printColumns() const;
  // The header the service stores, from the boxes shown.
  virtual material::MaterialHeader materialHeader(const docs::DocumentHeader& header) const;

  MaterialDescriptor descriptor_;
};
