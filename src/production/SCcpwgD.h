#pragma once
// The completion: the finished products a department hands into a warehouse, against a production
// plan whose open lines it can take, with piece-rate wage lines when asked.
#include "core/Protocols.h"
#include "production/SCxz.h"
#include "widgets/document/DepartmentDocument.h"

class SCcpwgD : public docs::DepartmentDocument, public PlanLineImport, public ProductionPlanTarget {
  Q_OBJECT
public:
  SCcpwgD();
  static docs::DocumentSettings completionSettings();

  // PlanLineImport: the open lines of the plan numbered in Text3 become the first lines, in the
  // plan's order; what those lines held before goes.
  void Search_YL() override;
  // ProductionPlanTarget: the plan's number, batch and department, then its open lines.
  void takeProductionPlan(const QString& plan, const QString& batch, const QString& department) override;
  void Label14_Click();   // 选择单据: the production-plan chooser for a completion

private:
  QString planNumber() const;   // Text3: the production plan's number
};
