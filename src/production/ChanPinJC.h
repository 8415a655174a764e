#pragma once
// The goods-in document: goods a department hands into a warehouse, each line into plain stock or
// the stock column of its process, with piece-rate wage lines when asked for; its lines may come
// from a whole production plan.
#include "production/SCxz.h"
#include "widgets/document/DepartmentDocument.h"

class ChanPinJC : public docs::DepartmentDocument, public PlanLineImport, public ProductionPlanTarget {
  Q_OBJECT
public:
  ChanPinJC();
  static docs::DocumentSettings settings();

  // PlanLineImport: every line of the plan numbered in Text3, one line per product.
  void Search_YL() override;
  // ProductionPlanTarget: the plan chosen in the production-plan chooser.
  void takeProductionPlan(const QString& plan, const QString& batch, const QString& department) override;
  void Label14_Click();   // choose a production plan

private:
  QString planNumber() const;   // Text3: the production plan's number
};
