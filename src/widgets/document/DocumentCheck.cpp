// The registration of a document, which checks its settings first: every part against the line table it is
// stored in, every name its code asks for against the parts, every print column against the layout
// that reads it, every export line in range and taken once. A wrong one is refused in every build.
// The settlement windows check their parts by the same steps.
#include <QSet>
#include <algorithm>

#include "core/DocumentIndex.h"
#include "db/Schema.h"
#include "widgets/document/DocumentForm.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"

namespace docs {

namespace {
bool hasColumn(const db::TableDef& table, const QString& column) {
  for (const db::ColumnDef& c : table.columns)
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The names a layout reads from its header row: its fields, and for a grouped print the columns
// its command groups the lines by.
QSet<QString> readByLayout(const QString& layoutName) {
  QSet<QString> names;
  const report::Layout l = dataenv::layout(layoutName);
  names << l.titleField;
  for (const QList<report::Field>* fields : {&l.topFields, &l.headerFields, &l.footerFields})
    for (const report::Field& f : *fields) names << f.field;
  if (const dataenv::Command* c = dataenv::command(dataenv::commandOf(layoutName)))
    for (const QString& r : c->relateHeader) names << r;
  return names;
}
}  // namespace

QStringList partProblems(const QString& who, const QString& tableName, const QList<HeaderField>& parts, QList<int>& takenLines) {
  const db::TableDef* table = db::findTable(tableName);
  if (!table) return {who + QStringLiteral("no line table ") + tableName};
  QStringList wrong;
  QSet<QString> names;
  for (const HeaderField& f : parts) {
    const QString name = f.storedColumn;
    if (f.kind != FieldKind::Note && name.isEmpty()) wrong << who + QStringLiteral("a part without a name: ") + f.label;
    if (!name.isEmpty() && names.contains(name)) wrong << who + QStringLiteral("two parts named ") + name;
    names << name;
    if (!name.isEmpty() && !hasColumn(*table, name))
      wrong << who + QStringLiteral("part %1 is no column of %2").arg(name, table->name);
    if (f.exportSlot != 0) {
      if (f.exportSlot < 1 || f.exportSlot > 12 || takenLines.contains(f.exportSlot))
        wrong << who + QStringLiteral("part %1 exports to line %2").arg(name).arg(f.exportSlot);
      takenLines << f.exportSlot;
    }
  }
  return wrong;
}

QStringList printProblems(const QString& who, const QList<HeaderField>& parts, const QString& printLayout) {
  if (!dataenv::hasLayout(printLayout)) return {who + QStringLiteral("no print layout ") + printLayout};
  QStringList wrong;
  const QSet<QString> read = readByLayout(printLayout);
  for (const HeaderField& f : parts)
    if (!f.print.isEmpty() && !read.contains(f.print))
      wrong << who + QStringLiteral("part %1 prints %2, which %3 does not read").arg(f.storedColumn, f.print, printLayout);
  return wrong;
}

void refuseOnProblems(const QString& form, const QStringList& wrong) {
  if (!wrong.isEmpty()) throw Forms::RefusedDefinition{form, wrong};
}

QStringList documentProblems(const DocumentSettings& s) {
  QStringList wrong;
  const QString who = s.prefix + QLatin1Char(' ');
  const DocumentType* type = typeByPrefix(s.prefix);
  if (!type) return {who + QStringLiteral("no such document type")};
  const db::TableDef* table = db::findTable(type->lineTable);
  if (!table) return {who + QStringLiteral("no line table ") + type->lineTable};
  if (!hasColumn(*table, s.dateColumn)) wrong << who + QStringLiteral("date column ") + s.dateColumn;
  if (!s.write && !s.writeWith) wrong << who + QStringLiteral("no save step");
  if (!s.erase) wrong << who + QStringLiteral("no delete step");
  QList<int> taken{3};
  if (s.showTotal) taken << 12;
  wrong << partProblems(who, type->lineTable, s.header, taken);
  for (const QString& name : s.asked)
    if (std::none_of(s.header.cbegin(), s.header.cend(), [&name](const HeaderField& f) { return f.storedColumn == name; }))
      wrong << who + QStringLiteral("asks for part %1, which it does not have").arg(name);
  for (const auto& [slot, text] : s.exportTexts) {
    if (slot < 1 || slot > 12 || taken.contains(slot)) wrong << who + QStringLiteral("export text to line %1").arg(slot);
    taken << slot;
  }
  if (s.printLayout.isEmpty()) return wrong;
  return wrong << printProblems(who, s.header, s.printLayout);
}

void registerDocument(const QString& formName, const DocumentSettings& settings, std::function<QWidget*()> make) {
  refuseOnProblems(formName, documentProblems(settings));
  Forms::registerForm(formName, std::move(make), Forms::Kind::Child);
}

}  // namespace docs
