#include "sales/SaleForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace sales {

using docs::FieldKind;

docs::DocumentSettings SaleForm::saleSettings(const QString& prefix) {
  docs::DocumentSettings s = docs::goodsDocument(prefix);
  s.buffer.blanks.insert(QStringLiteral("退货数量"), QStringLiteral("0"));
  s.exportLabelName = QStringLiteral("Label15");
  s.priceNotNumber = QStringLiteral("价格不是数字！");
  s.deleteChecksFirst = true;
  s.hideWarehouseWhileBrowsing = true;
  s.emptyBufferOnLeaving = true;
  s.header[0] = docs::customerField(true);
  s.header.insert(1, docs::warehouseField(QStringLiteral("出货仓:"), QStringLiteral("出货仓")));
  return s;
}

SaleForm::SaleForm(docs::DocumentSettings settings, SaleExportLines exportLines)
    : DocumentForm(std::move(settings)), exportLines_(exportLines) {}

void SaleForm::buildHeader(QGridLayout* header) {
  auto* label = new QLabel(QStringLiteral(" 送货地址:"), this);
  label->setObjectName(QStringLiteral("Label12"));
  Text8 = new QLineEdit(this);
  Text8->setObjectName(QStringLiteral("Text8"));
  Text8->setMaxLength(50);
  header->addWidget(label, 2, 0);
  header->addWidget(Text8, 2, 1);
}

QString SaleForm::address() const { return Text8->text(); }

QString SaleForm::deleteIncomplete() const {
  if (!fieldText(FieldKind::Partner).isEmpty() && !fieldText(FieldKind::Warehouse).isEmpty()) return {};
  return QStringLiteral("客户或出货仓不能为空！");
}

void SaleForm::showStoredHeader(const QHash<QString, QString>& first) { Text8->setText(first.value(QStringLiteral("送货地址"))); }

void SaleForm::clearHeaderForNew() { Text8->clear(); }

QList<QPair<QString, QVariant>> SaleForm::salePrintHeader() const {
  auto header = printHeader();
  header << qMakePair(QStringLiteral("进货仓"), QVariant(fieldText(FieldKind::Warehouse)))
         << qMakePair(QStringLiteral("客户"), QVariant(fieldText(FieldKind::Partner)))
         << qMakePair(QStringLiteral("送货地址"), QVariant(Text8->text().trimmed()));
  return header;
}

void SaleForm::exportHeaderLines(ExportLines& lines) {
  lines[exportLines_.customer] = fieldSettings(FieldKind::Partner)->label + fieldText(FieldKind::Partner);
  lines[exportLines_.warehouse] = fieldSettings(FieldKind::Warehouse)->label + fieldText(FieldKind::Warehouse);
  lines[exportLines_.address] = QStringLiteral(" 送货地址:") + Text8->text();
}

}  // namespace sales
