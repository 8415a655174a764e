#pragma once
// The goods picker: narrows the goods by category, attribute, code or name and hands the chosen
// goods with quantity and price to the form that opened it.
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/Protocols.h"
#include "masterdata/AddHP.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QTableView;
class QueryModel;

class xianzehp : public Form, public GoodsPicker, public GoodsEditTarget {
  Q_OBJECT
public:
  xianzehp();
  void Form_Load() override;
  // GoodsPicker: `caller` takes the goods from now on; the first caller after loading has the
  // attributes of its goods ticked.
  void pickFor(GoodsPickerProtocol* caller, PickerGoods goods) override;
  PickerGoods goodsShown() const { return goods_; }
  void Form_Unload(bool& cancel) override;

  void UpZ();   // a goods was added through the edit dialog
  // The edit dialog stored new goods: listed at once.
  bool store(goods::EditMode, const goods::GoodsFields&) override {
    UpZ();
    return true;
  }

  // The attributes ticked for `goods`; empty for Unticked.
  static QStringList attributesOf(PickerGoods goods);

  void Command1_Click();    // 确定
  void Command2_Click();    // 取消
  void Command3_Click();    // 添加到单据
  void Command4_Click();    // 新增
  void Command5_Click();    // 计算器
  void Command6_Click();    // 更改
  void Command7_Click();    // 清空
  void Command10_Click();   // 刷新

protected:
  void showEvent(QShowEvent* event) override;

private:
  void opening();
  bool tickCallerAttributes();
  void FillGoodsList();
  void FilterByCode();
  // Enter in the code: the goods of that code, as if picked from the list. Whether there are any.
  bool LookUpCode();
  void FilterByName();
  // The goods under `where` (conditions ending in " and "), ordered by `order` and then the code.
  void showResult(const QString& where, const QVariantList& binds, const QString& order);
  void pickRow(int row);
  bool handOver();
  void keypad(bool quantity, const QString& key);

  QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5;
  QString pickedAttribute_;   // the attribute of the goods last picked from the list
  QComboBox* Combo1;
  QCheckBox* Check[4];
  QTableView *MSHFlexGrid1, *MSHFlexGrid2;
  QFrame *quantityPad, *pricePad;
  QueryModel* goodsResult;

  QStringList AttributeFilter{QString(), QString(), QString(), QString()};
  bool RefreshInProgress = false;
  PickerGoods goods_ = PickerGoods::Unticked;
  bool ticksPending_ = false;   // loaded, its first caller's attributes not yet ticked
  bool listPending_ = false;    // loaded, the goods not yet read
  bool TypingFilterSuspended = false;
  QString keptPrice;
  GoodsPickerProtocol* caller_ = nullptr;
  QPointer<QObject> callerObject_;   // set when the caller is a window, which may close first
  bool callerIsObject_ = false;
};
