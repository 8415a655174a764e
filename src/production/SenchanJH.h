#pragma once
// The production plan: one department's products to make between a start and a completion date,
// with reference prices and planned quantities. It moves no stock.
#include "widgets/document/DocumentForm.h"

class QDateEdit;
class QLineEdit;

class SenchanJH : public docs::DocumentForm {
  Q_OBJECT
public:
  SenchanJH();
  static docs::DocumentSettings planSettings();

protected:
  void buildHeader(QGridLayout* header) override;
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void clearHeaderForNew() override;
  void printDocument() override;
  void exportHeaderLines(ExportLines& lines) override;

private:
  QLineEdit* Text2 = nullptr;        // production batch
  QDateEdit* DTPicker2 = nullptr;    // start date
  QDateEdit* DTPicker3 = nullptr;    // completion date
};
