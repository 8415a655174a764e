#pragma once
// The goods edit dialog: new goods for the picker or the goods list, or a change of the list's goods.
#include "masterdata/GoodsService.h"
#include "widgets/form/EditDialog.h"
#include "widgets/form/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QueryModel;

// The dialog stores the goods itself (it serves the goods list and the goods picker alike); the
// form that opened it is handed each goods stored, to show it.
using GoodsEditTarget = edits::Target<goods::GoodsFields, goods::EditMode>;
using GoodsEditDialog = edits::Dialog<goods::GoodsFields, goods::EditMode>;

class AddHP : public Form, public GoodsEditDialog {
  Q_OBJECT
public:
  AddHP();
  void Form_Load() override;

  // Opens the dialog for `mode`: new goods, or a change of `current` (its code fixed, its stock
  // by warehouse listed). `caller` is handed every goods stored; nullptr: nobody.
  void openFor(GoodsEditTarget* caller, goods::EditMode mode, const goods::GoodsFields& current = {}) override;
  goods::EditMode mode() const { return mode_; }

  void Command3_Click();   // 确定
  void Command1_Click();   // 取消

private:
  void AddGoods();
  void SaveEdit();
  QString attribute() const;
  goods::GoodsFields fields() const;
  void listStockOf(const QString& code);
  void tellCaller(const goods::GoodsFields& stored);

  QLineEdit *Text1, *Text2, *Text3, *Text5, *Text6;
  QComboBox *Combo1, *Combo2;
  QRadioButton* Option[4];
  QTableView* MSHFlexGrid1;
  QPushButton *Command3, *Command1;
  QueryModel* gridModel;
  goods::EditMode mode_ = goods::EditMode::None;
  QString editedCode_;
  edits::Caller<goods::GoodsFields, goods::EditMode> caller_;
};
