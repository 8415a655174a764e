#pragma once
// The goods category tree "货品类别": add a top category or a subcategory, rename, delete.
#include "widgets/Form.h"

class QTreeWidget;
class QTreeWidgetItem;

class HPleibie : public Form {
  Q_OBJECT
public:
  HPleibie();
  void Form_Load() override;

  // Called by the dialog HPlbEd, which they read themselves; del also by the delete button.
  void add1();
  void add2();
  void del();
  void Edit1();

  void Command1_Click();   // 增加顶类别
  void Command2_Click();   // 增加分类别
  void Command4_Click();   // 修改类别
  void Command3_Click();   // 删除类别
  void TreeView1_Click();

private:
  void loadTree();
  QString dialogText() const;
  QTreeWidget* TreeView1;
  QString selected_;   // the name of the category last chosen; empty before the first choice
  bool loading_ = false;
};
