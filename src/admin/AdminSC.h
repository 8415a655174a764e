#pragma once
// One user's rights: a box per module on six tabs, stored as one row per module by "确　定".
// Opened by the user administration for the chosen user; each opening reads the stored rows anew.
#include <QList>

#include "admin/AdminProtocols.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

class AdminSC : public Form, public RightsWindow {
  Q_OBJECT
public:
  AdminSC();
  void editRightsOf(const ChosenUser& user) override;

  void Command1_Click();   // 确　定
  void Command2_Click();   // 取　消
  void Command3_Click();   // 全　选
  void Command4_Click();   // 全　清

  // The tab captions as stored, blanks included.
  static const QStringList& tabCaptions();

private:
  void setTabBoxes(bool ticked);

  ChosenUser user_;
  QTabWidget* Stab;
  QList<QCheckBox*> J;
  QPushButton *Command1, *Command2, *Command3, *Command4;
};
