#pragma once
// A sale of goods out of one warehouse to a customer, delivered to an address: the sales invoice
// and the cash sale. The customer list with its quick add, the warehouse (its list hidden while a
// saved sale is shown), the address, the delete's header check, and what print and export take of
// the header.
#include "widgets/document/DocumentForm.h"

namespace sales {

// The export header lines that take the customer, the warehouse and the address.
struct SaleExportLines {
  int customer = 4;
  int warehouse = 5;
  int address = 8;
};

class SaleForm : public docs::DocumentForm {
  Q_OBJECT
public:
  // The settings every sale shares on top of the standard goods document of `prefix`.
  static docs::DocumentSettings saleSettings(const QString& prefix);
  SaleForm(docs::DocumentSettings settings, SaleExportLines exportLines);

protected:
  void buildHeader(QGridLayout* header) override;   // the address in row 2, left
  QString deleteIncomplete() const override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void clearHeaderForNew() override;
  void exportHeaderLines(ExportLines& lines) override;
  // The print header: the frame's columns, the warehouse (进货仓), the customer and the address.
  QList<QPair<QString, QVariant>> salePrintHeader() const;
  QString address() const;

private:
  SaleExportLines exportLines_;
  QLineEdit* Text8 = nullptr;   // delivery address
};

}  // namespace sales
