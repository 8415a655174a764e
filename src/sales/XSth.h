#pragma once
// The sales return: goods a customer brings back into a warehouse, usually copied from the invoice
// or cash sale they were sold on.
#include "widgets/DocumentForm.h"

class XSth : public docs::DocumentForm, public SourceDocumentChooser {
  Q_OBJECT
public:
  XSth();
  static docs::DocumentSettings returnSettings();

  void Label12_Click();   // copy lines of the customer's invoices and cash sales
  // SourceDocumentChooser: one sold line with what is left to return; the return's warehouse
  // becomes the one the goods left from.
  void AddG_O(const SourceLine& line) override;
  QString chooserPartner() const override;

protected:
  void buildHeader(QGridLayout* header) override;
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  void eraseDocument(db::Connection& business, const QString& number) override;
  QString deleteIncomplete() const override;
  void printDocument() override;
  void exportHeaderLines(QString* lines) override;
};
