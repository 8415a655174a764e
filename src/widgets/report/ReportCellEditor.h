#pragma once
// A column whose cell a person may change: a click on it lays a box (Text1) over the cell, Enter
// hands the row's ID and the text to `store`, which refuses what it cannot take (false); what it
// took is read back with the rows.
#include <QString>

#include "widgets/report/ReportPart.h"

class QLineEdit;
class QModelIndex;
namespace db {
class Connection;
}

class ReportCellEditor : public ReportPart {
public:
  using Store = std::function<bool(db::Connection& work, int id, const QString& text)>;
  ReportCellEditor(ReportWindow& window, QString field, Store store);
  static ReportPartMaker part(const QString& field, const Store& store);   // for a definition's parts

private:
  void edit(const QModelIndex& cell);
  void store();
  QString field_;
  Store store_;
  QLineEdit* Text1;
};
