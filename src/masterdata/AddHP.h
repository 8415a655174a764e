#pragma once
// The goods edit dialog: new goods for the picker or the goods list, or a change of the list's goods.
#include "masterdata/GoodsService.h"
#include "widgets/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QueryModel;

class AddHP : public Form {
  Q_OBJECT
public:
  AddHP();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  void Command3_Click();   // 确定
  void Command1_Click();   // 取消

private:
  void AddGoods();
  void SaveEdit();
  QString attribute() const;
  goods::GoodsFields fields() const;

  QLineEdit *Text1, *Text2, *Text3, *Text5, *Text6;
  QComboBox *Combo1, *Combo2;
  QRadioButton* Option[4];
  QTableView* MSHFlexGrid1;
  QPushButton *Command3, *Command1;
  QueryModel* gridModel;
};
