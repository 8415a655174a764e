#pragma once
// The per-warehouse stock view: rows of table FCkuchun with their stock in every process, found
// through the goods find dialog, printed as a stock table or a stocktaking sheet, and exported.
#include <QList>
#include <QVariant>

#include "widgets/form/Form.h"
#include "widgets/form/QueryModel.h"
#include "core/GoodsFind.h"

class QPushButton;
class QStackedLayout;
class QTableView;

class FCkuchun : public Form, public GoodsFindTarget {
  Q_OBJECT
public:
  FCkuchun();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // The find dialog's criteria, searched as typed.
  void Findfc(const GoodsFindCriteria& criteria);
  void FindGoods(const GoodsFindCriteria& criteria) override { Findfc(criteria); }
  // The search itself: "<全部仓库>" and "<全部货品类别>" stand for no choice.
  void search(const QString& warehouse, const QString& category, const QString& code, const QString& name,
              const QString& attribute);

  void Command1_Click();   // 查找
  void Command3_Click();   // 报表打印
  void Command4_Click();   // 库存盘点准备表
  void Command5_Click();   // 导出Excel
  void Command2_Click();   // 关闭

  // The rows of the last search as the window shows them.
  const QueryModel& result() const { return *shown_; }

private:
  bool openResult(const QString& where, const QVariantList& binds);
  void ShowProcessColumns();
  QTableView* shownGrid() const;

  struct Slot {
    int number;
    QString process;   // empty: no process holds the slot
  };
  QList<Slot> slots_;
  QString Columns;        // the select list
  ListQuery current_;     // the last search
  bool searched_ = false;

  QTableView *MSHFlexGrid1, *MSHFlexGrid2;
  QueryModel *model1_, *model2_;
  QueryModel* shown_;
  QStackedLayout* grids_;
  QPushButton *Command1, *Command2, *Command3, *Command4, *Command5;
};
