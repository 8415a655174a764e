#pragma once
// The material-plan chooser of the requisition: the material plans not yet wholly requisitioned.
#include "production/PlanChooser.h"

class Scylxz : public PlanChooser {
  Q_OBJECT
public:
  Scylxz();
  void Form_Load() override;
  void Command3_Click();   // 确 定
};
