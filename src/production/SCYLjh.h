#pragma once
// The material plan: the materials a production batch needs, exploded from a production plan
// through the material quota or picked and typed, with reference prices and planned quantities.
#include "core/Protocols.h"
#include "production/SCxz.h"
#include "widgets/document/DocumentForm.h"

class QLineEdit;

class SCYLjh : public docs::DocumentForm, public PlanLineImport, public ProductionPlanTarget {
  Q_OBJECT
public:
  SCYLjh();
  static docs::DocumentSettings materialPlanSettings();

  // PlanLineImport: the production plan numbered in Text3, exploded into the lines; what was entered
  // before goes.
  void Search_YL() override;
  // ProductionPlanTarget: the plan's number and batch, then its lines.
  void takeProductionPlan(const QString& plan, const QString& batch, const QString& department) override;
  void Label4_Click();   // 选择单据: the production-plan chooser

protected:
  void buildHeader(QGridLayout* header) override;
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void clearHeaderForNew() override;
  void setBrowsingControls(bool browsing) override;
  void documentSaved() override;
  void printDocument() override;
  void exportHeaderLines(ExportLines& lines) override;

private:
  QLineEdit* Text2 = nullptr;   // production batch
  QLineEdit* Text3 = nullptr;   // the production plan's number
  QPushButton* Label4 = nullptr;
};
