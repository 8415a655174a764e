#pragma once
// The warehouse transfer: goods moved from one warehouse (调出仓) to another (调入仓).
#include "widgets/document/DocumentForm.h"

class ChoiceField;

class CKdiaobo : public docs::DocumentForm {
  Q_OBJECT
public:
  CKdiaobo();
  static docs::DocumentSettings transferSettings();

  void Form_Load() override;
  void sg_Click();   // the destination list

protected:
  void buildHeader(QGridLayout* header) override;
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  QString saveIncomplete() const override;
  QString saveRefusal() const override;
  QString deleteIncomplete() const override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void clearHeaderForNew() override;
  void setBrowsingControls(bool browsing) override;
  void printDocument() override;
  void exportHeaderLines(ExportLines& lines) override;

private:
  QString destination() const;
  ChoiceField* destination_ = nullptr;   // Text2 over sg
};
