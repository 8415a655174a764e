#pragma once
// The sales invoice: goods sold to a customer, taken out of a warehouse, with a payment due date
// and a delivery address.
#include "sales/SaleForm.h"

class QDateEdit;

class XSkaidan : public sales::SaleForm, public SourceDocumentChooser {
  Q_OBJECT
public:
  XSkaidan();
  static docs::DocumentSettings invoiceSettings();
  void Form_Load() override;

  void Label14_Click();   // copy lines of the customer's sales orders
  // SourceDocumentChooser: one open line of an order chosen in `SelXsdd`.
  void AddG_O(const SourceLine& line) override;
  QString chooserPartner() const override;

protected:
  void buildHeader(QGridLayout* header) override;
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void printDocument() override;
  void exportHeaderLines(ExportLines& lines) override;

private:
  QDateEdit* DTPicker2 = nullptr;   // payment due date
};
