#pragma once
// The purchase-order chooser: the receipt's supplier's open orders, the lines of one of them, and
// the outstanding lines copied into the receipt.
#include <QPointer>

#include "core/Protocols.h"
#include "widgets/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

class Seldd : public Form, public SourceChooserDialog {
  Q_OBJECT
public:
  Seldd();
  void Form_Load() override;
  // SourceChooserDialog: lists the caller's supplier's open orders and hands the chosen lines to it.
  void chooseFor(SourceDocumentChooser* caller) override;
  void Command1_Click();   // 刷新
  void Command2_Click();   // 确定
  void Command3_Click();   // 取消
  void Command4_Click();   // 查看单据
  void Command5_Click();   // ▼
  void MSHFlexGrid1_Click(int row);

private:
  SourceDocumentChooser* caller() const;   // nullptr once the caller has closed
  QString supplier() const;
  void fillList();
  QString currentNumber() const;

  QDateEdit *DTPicker1 = nullptr, *DTPicker2 = nullptr;
  QTableWidget *MSHFlexGrid1 = nullptr, *MSHFlexGrid2 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
  SourceDocumentChooser* caller_ = nullptr;
  QPointer<QObject> callerObject_;
  QString shownOrder_;   // the order last looked at
};
