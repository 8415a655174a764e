#pragma once
// The entry dialog of the unit window. Its unit face (frame Frame1) adds units for the unit list;
// its rule face enters, changes and searches conversion rules for the rule half. Each half opens it
// with itself, a mode and the values to show; its saves hand the values back.
#include "masterdata/NameEdits.h"
#include "masterdata/UnitRules.h"
#include "widgets/form/Form.h"

class QGroupBox;
class QLineEdit;

namespace unitrules {
class RuleFace;
}

class CydwE : public Form, public UnitEditDialog, public unitrules::Dialog {
  Q_OBJECT
public:
  CydwE();
  // Shows only the unit face, captioned "添加单位".
  void openFor(UnitEditTarget* caller, UnitEditMode mode, const NameEntry& entry) override;
  // Shows only the rule face, captioned after the mode, holding the entry's rule.
  void openFor(unitrules::Target* caller, unitrules::EditMode mode, const unitrules::Entry& entry) override;

  void Command5_Click();   // 保存 (unit)
  void Command6_Click();   // 取消 (unit)

private:
  void saveRule();   // 保存 (rule)
  void findRules();  // 查找
  edits::Caller<NameEntry, UnitEditMode> units_;
  edits::Caller<unitrules::Entry, unitrules::EditMode> rules_;
  unitrules::EditMode ruleMode_ = unitrules::EditMode::Add;
  qlonglong ruleId_ = -1;
  QGroupBox* Frame1;
  QLineEdit* Text5;
  unitrules::RuleFace* face_;
};
