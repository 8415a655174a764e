#include "warehouse/MaterialDocument.h"

#include "core/Session.h"
#include "platform/Report.h"
#include "platform/Connection.h"
#include "warehouse/MaterialService.h"
#include "widgets/form/ChoiceField.h"
#include "widgets/document/DepartmentDocument.h"

using docs::FieldKind;
using docs::LineRole;

docs::DocumentSettings MaterialDocument::settingsOf(const MaterialDescriptor& d) {
  const material::MaterialKind& k = *d.kind;
  docs::DocumentSettings s = docs::goodsDocument(k.prefix);
  s.setTitles({.caption = d.caption, .newTitle = d.newTitle, .browseTitle = d.browseTitle, .exportTitle = d.exportTitle});
  s.exportLabelName = QStringLiteral("Label15");
  s.memoryColumn = d.memoryColumn;
  s.pickerGoods = d.pickerGoods;
  docs::departmentLines(s);
  s.zeroCountShownEmpty = true;
  s.hideWarehouseWhileBrowsing = true;   // a shown document's warehouse is its own
  if (k.planLink) s.buffer.roles[LineRole::Source] = QStringLiteral("用料计划单号");
  // The department is the document's partner (the index row's name), the person its salesman.
  s.header = docs::departmentHeader(d.warehouseLabel, k.warehouseColumn, d.personLabel, k.personColumn, d.departmentLabel,
                                    k.departmentColumn)
                 .fields();
  return s;
}

MaterialDocument::MaterialDocument(const MaterialDescriptor& d) : DepartmentDocument(settingsOf(d)), descriptor_(d) {}

material::MaterialHeader MaterialDocument::materialHeader(const docs::DocumentHeader& header) const {
  return material::MaterialHeader{header, header.partner, {}, {}};
}

void MaterialDocument::writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                                     const QList<docs::DocumentLine>& lines) {
  material::writeMaterial(business, *descriptor_.kind, materialHeader(header), lines);
}

void MaterialDocument::eraseDocument(db::Connection& business, const QString& number) {
  material::eraseMaterial(business, *descriptor_.kind, number, app::operatorName());
}

QString MaterialDocument::deleteIncomplete() const {
  if (fieldText(FieldKind::Partner).isEmpty() || fieldText(FieldKind::Warehouse).isEmpty())
    return descriptor_.kind->deleteIncomplete;
  return {};
}

void MaterialDocument::exportHeaderLines(ExportLines& lines) {
  lines[1].clear();
  lines[2].clear();
  lines[4] = descriptor_.warehouseLabel + fieldText(FieldKind::Warehouse);
  lines[10] = descriptor_.personLabel + fieldText(FieldKind::Salesman);
  lines[11] = descriptor_.departmentExport + fieldText(FieldKind::Partner);
  lines[12].clear();
}

QList<QPair<QString, QVariant>> MaterialDocument::printColumns() const {
  const material::MaterialKind& k = *descriptor_.kind;
  return departmentPrintColumns(k.warehouseColumn, k.personColumn, k.departmentColumn);
}

void MaterialDocument::printDocument() { printThrough(printColumns(), descriptor_.printLayout); }
