#pragma once
// The pay item definitions (工资项目定义): names given to the slots, their formulas composed from
// codes and operator buttons and tested before they are stored. The formula box and its frame's
// caption always show the selected item, also after a reload.
#include <QList>

#include "payroll/PayItems.h"
#include "widgets/form/Form.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;
class QTableWidget;

class Gxmde : public Form {
  Q_OBJECT
public:
  Gxmde();
  void Form_Load() override;

  void MSHFlexGrid1_Click(int row);
  void MSHFlexGrid2_DblClick(int row);
  void Command1_Click();   // 增加
  void Command2_Click();   // 修改
  void Command3_Click();   // 删除
  void Command4_Click(int index);   // + - * / ( )
  void Command5_Click();   // 公式确认
  void Command6_Click();   // 关 闭
  void Command7_Click();   // 取消
  void Command8_Click();   // 确定 (add)
  void Command9_Click();   // 确定 (rename)

  static constexpr int kFormulaLength = 198;
  const QList<payroll::PayItem>& items() const { return items_; }
  int selected() const { return selected_; }   // index into items(), -1 for none

private:
  // Reads the items again and selects the slot `id` (the first item when it is not listed).
  void reload(int id = -1);
  void select(int index);
  void append(const QString& text);
  void openPanel(bool adding, const QString& name);
  const payroll::PayItem* current() const;
  QList<payroll::PayItem> items_;
  int selected_ = -1;
  QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
  QFrame* Frame5;
  QTableWidget *MSHFlexGrid1, *MSHFlexGrid2;
  QTextEdit* Text1;
  QLineEdit* Text2;
  QLabel *Label1, *Label2;
  QPushButton *Command8, *Command9;
};
