#pragma once
// The business journal: up to eight conditions over the document index, the documents found, and
// each of them opened in its own form.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "widgets/form/Form.h"

class QComboBox;
class QDate;
class DateBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QTableView;
class QueryModel;

namespace journal {

// One condition of the journal: a fixed fragment with "?" for each bound value; empty: none.
struct Condition {
  QString sql;
  QVariantList binds;
  bool isEmpty() const { return sql.isEmpty(); }
};

// The columns of the document index in their order, as the journal lists them.
QString indexColumns();
// The statement over the document index for the conditions, in their order; without any condition
// it finds nothing.
Condition statement(const QList<Condition>& conditions);
// The amount condition: the operator from the fixed list and the amount as a number; empty for an
// operator outside the list or an amount that is no number.
Condition amountCondition(const QString& op, const QString& amount);

}  // namespace journal

class YewuDH : public Form {
  Q_OBJECT
public:
  YewuDH();
  static constexpr int kItems = 8;

  void Form_Load() override;

  void List2_Click();
  void Combo1_Click();
  void Text3_Change();
  void Text4_Change();
  void Combo3_Click();
  void Combo4_Click();
  void Combo5_Click();
  void Combo6_Click();
  void DTPicker_Change(DateBox* changed);
  void Command1_Click();   // " 确 定"
  void MSHFlexGrid1_Click(const QModelIndex& index);
  void Command5_Click();   // "显 示"
  void Command4_Click();   // "打 印"
  void Command2_Click();   // "重 置"
  void Command3_Click();   // "关 闭"

  const QList<journal::Condition>& conditions() const { return conditions_; }
  int currentRow() const { return current_; }

private:
  void setCondition(int item, const QString& display, const journal::Condition& condition);
  void simpleCondition(int item, const QString& text, const QString& prefix, const QString& column);
  void clearConditions();
  bool allowed();

  QList<journal::Condition> conditions_;
  int current_ = -1;   // the row of the current document, -1 when none

  QLineEdit* Text1;
  QLineEdit* Text2;
  QListWidget* List1;
  QListWidget* List2;
  QList<QGroupBox*> Frame2;
  QComboBox* Combo1;
  QLineEdit* Text3;
  DateBox* DTPicker3;
  DateBox* DTPicker2;
  QComboBox* Combo2;
  QLineEdit* Text4;
  QComboBox* Combo3;
  QComboBox* Combo4;
  QComboBox* Combo5;
  QComboBox* Combo6;
  QTableView* MSHFlexGrid1;
  QTableView* MSHFlexGrid2;
  QueryModel* rows_;
};
