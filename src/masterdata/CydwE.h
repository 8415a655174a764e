#pragma once
// The entry dialog of the unit window. Its unit face (frame Frame1) adds units; its rule face
// (the container RuleFace, filled by the conversion-rule code) enters conversion rules.
#include "widgets/form/Form.h"

class QGroupBox;
class QLineEdit;

class CydwE : public Form {
  Q_OBJECT
public:
  CydwE();
  // Shows only the unit face, captioned "添加单位".
  void showUnitFace();
  QString unitText() const;
  // Shows only the rule face, holding `face` (the rule window's entry fields), captioned `caption`.
  void showRuleFace(QWidget* face, const QString& caption);

  void Command5_Click();   // 保存
  void Command6_Click();   // 取消

private:
  QGroupBox* Frame1;
  QLineEdit* Text5;
  QWidget* ruleFace_;
};
