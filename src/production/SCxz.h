#pragma once
// The production-plan chooser: for the material plan the production plans no material plan has
// been made from; for the completion and goods-in documents the plans with unfinished lines.
#include <QPointer>

#include "production/PlanChooser.h"

// A document that takes a production plan chosen in the chooser: its number, batch and department
// go into the header (each takes what its header shows), then its lines are imported.
class ProductionPlanTarget {
public:
  virtual ~ProductionPlanTarget() = default;
  virtual void takeProductionPlan(const QString& plan, const QString& batch, const QString& department) = 0;
};

// What the opener takes the plan for.
enum class PlanUse { MaterialPlan, Completion, GoodsIn };

class SCxz : public PlanChooser {
  Q_OBJECT
public:
  SCxz();
  void Form_Load() override;
  // Lists the plans for `use`; the chosen one goes to `target` (nullptr: nobody).
  void openFor(ProductionPlanTarget* target, PlanUse use);

  void Command3_Click();   // 确 定, material plan
  void Command4_Click();   // 确 定, completion and goods-in

private:
  void fill();
  ProductionPlanTarget* liveTarget() const { return targetObject_ ? target_ : nullptr; }

  PlanUse use_ = PlanUse::MaterialPlan;
  ProductionPlanTarget* target_ = nullptr;
  QPointer<QObject> targetObject_;
  QPushButton* Command4;
};
