#pragma once
// The purchase order: goods ordered from a supplier, with a delivery date and a contract number.
#include "widgets/DocumentForm.h"

class QDateEdit;

class CgDinDan : public docs::DocumentForm {
  Q_OBJECT
public:
  CgDinDan();
  static docs::DocumentSettings orderSettings();
  void Form_Load() override;

protected:
  void buildHeader(QGridLayout* header) override;
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  void eraseDocument(db::Connection& business, const QString& number) override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void clearHeaderForNew() override;
  void printDocument() override;
  void exportHeaderLines(QString* lines) override;
  void leaving() override;

private:
  QDateEdit* DTPicker2 = nullptr;   // delivery date
  QLineEdit* Text2 = nullptr;       // contract number
};
