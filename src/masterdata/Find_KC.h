#pragma once
// The goods find dialog: collects the criteria and hands them to the form that opened it.
#include <QPointer>

#include "widgets/form/Form.h"

class QComboBox;
class QLineEdit;
class QLabel;
class GoodsFindTarget;

class Find_KC : public Form {
  Q_OBJECT
public:
  Find_KC();
  void Form_Load() override;

  // Opens the dialog for `opener` (a form implementing GoodsFindTarget) under `caption`, with the
  // warehouse choices given; the first is chosen. `firstLabel` renames the warehouse box's label.
  static Find_KC* openFor(GoodsFindTarget* opener, const QString& caption, const QStringList& warehouses,
                          const QString& firstLabel = {});

  void Command1_Click();   // 执行
  void Command2_Click();   // 取消

private:
  GoodsFindTarget* opener_ = nullptr;
  QPointer<QObject> openerAlive_;   // the opener as a form; the hand-over stops once it is gone
  QLabel* Label1;
  QComboBox *Combo1, *Combo2, *Combo3;
  QLineEdit *Text1, *Text2;
};
