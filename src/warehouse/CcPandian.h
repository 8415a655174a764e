#pragma once
// The stocktake: counted gains and losses of one warehouse, booked into its stock and the total.
#include "widgets/document/DocumentForm.h"

class CcPandian : public docs::DocumentForm {
  Q_OBJECT
public:
  CcPandian();
  static docs::DocumentSettings stocktakeSettings();

protected:
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  void eraseDocument(db::Connection& business, const QString& number) override;
  QString deleteIncomplete() const override;
  void setBrowsingControls(bool browsing) override;
  void printDocument() override;
  void exportHeaderLines(ExportLines& lines) override;
};
