#pragma once
// The purchase-order chooser: the receipt's supplier's open orders, the lines of one of them, and
// the outstanding lines copied into the receipt.
#include "widgets/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

class Seldd : public Form {
  Q_OBJECT
public:
  Seldd();
  void Form_Load() override;
  void Command1_Click();   // 刷新
  void Command2_Click();   // 确定
  void Command3_Click();   // 取消
  void Command4_Click();   // 查看单据
  void Command5_Click();   // ▼
  void MSHFlexGrid1_Click(int row);

private:
  QString supplier() const;
  void fillList();
  QString currentNumber() const;

  QDateEdit *DTPicker1 = nullptr, *DTPicker2 = nullptr;
  QTableWidget *MSHFlexGrid1 = nullptr, *MSHFlexGrid2 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
  QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr,
            *Text7 = nullptr, *Text10 = nullptr, *Text11 = nullptr;
};
