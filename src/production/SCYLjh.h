#pragma once
// The material plan: the materials a production batch needs, exploded from a production plan
// through the material quota or picked and typed, with reference prices and planned quantities.
#include "core/Protocols.h"
#include "production/SCxz.h"
#include "widgets/document/DocumentForm.h"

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

private:
  // The part holding the production plan's number.
  static QString productionPlanPart() { return QStringLiteral("生产计划单编号"); }

};
