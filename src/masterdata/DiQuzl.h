#pragma once
// The region tree window: add a top-level region or a sub-region, delete and rename regions.
// DequEdit asks for the name and hands it to add1, add2 or Edit1.
// Its commands act with no region chosen too: the procedures refuse what has no region.
#include "masterdata/TreeEditForm.h"

class QTreeWidget;
class QTreeWidgetItem;

class DiQuzl : public TreeEditForm {
  Q_OBJECT
public:
  DiQuzl();
  void Form_Load() override;

  // The name DequEdit collected. The dialog closes whatever the answer: true when the name was stored.
  bool add1(const TreeEntry& entry) override;
  bool add2(const TreeEntry& entry) override;
  void del() override;
  bool Edit1(const TreeEntry& entry) override;

  void TreeView1_NodeClick(QTreeWidgetItem* item);

private:
  QString chosenName() const override { return selectedName_; }
  TreeEditDialog* showDialog() override;
  QTreeWidgetItem* itemOfCode(const QString& code) const;
  void showRefusal(int outcome, const QString& error, const QString& title);
  QTreeWidget* tree_;
  QString selectedName_, selectedCode_;
};
