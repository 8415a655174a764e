#pragma once
// The region tree window: add a top-level region or a sub-region, delete and rename regions.
// DequEdit asks for the name and hands it to add1, add2 or Edit1.
#include "masterdata/NameEdits.h"
#include "widgets/form/Form.h"

class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

class DiQuzl : public Form, public TreeEditTarget {
  Q_OBJECT
public:
  DiQuzl();
  void Form_Load() override;

  // The name DequEdit collected. The dialog closes whatever the answer: true when the name was stored.
  bool store(TreeEditMode mode, const TreeEntry& entry) override { return storeInTree(*this, mode, entry); }
  bool add1(const TreeEntry& entry);
  bool add2(const TreeEntry& entry);
  void del();
  bool Edit1(const TreeEntry& entry);

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void TreeView1_NodeClick(QTreeWidgetItem* item);

private:
  void openDialog(TreeEditMode mode);
  QTreeWidgetItem* itemOfCode(const QString& code) const;
  void showRefusal(int outcome, const QString& error, const QString& title);
  QTreeWidget* tree_;
  QString selectedName_, selectedCode_;
};
