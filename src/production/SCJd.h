#pragma once
// 生产进度: the plans dated in a period with their lines and, under each line, the completions
// booked against the plan for that product, as a tree whose three levels stand side by side as
// columns. Every refresh rebuilds the work tables the tree and the printout ScjdR show.
#include "widgets/form/Form.h"

class QComboBox;
class DateBox;
class QPushButton;
class QTreeWidget;
class PeriodShortcutPanel;

class SCJd : public Form {
  Q_OBJECT
public:
  SCJd();
  void Form_Load() override;

  // Rebuilds the work tables, the plan list of Combo1 and the tree; false when it failed.
  bool Ckh();
  void Command4_Click();   // 刷 新
  void Command1_Click();   // 打印
  void Command2_Click();   // 展开
  void Command5_Click();   // 收缩

  static QString allPlans() { return QStringLiteral("   -- 全部 --"); }

private:
  bool fillTree();   // false: told
  DateBox *DTPicker1, *DTPicker2;
  QComboBox* Combo1;
  QTreeWidget *MSHFlexGrid1, *MSHFlexGrid3;
  PeriodShortcutPanel* panel_;
  QPushButton* print_;
};
