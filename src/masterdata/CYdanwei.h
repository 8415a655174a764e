#pragma once
// The window "常用计量单位": the unit list on the left, the unit-conversion rules on the right.
// The rule half (frame Frame2 with its grids, and the buttons 查找, 添加, 修改, 删除 before 关闭) is
// built by its own code, which installs a builder with setRulesHalf(); the window calls it when it
// loads. The builder is installed from a file that the program links in any case (one that
// registers a form), for example by a file-scope initializer.
#include <functional>

#include "platform/Recordset.h"
#include "shell/Form.h"

class QGroupBox;
class QHBoxLayout;
class QTableWidget;

class CYdanwei : public Form {
  Q_OBJECT
public:
  // Fills the frame and adds the four rule buttons to the row (before 关闭).
  using RulesHalf = std::function<void(CYdanwei& window, QGroupBox* frame, QHBoxLayout* buttons)>;
  static void setRulesHalf(RulesHalf builder);

  CYdanwei();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // Called by the dialog CydwE, whose Text5 it reads.
  void AddCYDW();

  void Command1_Click();   // 添加 (unit)
  void Command3_Click();   // 删除 (unit)
  void Command2_Click();   // 关闭

private:
  void loadUnits();
  QTableWidget* MSHFlexGrid3;
  QGroupBox* Frame2;
  QHBoxLayout* buttons_;
  db::Recordset UnitListRs;
};
