#pragma once
// The material quota of the finished products: the product list, and the materials one unit of the
// chosen product consumes, added through the goods picker, edited and deleted row by row.
#include "core/GoodsFind.h"
#include "core/Protocols.h"
#include "production/QuotaService.h"
#include "widgets/form/Form.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QueryModel;
struct ListQuery;

class YLde : public Form, public GoodsPickerProtocol, public GoodsFindTarget {
  Q_OBJECT
public:
  YLde();
  void Form_Load() override;

  // GoodsPickerProtocol (caller 11): a quota row of the picked material for the chosen product.
  void Addg(const PickedGoods& goods) override;
  // GoodsFindTarget: the search of the goods find dialog captioned "查找货品".
  void FindGoods(const GoodsFindCriteria& criteria) override { FindKC1(criteria); }
  void FindKC1(const GoodsFindCriteria& criteria);

  void MSHFlexGrid1_Click();   // a product chosen
  void Command1_Click();       // 添 加
  void Command2_Click();       // 关 闭
  void Command3_Click();       // 删 除
  void Command4_Click();       // 查找
  void Command5_Click();       // 刷新

private:
  void showProducts(const ListQuery& query);
  void showQuota();            // the chosen product's rows, or the empty grid
  void cellChanged(QTableWidgetItem* item);

  QTableView* MSHFlexGrid1;    // products
  QTableView* MSHFlexGrid2;    // the empty list a search that found nothing shows
  QTableWidget* DataGrid1;     // the chosen product's quota rows
  QTableWidget* DataGrid2;     // the same headings without rows
  QLineEdit* Text1;            // the chosen product's code
  QueryModel* products;
  QueryModel* noProducts;
  QList<production::QuotaRow> quota_;   // the rows DataGrid1 shows, in its order
  bool filling_ = false;       // the quota grid is being filled: no change to store
};
