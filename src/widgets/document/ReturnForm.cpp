#include "widgets/document/ReturnForm.h"

#include "core/ReturnDocument.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"

namespace docs {

DocumentSettings returnDocument(DocumentSettings s, const ReturnSettings& r) {
  HeaderField& partner = s.role(FieldKind::Partner);
  HeaderField& warehouse = s.role(FieldKind::Warehouse);
  partner.print = r.printPartner;
  partner.exportSlot = r.exportPartnerSlot;
  warehouse.print = r.printWarehouse;
  warehouse.exportSlot = 4;
  partner.neededToDelete = warehouse.neededToDelete = true;
  s.deleteIncomplete = r.deleteIncomplete;
  s.header << noteField(r.note, QStringLiteral("Label4"), 2, 0, 2);
  s.links = {{QStringLiteral("Label12"), QStringLiteral("引用收货单"),
              [](DocumentForm& f) { static_cast<ReturnForm&>(f).Label12_Click(); }}};
  if (!r.exportNote.isEmpty()) s.exportTexts = {{6, r.exportNote}};
  s.printLayout = r.printLayout;
  const ReturnDocument* document = r.document;
  s.writeWith = [document](db::Connection& business, const DocumentHeader& header, const HeaderValues&,
                           const QList<DocumentLine>& lines) { writeReturn(business, *document, header, lines); };
  s.erase = [document](db::Connection& business, const QString& number, const QString& operatorName) {
    eraseReturn(business, *document, number, operatorName);
  };
  return s;
}

ReturnForm::ReturnForm(DocumentSettings settings, ReturnSettings returnSettings)
    : DocumentForm(std::move(settings)), return_(std::move(returnSettings)) {}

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
  if (browsing()) return;   // a shown return keeps its stored warehouse and lines
  SourceLine copy = line;
  copy.salesman = fieldText(FieldKind::Salesman);   // the return keeps its own salesman
  if (!line.line.warehouse.isEmpty()) setFieldText(FieldKind::Warehouse, line.line.warehouse);
  fillFromSource(copy);
}

}  // namespace docs
