#pragma once
// The goods category tree "货品类别": add a top category or a subcategory, rename, delete.
#include "masterdata/NameEdits.h"
#include "widgets/form/Form.h"

class QTreeWidget;
class QTreeWidgetItem;

class HPleibie : public Form, public TreeEditTarget {
  Q_OBJECT
public:
  HPleibie();
  void Form_Load() override;

  // What the dialog HPlbEd collected. False when the database failed: nothing was stored and the
  // dialog stays open with what was typed.
  bool store(TreeEditMode mode, const TreeEntry& entry) override { return storeInTree(*this, mode, entry); }
  bool add1(const TreeEntry& entry);
  bool add2(const TreeEntry& entry);
  void del();
  bool Edit1(const TreeEntry& entry);

  void Command1_Click();   // 增加顶类别
  void Command2_Click();   // 增加分类别
  void Command4_Click();   // 修改类别
  void Command3_Click();   // 删除类别
  void TreeView1_Click();

private:
  void loadTree();
  void openDialog(TreeEditMode mode);
  QTreeWidget* TreeView1;
  QString selected_;   // the name of the category last chosen; empty before the first choice
  bool loading_ = false;
};
