#pragma once
// The message centre: the narrow panel beside the child windows that lists who is logged in and
// watches this login's own online row; when another user removes that row, the program ends.
#include "widgets/Form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class Gsxxzx : public Form {
  Q_OBJECT
public:
  Gsxxzx();

  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  void Timer1_Timer();
  void Command1_Click();   // "关闭": hide; the poll goes on

private:
  void refreshOnlineList();
  // A failed poll tells its reason once; the polls go on, and the next one that reads resets it.
  void readFailed(const QString& reason);
  bool readFailing_ = false;

  QLineEdit* Text3;        // this login's online ID
  QLineEdit* Text4;        // this login's online text
  QListWidget* MSHFlexGrid2;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* Command1;
  QPushButton* Command2;
  QTimer* Timer1;
};
