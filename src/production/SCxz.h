#pragma once
// The production-plan chooser: for the material plan the production plans no material plan has
// been made from; for the completion (mode 8) and goods-in (mode 9) documents the plans with
// unfinished lines. The mode is the module state's PlanChooserCaller, set by the opener; every
// closing sets it back to 0.
#include "production/PlanChooser.h"

// A document that takes a production plan chosen in the chooser: its number, batch and department
// go into the header (each takes what its header shows), then its lines are imported.
class ProductionPlanTarget {
public:
  virtual ~ProductionPlanTarget() = default;
  virtual void takeProductionPlan(const QString& plan, const QString& batch, const QString& department) = 0;
};

class SCxz : public PlanChooser {
  Q_OBJECT
public:
  SCxz();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  void Command3_Click();   // 确 定, material plan
  void Command4_Click();   // 确 定, completion and goods-in

private:
  int mode_ = 0;
  QPushButton* Command4;
};
