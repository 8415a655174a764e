#include "warehouse/MaterialDocument.h"

#include "core/AppState.h"
#include "platform/Report.h"
#include "platform/Connection.h"
#include "warehouse/MaterialService.h"
#include "widgets/ChoiceField.h"
#include "widgets/DepartmentDocument.h"

using docs::FieldKind;
using docs::LineRole;

docs::DocumentSettings MaterialDocument::settingsOf(const MaterialDescriptor& d) {
  const material::MaterialKind& k = *d.kind;
  docs::DocumentSettings s = docs::goodsDocument(k.prefix);
  s.caption = d.caption;
  s.newTitle = d.newTitle;
  s.browseTitle = d.browseTitle;
  s.exportTitle = d.exportTitle;
  s.exportLabelName = QStringLiteral("Label15");
  s.memoryColumn = d.memoryColumn;
  s.pickerCaller = d.pickerCaller;
  s.buffer.roles[LineRole::Price] = QStringLiteral("成本价格");
  s.buffer.roles[LineRole::Process] = QStringLiteral("加工工序");
  if (k.planLink) s.buffer.roles[LineRole::Source] = QStringLiteral("用料计划单号");
  // Prices and amounts stay on the lines but are not shown; there is no total.
  s.grid = {{LineRole::Code, QStringLiteral("货品编码"), 74, Qt::AlignLeft},
            {LineRole::Name, QStringLiteral("产品名称"), 160, Qt::AlignLeft},
            {LineRole::Process, QStringLiteral("加工工序"), 80, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 47, Qt::AlignHCenter},
            {LineRole::Count, QString(), 60, Qt::AlignRight},
            {LineRole::Quantity, QStringLiteral("数量"), 60, Qt::AlignRight},
            {LineRole::Remark, QStringLiteral("备注"), 100, Qt::AlignLeft}};
  s.blankLines = 4;
  s.linesPerDelete = 3;
  s.refuseDuplicateCode = true;
  s.showTotal = false;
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
  material::eraseMaterial(business, *descriptor_.kind, number, app::state().CurrentUser[1]);
}

QString MaterialDocument::deleteIncomplete() const {
  if (fieldText(FieldKind::Partner).isEmpty() || fieldText(FieldKind::Warehouse).isEmpty())
    return descriptor_.kind->deleteIncomplete;
  return {};
}

void MaterialDocument::setBrowsingControls(bool browsing) {
  // A shown document's warehouse is its own; the list goes while it is shown.
  field(FieldKind::Warehouse)->setListVisible(!browsing);
}

void MaterialDocument::exportHeaderLines(QString* lines) {
  lines[1].clear();
  lines[2].clear();
  lines[4] = descriptor_.warehouseLabel + fieldText(FieldKind::Warehouse);
  lines[10] = descriptor_.personLabel + fieldText(FieldKind::Salesman);
  lines[11] = descriptor_.departmentExport + fieldText(FieldKind::Partner);
  lines[12].clear();
}

void MaterialDocument::leaving() {
  // Closing through the save button leaves no lines behind in the buffer.
  if (buffer_) app::state().TempConn->tryExecute(QStringLiteral("delete from %1").arg(settings_.buffer.table));
}

QList<QPair<QString, QVariant>> MaterialDocument::printColumns() const {
  QList<QPair<QString, QVariant>> columns;
  // The frame's own columns, without the total and salesman a material document does not print.
  for (const auto& c : printHeader())
    if (c.first != QStringLiteral("合计") && c.first != QStringLiteral("业务员")) columns << c;
  const material::MaterialKind& k = *descriptor_.kind;
  columns << qMakePair(k.warehouseColumn, QVariant(fieldText(FieldKind::Warehouse)))
          << qMakePair(k.personColumn, QVariant(fieldText(FieldKind::Salesman)))
          << qMakePair(k.departmentColumn, QVariant(fieldText(FieldKind::Partner)));
  return columns;
}

void MaterialDocument::printDocument() { printThrough(printColumns(), descriptor_.printLayout); }

report::Layout materialPrint(const QString& name, const QString& caption, const QString& title,
                             const QList<report::Field>& header, const QList<report::Field>& footer) {
  report::Layout l;
  l.name = name;
  l.caption = caption;
  l.title = title;
  l.titleField = QStringLiteral("Gs");
  l.headerFields = header;
  using report::Align;
  l.columns = {report::column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 2190),
               report::column(QStringLiteral("单位"), QStringLiteral("单位"), 840, Align::Center),
               report::column(QStringLiteral("加工工序"), QStringLiteral("加工工序"), 1125),
               report::column(docs::printedUnit(), QStringLiteral("件数"), 915, Align::Right),
               report::column(QStringLiteral("数量"), QStringLiteral("数量"), 870, Align::Right),
               report::column(QStringLiteral("单价"), QStringLiteral("成本价格"), 885, Align::Right),
               report::column(QStringLiteral("金额"), QStringLiteral("金额"), 1080, Align::Right),
               report::column(QStringLiteral("备注"), QStringLiteral("备注"), 1320)};
  l.footerFields = footer;
  l.pageFooter = false;
  return l;
}
