#include "widgets/document/ReturnForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/Session.h"
#include "core/ReturnDocument.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"

namespace docs {

ReturnForm::ReturnForm(DocumentSettings settings, ReturnSettings returnSettings)
    : DocumentForm(std::move(settings)), return_(std::move(returnSettings)) {}

void ReturnForm::buildHeader(QGridLayout* header) {
  auto* note = new QLabel(return_.note, this);
  note->setObjectName(QStringLiteral("Label4"));
  header->addWidget(note, 2, 0, 1, 2);
  QPushButton* source = addLink(QStringLiteral("Label12"), QStringLiteral("引用收货单"));
  connect(source, &QPushButton::clicked, this, &ReturnForm::Label12_Click);
}

QString ReturnForm::chooserPartner() const { return fieldText(FieldKind::Partner); }

void ReturnForm::Label12_Click() {
  if (browsing()) return;
  if (chooserPartner().trimmed().isEmpty()) {
    ui::msgBox(return_.noPartner, QStringLiteral("提示"));
    return;
  }
  // A dialog of the main window, modal to it: only the chooser takes input while it is open.
  if (auto* chooser = dynamic_cast<SourceChooserDialog*>(Forms::load(return_.chooserForm))) {
    chooser->chooseFor(this);
    Forms::show(return_.chooserForm);
  }
}

void ReturnForm::AddG_O(const SourceLine& line) {
  SourceLine copy = line;
  copy.salesman = fieldText(FieldKind::Salesman);   // the return keeps its own salesman
  if (!line.line.warehouse.isEmpty()) setFieldText(FieldKind::Warehouse, line.line.warehouse);
  fillFromSource(copy);
}

void ReturnForm::writeDocument(db::Connection& business, const DocumentHeader& header, const QList<DocumentLine>& lines) {
  writeReturn(business, *return_.document, header, lines);
}

void ReturnForm::eraseDocument(db::Connection& business, const QString& number) {
  eraseReturn(business, *return_.document, number, app::operatorName());
}

QString ReturnForm::deleteIncomplete() const {
  if (!fieldText(FieldKind::Partner).isEmpty() && !fieldText(FieldKind::Warehouse).isEmpty()) return {};
  return return_.deleteIncomplete;
}

void ReturnForm::printDocument() {
  auto header = printHeader();
  header << qMakePair(return_.printWarehouse, QVariant(fieldText(FieldKind::Warehouse)))
         << qMakePair(return_.printPartner, QVariant(fieldText(FieldKind::Partner)));
  printThrough(header, return_.printLayout);
}

void ReturnForm::exportHeaderLines(ExportLines& lines) {
  lines[4] = fieldSettings(FieldKind::Warehouse)->label + fieldText(FieldKind::Warehouse);
  lines[return_.exportPartnerSlot] = fieldSettings(FieldKind::Partner)->label + fieldText(FieldKind::Partner);
  if (!return_.exportNote.isEmpty()) lines[6] = return_.exportNote;
}

}  // namespace docs
