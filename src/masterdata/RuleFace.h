#pragma once
// The rule face of the unit window's entry dialog `CydwE`: the fields of one conversion rule, the
// goods taken from the goods picker. The dialog owns it, fills it and reads it back as a rule.
#include <QWidget>

#include "core/Protocols.h"
#include "masterdata/UnitRules.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace unitrules {

class RuleFace : public QWidget, public GoodsPickerProtocol {
public:
  explicit RuleFace(QWidget* parent);
  // Emptied, every unit listed in both unit boxes, then `rule` shown; 查找 only for a search.
  void open(EditMode mode, const Rule& rule);
  Rule rule() const;
  // The checks before a save; false when refused (the message shown, what was typed kept).
  bool entryAccepted() const;
  void Addg(const PickedGoods& goods) override;

  QPushButton *Command1, *Command2, *Command4;   // 保存, 取消, 查找

private:
  QLineEdit *Text1, *Text2, *Text3, *Text4;
  QComboBox *Combo1, *Combo2, *Combo3;
};

}  // namespace unitrules
