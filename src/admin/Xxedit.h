#pragma once
// The bulletin window: one bulletin for reading, or a new one to publish with the list of all
// bulletins, where one is deleted.
#include "admin/AdminProtocols.h"
#include "widgets/form/Form.h"

class DateBox;
class QFrame;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QueryModel;

class Xxedit : public Form, public BulletinWindow {
  Q_OBJECT
public:
  Xxedit();
  void openFor(BulletinMode mode, int bulletinId) override;

  void Command1_Click();   // "发布"
  void Command2_Click();   // "显示所有信息"
  void Command3_Click();   // "关闭" of the list
  void Command4_Click();   // "删除"
  void MSHFlexGrid1_Click(const QModelIndex& index);

  BulletinMode mode() const { return mode_; }

private:
  void refreshList();

  BulletinMode mode_ = BulletinMode::Read;
  int listRow_ = 0;   // the bulletin of the list that "删除" takes

  QLabel* Label4;
  QLineEdit* Text4;
  QLabel* Label5;
  DateBox* DTPicker1;
  QPlainTextEdit* Text1;
  QLineEdit* Text2;
  QFrame* Frame1;
  QLineEdit* Text3;
  QPushButton* Command1;
  QPushButton* Command2;
  QFrame* Frame2;
  QTableView* MSHFlexGrid1;
  QueryModel* list_;
};
