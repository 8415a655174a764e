#pragma once
// The goods category tree "货品类别": add a top category or a subcategory, rename, delete.
// Its commands other than 增加顶类别 do nothing until a category is chosen.
#include "masterdata/TreeEditForm.h"

class QTreeWidget;

class HPleibie : public TreeEditForm {
  Q_OBJECT
public:
  HPleibie();
  void Form_Load() override;

  // What the dialog HPlbEd collected. False when the database failed: nothing was stored and the
  // dialog stays open with what was typed.
  bool add1(const TreeEntry& entry) override;
  bool add2(const TreeEntry& entry) override;
  void del() override;
  bool Edit1(const TreeEntry& entry) override;

  void TreeView1_Click();

private:
  QString chosenName() const override { return selected_; }
  TreeEditDialog* showDialog() override;
  void loadTree();
  QTreeWidget* TreeView1;
  QString selected_;   // the name of the category last chosen; empty before the first choice
  bool loading_ = false;
};
