#pragma once
// The region tree window: add a top-level region or a sub-region, delete and rename regions.
// DequEdit asks for the name and calls add1, add2 or Edit1.
#include "widgets/form/Form.h"

class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

class DiQuzl : public Form {
  Q_OBJECT
public:
  DiQuzl();
  void Form_Load() override;

  // Each reads the name from DequEdit.Text1 (already trimmed by the dialog).
  void add1();
  void add2();
  void del();
  void Edit1();

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void TreeView1_NodeClick(QTreeWidgetItem* item);

private:
  QString dialogName() const;
  QTreeWidgetItem* itemOfCode(const QString& code) const;
  void showRefusal(int outcome, const QString& error, const QString& title);
  QTreeWidget* tree_;
  QString selectedName_, selectedCode_;
};
