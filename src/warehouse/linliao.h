#pragma once
// The material requisition: materials taken out of a warehouse for a department, from ordinary or
// process stock, drawn from a material plan where its lines came from one.
#include "warehouse/MaterialDocument.h"

class linliao : public MaterialDocument, public PlanLineImport, public MaterialPlanTarget {
  Q_OBJECT
public:
  linliao();
  static const MaterialDescriptor& descriptor();

  // PlanLineImport: the open lines of the plan numbered in Text3 into the first lines.
  void Search_YL() override;
  // MaterialPlanTarget: the plan chosen in the material-plan chooser.
  void takePlan(const QString& plan, const QString& batch) override;
  void Label14_Click();   // choose a material plan

protected:
  void buildHeader(QGridLayout* header) override;
  void showStoredHeader(const QHash<QString, QString>& first) override;
  void clearHeaderForNew() override;
  void documentSaved() override;
  void exportHeaderLines(ExportLines& lines) override;
  material::MaterialHeader materialHeader(const docs::DocumentHeader& header) const override;
  QList<QPair<QString, QVariant>> printColumns() const override;

private:
  QLineEdit* Text8 = nullptr;       // production batch
  QLineEdit* planNumber = nullptr;  // Text3: the material plan's number
};
