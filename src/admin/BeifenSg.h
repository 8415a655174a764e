#pragma once
// The backup and restore form. The main window shows it hidden, closes itself (and with it both
// connections) and hands over; the form asks for the folder, copies, reports and ends the program.
#include "shell/DuvaDe.h"
#include "widgets/form/Form.h"

class QComboBox;
class QPushButton;

class BeifenSg : public Form, public BackupRestoreForm {
  Q_OBJECT
public:
  BeifenSg();

  void Command2_Click() override;   // backup with the folder dialog
  void Command3_Click() override;   // restore with the folder dialog
  void Command1_Click();            // the backup into the folder in Combo1
  void Command4_Click();            // the restore from the folder in Combo1
  void Combo1_Click();

private:
  void withChosenFolder(const QString& prompt, void (BeifenSg::*copy)());
  void finish();

  QComboBox* Combo1;
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3;
  QPushButton* Command4;
};
