#pragma once
// The goods list: every goods with its total stock and its stock per production process.
#include <QVariantList>

#include "core/GoodsFind.h"
#include "masterdata/AddHP.h"
#include "widgets/form/Form.h"

class QPushButton;
class QTableView;
class QueryModel;
struct ListQuery;

class kuchun_ziliao : public Form, public GoodsFindTarget, public GoodsEditTarget {
  Q_OBJECT
public:
  kuchun_ziliao();
  void Form_Load() override;

  // Called back by the edit and find dialogs.
  void Ahp3();
  void FindKC(const GoodsFindCriteria& criteria);
  void FindGoods(const GoodsFindCriteria& criteria) override { FindKC(criteria); }
  void AhG();
  // The edit dialog stored the goods: the list shows it.
  bool store(goods::EditMode mode, const goods::GoodsFields&) override {
    mode == goods::EditMode::Edit ? Ahp3() : AhG();
    return true;
  }

  void Command1_Click();   // 新增
  void Command2_Click();   // 修改
  void Command3_Click();   // 删除
  void Command4_Click();   // 关闭
  void Command5_Click();   // 查找
  void Command6_Click();   // 打印
  void Command7_Click();   // 导出Excel

private:
  void ShowListGrid(int count);
  void ShowProcessColumns();
  void setCaption();
  ListQuery currentList() const;
  QString whereClause() const;   // " where " and the find's conditions, or nothing
  void reopen();
  int rowCountOfQuery();
  int currentRecord() const;

  QTableView *MSHFlexGrid1, *MSHFlexGrid2;
  QueryModel* list;
  QString columns;             // the select list
  QList<int> processSlots;     // slot numbers 1..m in grid order
  QStringList processNames;    // name per slot, empty for a slot without a process
  bool haveQuery = false;      // a find has run
  QString where;               // conditions of the last find, "" for none
  QVariantList binds;
  int captionRead = 0;         // which caption count is awaited; an older one is dropped
};
