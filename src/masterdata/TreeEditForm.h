#pragma once
// The frame of the name-tree windows (regions `DiQuzl`, goods categories `HPleibie`): Command1 opens
// the tree's one-name dialog for a new top node, Command2 for a node under the chosen one, Command4
// for renaming the chosen one, Command3 deletes it; the dialog's answer goes to add1, add2 or Edit1.
#include "masterdata/NameEdits.h"
#include "widgets/form/Form.h"

class QBoxLayout;
class QPushButton;

class TreeEditForm : public Form, public TreeEditTarget {
  Q_OBJECT
public:
  // The one of add1/add2/Edit1 that the dialog's mode names.
  bool store(TreeEditMode mode, const TreeEntry& entry) override;
  virtual bool add1(const TreeEntry& entry) = 0;
  virtual bool add2(const TreeEntry& entry) = 0;
  virtual void del() = 0;
  virtual bool Edit1(const TreeEntry& entry) = 0;

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();

protected:
  // With `needsChoice`, Command2–4 do nothing while no node is chosen; without it they open the
  // dialog or ask the question regardless, and the procedures refuse what has no node.
  explicit TreeEditForm(bool needsChoice);
  // The name of the chosen node; empty when none is chosen.
  virtual QString chosenName() const = 0;
  // Shows the tree's dialog, a fresh one or the one already open, as the tree wants.
  virtual TreeEditDialog* showDialog() = 0;
  // A button named `name` into `into`, clicked to `handler`.
  QPushButton* addCommand(QBoxLayout* into, const char* name, const QString& caption, void (TreeEditForm::*handler)());
  // "您真的要删除[…]吗？" over the chosen node; true on 是.
  bool confirmDelete() const;

private:
  void openDialog(TreeEditMode mode);
  const bool needsChoice_;
};
