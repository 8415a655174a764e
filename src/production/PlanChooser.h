#pragma once
// The choosers that hand a saved plan to the document that imports its lines: a list of plans,
// "确 定" and "取 消". Confirming without a click takes the first plan; an empty list only closes.
#include "widgets/form/Form.h"

class QLabel;
class QPushButton;
class QTableView;
class QueryModel;

class PlanChooser : public Form {
  Q_OBJECT
public:
  void Command1_Click();   // 取 消

protected:
  PlanChooser(const QString& caption, const QString& listCaption);
  // Lists the rows of the query with these headings ("<" left, ">" right) and widths in twips (0
  // hides a column); a failed read says why and lists nothing.
  void list(const QString& sql, const QVariantList& binds, const QStringList& headings, const QList<int>& widths);
  // The chosen row's value, or an invalid value when the list is empty.
  QVariant chosen(const QString& column) const;
  void close();

  QLabel* Label1;
  QTableView* MSHFlexGrid1;
  QPushButton *Command1, *Command3;
  class QHBoxLayout* buttonRow;   // stretch, 确 定, 取 消
  QueryModel* plans;
};

// The sixteen columns of the document index, named in their order (choosers list whole rows).
QString indexColumns();
