#pragma once
// An order form (purchase or sales): the document frame with a delivery date `DTPicker2` and a
// contract number `Text2`, saved and deleted through the order steps of its order type. No
// warehouse, stock or ledger.
#include "core/OrderSteps.h"
#include "widgets/document/DocumentForm.h"

class QDateEdit;

namespace docs {

class OrderForm : public DocumentForm {
  Q_OBJECT
public:
  OrderForm(DocumentSettings settings, OrderType orderType);
  void Form_Load() override;

protected:
  void buildHeader(QGridLayout* header) override;
  void writeDocument(db::Connection& business, const DocumentHeader& header, const QList<DocumentLine>& lines) override;
  void eraseDocument(db::Connection& business, const QString& number) override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void clearHeaderForNew() override;
  // The frame's print header with the delivery date, the contract and the partner under its column.
  QList<QPair<QString, QVariant>> orderPrintHeader() const;

  QDateEdit* DTPicker2 = nullptr;   // delivery date
  QLineEdit* Text2 = nullptr;       // contract number

private:
  OrderType orderType_;
};

}  // namespace docs
