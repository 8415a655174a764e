#pragma once
// The purchase receipt: goods received from a supplier into a warehouse.
#include "widgets/DocumentForm.h"

class shouhuo : public docs::DocumentForm, public SourceDocumentChooser {
  Q_OBJECT
public:
  shouhuo();
  static docs::DocumentSettings receiptSettings();

  void Combo2_Click();
  void Label12_Click();   // choose a purchase order to copy
  // SourceDocumentChooser: copies the outstanding lines of the order chosen in `Seldd`.
  void AddG_O() override;

protected:
  void buildHeader(QGridLayout* header) override;
  void loadHeaderLists() override;
  QString headerIncomplete(bool fromSaveButton) const override;
  void writeDocument(db::Connection& business, const QString& number, const QList<docs::Line>& lines) override;
  void eraseDocument(db::Connection& business, const QString& number) override;
  QString deleteIncomplete() const override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void clearHeaderForNew() override;
  void setBrowsingControls(bool browsing) override;
  void printDocument() override;
  void exportHeaderLines(QString* lines) override;

private:
  QComboBox* Combo2 = nullptr;   // receiving warehouse list
  QLineEdit* Text4 = nullptr;    // the chosen warehouse
};
