#pragma once
// The message centre: the narrow panel beside the child windows that lists who is logged in and
// watches this login's own online row; when another user removes that row, the program ends.
#include "shell/MessageCentre.h"
#include "widgets/Form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class Gsxxzx : public Form, public MessageCentre {
  Q_OBJECT
public:
  Gsxxzx();

  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  void setOnline(int id, const QString& text) override;

  void Timer1_Timer();
  void Command1_Click();   // "关闭": hide; the poll goes on

private:
  void refreshOnlineList();
  // A failed poll tells its reason once; the polls go on, and the next one that reads resets it.
  void readFailed(const QString& reason);
  bool readFailing_ = false;

  int onlineId_ = 0;        // this login's row in the online list; 0: none yet
  QLineEdit* Text3;        // shows the online ID
  QLineEdit* Text4;        // shows the online text
  QListWidget* MSHFlexGrid2;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* Command1;
  QPushButton* Command2;
  QTimer* Timer1;
};
