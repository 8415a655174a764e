/*
 * Turns a MaterialDescriptor into the settings of a requisition or return window and ties its save
 * and delete to the material service. settingsOf starts from the common goods document for the
 * kind's prefix and then replaces titles, header and line options. Batch and plan are added only
 * for a kind with a plan link.
 */
#include "warehouse/MaterialDocument.h"

#include "warehouse/MaterialService.h"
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
  if (k.planLink) s.buffer.roles[LineRole::Source] = planPart();
  // The department is the document's partner (the index row's name), the person its salesman.
  s.header = docs::departmentHeader(d.warehouseLabel, k.warehouseColumn, d.personLabel, k.personColumn, d.departmentLabel,
                                    k.departmentColumn)
                 .fields();
  s.role(FieldKind::Warehouse).neededToDelete = s.role(FieldKind::Partner).neededToDelete = true;
  s.role(FieldKind::Partner).exportLabel = d.departmentExport;   // the department
  s.deleteIncomplete = k.deleteIncomplete;
  s.printLayout = d.printLayout;
  if (k.planLink) s.asked << batchPart() << planPart();
  // The kind is captured by reference and used long after this function ends, so it must outlive
  // the settings; requisitionKind and returnKind return statics, which do. The descriptor itself
  // is not captured.
  s.writeWith = [&k](db::Connection& business, const docs::DocumentHeader& header, const docs::HeaderValues& values,
                     const QList<docs::DocumentLine>& lines) {
    // The return has neither part.
    const auto part = [&](const QString& name) { return k.planLink ? values.text(name) : QString(); };
    material::writeMaterial(business, k, {header, header.partner, part(batchPart()), part(planPart())}, lines);
  };
  // The number is enough, because eraseMaterial works from the stored rows and not from what the
  // window shows.
  s.erase = [&k](db::Connection& business, const QString& number, const QString& operatorName) {
    material::eraseMaterial(business, k, number, operatorName);
  };
  return s;
}

MaterialDocument::MaterialDocument(docs::DocumentSettings settings) : DepartmentDocument(std::move(settings)) {}
