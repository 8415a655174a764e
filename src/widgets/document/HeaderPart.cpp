#include "widgets/document/HeaderPart.h"

namespace docs {

HeaderField headerField(FieldKind kind, const QString& label, const QString& labelName, const QString& comboName,
                        const QString& boxName, int row, int column, const QString& storedColumn, bool required) {
  HeaderField f{};
  f.kind = kind;
  f.label = label;
  f.labelName = labelName;
  f.comboName = comboName;
  f.boxName = boxName;
  f.row = row;
  f.column = column;
  f.storedColumn = storedColumn;
  f.required = required;
  return f;
}

namespace {
// The partner list (the master's names in row order) with its box, and the quick-add entry.
HeaderField partnerField(const QString& label, const QString& column, const QString& table, bool quickAdd,
                         const QString& quickAddForm, const QString& newEntry) {
  HeaderField f = headerField(FieldKind::Partner, label, QStringLiteral("Label2"), QStringLiteral("Combo1"),
                              QStringLiteral("Text3"), 0, 0, column, true);
  f.query = QStringLiteral("select %1 from %2 order by ID").arg(column, table);
  if (quickAdd) {
    f.quickAddForm = quickAddForm;
    f.newEntry = newEntry;
  }
  return f;
}
}  // namespace

HeaderField supplierField(bool quickAdd) {
  return partnerField(QStringLiteral("供应商:"), QStringLiteral("供应商"), QStringLiteral("gonyin"), quickAdd,
                      QStringLiteral("gysaddnew"), QStringLiteral("<新供应商...>"));
}

HeaderField customerField(bool quickAdd) {
  HeaderField f = partnerField(QStringLiteral("客  户:"), QStringLiteral("客户"), QStringLiteral("kehu"), quickAdd,
                               QStringLiteral("KeHuadd"), QStringLiteral("<新客户...>"));
  if (quickAdd) f.refillQuery = QStringLiteral("select 客户 from kehu order by 代号, ID");
  return f;
}

HeaderField warehouseField(const QString& label, const QString& storedColumn) {
  HeaderField f = headerField(FieldKind::Warehouse, label, QStringLiteral("Label3"), QStringLiteral("Combo2"), QStringLiteral("Text4"),
                              1, 0, storedColumn, true);
  f.listHiddenWhileBrowsing = true;   // a shown document's warehouse is its own
  return f;
}

HeaderField salesmanField() {
  HeaderField f = headerField(FieldKind::Salesman, QStringLiteral("业务员:"), QStringLiteral("Label7"), QStringLiteral("Combo3"),
                              QString(), kLastRow, 0, QStringLiteral("业务员"), false);
  f.exportSlot = 10;
  return f;
}

HeaderField unitField(const QString& comboName) {
  return headerField(FieldKind::Unit, QStringLiteral("单位"), QStringLiteral("Label8"), comboName, QString(), kLastRow, 2,
                     QStringLiteral("danwei"), false);
}

HeaderField textField(const QString& storedColumn, const QString& label, const QString& labelName, const QString& boxName,
                      int row, int column) {
  HeaderField f = headerField(FieldKind::Text, label, labelName, boxName, QString(), row, column, storedColumn, false);
  f.print = storedColumn;
  return f;
}

HeaderField dateField(const QString& storedColumn, const QString& label, const QString& labelName,
                      const QString& pickerName, int row, int column) {
  HeaderField f = headerField(FieldKind::Date, label, labelName, pickerName, QString(), row, column, storedColumn, false);
  f.print = storedColumn;
  return f;
}

HeaderField checkField(const QString& storedColumn, const QString& text, const QString& name, int row, int column) {
  return headerField(FieldKind::Check, text, QString(), name, QString(), row, column, storedColumn, false);
}

HeaderField noteField(const QString& text, const QString& name, int row, int column, int span) {
  HeaderField f = headerField(FieldKind::Note, text, name, QString(), QString(), row, column, QString(), false);
  f.span = span;
  f.loaded = false;
  return f;
}

QList<FramePrint> standardPrint() {
  return {{QStringLiteral("单号"), FrameValue::Number},        {QStringLiteral("合计"), FrameValue::Total},
          {QStringLiteral("业务员"), FrameValue::Salesman},    {QStringLiteral("货品类别"), FrameValue::RelationKey},
          {QStringLiteral("admin"), FrameValue::Operator},     {QStringLiteral("Gs"), FrameValue::Company},
          {QStringLiteral("Dw"), FrameValue::Unit}};
}

namespace {
QHash<QString, QString>& printed() {
  static QHash<QString, QString> values;
  return values;
}
}  // namespace

QString lastPrinted(const QString& column) { return printed().value(column); }

void setLastPrinted(const QList<QPair<QString, QVariant>>& values) {
  printed().clear();
  for (const auto& [column, value] : values) printed().insert(column, value.toString());
}

}  // namespace docs
