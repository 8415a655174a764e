#pragma once
// The material requisition: materials taken out of a warehouse for a department, from ordinary or
// process stock, drawn from a material plan where its lines came from one.
#include "warehouse/MaterialDocument.h"

class linliao : public MaterialDocument, public PlanLineImport, public MaterialPlanTarget {
  Q_OBJECT
public:
  linliao();
  static const MaterialDescriptor& descriptor();
  static docs::DocumentSettings settings();

  // PlanLineImport: the open lines of the plan numbered in Text3 into the first lines.
  void Search_YL() override;
  // MaterialPlanTarget: the plan chosen in the material-plan chooser.
  void takePlan(const QString& plan, const QString& batch) override;
  void Label14_Click();   // choose a material plan

private:
  QString planNumber() const;   // Text3: the material plan's number
};
