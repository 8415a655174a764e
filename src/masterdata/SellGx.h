#pragma once
// The process picker: lists the processes recorded for a line's goods and hands the chosen one
// back to the document that opened it.
#include "widgets/Form.h"

class QListWidget;
class QListWidgetItem;

class SellGx : public Form {
  Q_OBJECT
public:
  SellGx();
  // caller: 1 completion, 2 requisition, 3 goods-in, 4 material return, 5 transfer, 6 stocktake;
  // left and top in twips.
  void Gxload(int caller, int left, int top, const QString& goods);
  static QString callerForm(int code);

  void List1_Click(QListWidgetItem* item);

private:
  QListWidget* List1;
  int caller_ = 0;
};
