#pragma once
// The settlement chooser: the caller's partner's documents that still leave something open, one
// of which goes to the caller as a new line. Configured per side (caption, column captions and
// widths); the list follows the caller's settlement kind.
#include <QPointer>
#include <QStringList>

#include "core/Protocols.h"
#include "widgets/form/Form.h"

class QPushButton;
class QTableWidget;

struct ChooserSettings {
  QString form;            // Selkaidan: the registered name it unloads itself by
  QString caption;         // 选择开单
  // The sixteen SearchDG columns' captions in table order, each maybe led by its alignment ("<", ">");
  // empty: the column names.
  QStringList captions;
  QList<int> widths;       // their widths in twips; 0 hides the column
};

class SettlementChooser : public Form, public SettlementChooserDialog {
  Q_OBJECT
public:
  explicit SettlementChooser(ChooserSettings settings);
  void Form_Load() override;
  void chooseFor(PaymentSourceChooser* caller) override;

  void MSHFlexGrid1_Click(int row);
  void Command2_Click();   // 确定
  void Command3_Click();   // 取消

private:
  PaymentSourceChooser* caller() const;   // nullptr once the caller has closed
  void fillList();

  ChooserSettings settings_;
  QList<Qt::Alignment> aligns_;
  QTableWidget* MSHFlexGrid1 = nullptr;
  QList<SettledDocument> documents_;   // the listed documents, in the list's order
  int chosen_ = -1;
  QPushButton *Command2 = nullptr, *Command3 = nullptr;
  PaymentSourceChooser* caller_ = nullptr;
  QPointer<QObject> callerObject_;
};
