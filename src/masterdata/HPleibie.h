#pragma once
// The goods category tree "货品类别": add a top category or a subcategory, rename, delete.
#include "widgets/form/Form.h"

class QTreeWidget;
class QTreeWidgetItem;

class HPleibie : public Form {
  Q_OBJECT
public:
  HPleibie();
  void Form_Load() override;

  // Called by the dialog HPlbEd, which they read themselves; del also by the delete button. The
  // three of the dialog return false when the database failed: nothing was stored and the dialog
  // stays open with what was typed.
  bool add1();
  bool add2();
  void del();
  bool Edit1();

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
