#pragma once
// The goods edit dialog: new goods for the picker or the goods list, or a change of the list's goods.
#include <QPointer>

#include "masterdata/GoodsService.h"
#include "widgets/form/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QueryModel;

// The form that opened the dialog hears of each goods saved in it.
class GoodsEditTarget {
public:
  virtual ~GoodsEditTarget() = default;
  virtual void goodsSaved(goods::EditMode mode) = 0;
};

class AddHP : public Form {
  Q_OBJECT
public:
  AddHP();
  void Form_Load() override;

  // Opens the dialog for `mode`: new goods, or a change of `current` (its code fixed, its stock
  // by warehouse listed). `target` hears of every save; nullptr: nobody.
  void openFor(GoodsEditTarget* target, goods::EditMode mode, const goods::GoodsFields& current = {});
  goods::EditMode mode() const { return mode_; }

  void Command3_Click();   // 确定
  void Command1_Click();   // 取消

private:
  void AddGoods();
  void SaveEdit();
  QString attribute() const;
  goods::GoodsFields fields() const;
  void listStockOf(const QString& code);
  void tellTarget();

  QLineEdit *Text1, *Text2, *Text3, *Text5, *Text6;
  QComboBox *Combo1, *Combo2;
  QRadioButton* Option[4];
  QTableView* MSHFlexGrid1;
  QPushButton *Command3, *Command1;
  QueryModel* gridModel;
  goods::EditMode mode_ = goods::EditMode::None;
  QString editedCode_;
  GoodsEditTarget* target_ = nullptr;
  QPointer<QObject> targetObject_;   // the target, while it lives
};
