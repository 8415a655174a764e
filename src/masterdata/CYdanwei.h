#pragma once
// The window "常用计量单位": the unit list on the left, the unit-conversion rules on the right.
// The rule half (frame Frame2 with its grids, and the buttons 查找, 添加, 修改, 删除 before 关闭) is
// built by the unit-rule code (UnitRules.h) when the window loads.
#include "masterdata/NameEdits.h"
#include "widgets/form/Form.h"

class QGroupBox;
class QHBoxLayout;
class QTableView;

class CYdanwei : public Form, public UnitEditTarget {
  Q_OBJECT
public:
  CYdanwei();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // The unit the dialog CydwE collected. True only when the unit was stored but the list could not
  // be read again: the dialog then empties its box, so a second click cannot store it twice.
  bool store(UnitEditMode, const NameEntry& entry) override { return AddCYDW(entry); }
  bool AddCYDW(const NameEntry& entry);

  void Command1_Click();   // 添加 (unit)
  void Command3_Click();   // 删除 (unit)
  void Command2_Click();   // 关闭

private:
  void loadUnits();
  QString readUnits();
  QTableView* MSHFlexGrid3;
  QGroupBox* Frame2;
  QHBoxLayout* buttons_;
};
