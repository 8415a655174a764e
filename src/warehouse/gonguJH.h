#pragma once
// The tools dialog: one small window for lending or issuing a tool, returning or scrapping a loan,
// and the searches of the three tool lists. Its mode is shown in its caption; OK hands the values
// to the list that owns the mode.
#include <QPointer>

#include "core/Protocols.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QComboBox;
class DateBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class gonguJH : public Form, public GoodsPickerProtocol {
  Q_OBJECT
public:
  enum class Mode { None, Lend, StockSearch, Return, LoanSearch, JournalSearch };

  gonguJH();
  void Form_Load() override;

  // Shows the dialog, loading it when needed, and puts it into `mode` for `opener`, the list that
  // owns the mode (a ToolStockList, ToolLoanList or ToolJournal) and gets the values at OK.
  static gonguJH* open(Mode mode, QObject* opener);
  Mode mode() const { return mode_; }
  // Lend mode: the tool of the list's current row.
  void setTool(const QString& warehouse, const QString& code, const QString& name, const QString& unit);
  // Return mode: the loan of the list's current row (its quantity proposed).
  void setLoan(const ToolsDialogValues& loan);
  ToolsDialogValues values() const;

  void Addg(const PickedGoods& goods) override;   // a goods chosen in the goods picker

  void Combo1_Click();
  void Check3_Click();
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option4_Click();
  void Command1_Click();   // OK, captioned after the mode
  void Command2_Click();   // 关闭
  void Command3_Click();   // ..: the goods picker

private:
  bool complete();
  void unloadSelf();

  template <class T>
  T* opener() const {
    return dynamic_cast<T*>(opener_.data());
  }

  Mode mode_ = Mode::None;
  QPointer<QObject> opener_;
  QComboBox *Combo1, *Combo2, *Combo3;
  QLineEdit *Text1, *Text2, *Text3;
  QString loanTime_;   // when the loan being returned or scrapped was made
  QLabel* Label4;
  QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
  QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6, *Option7, *Option8, *Option9;
  QCheckBox *Check1, *Check2, *Check3;
  DateBox *DTPicker1, *DTPicker2;
  QPushButton *Command1, *Command2, *Command3;
};
