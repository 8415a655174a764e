#pragma once
// A column of marks ("√" or empty) that a click on its cell sets or clears, stored at once by the
// row's key in the business table behind the rows; markAll sets or clears every row's.
#include <QString>

#include "widgets/report/ReportPart.h"

class QModelIndex;

struct ReportMarks {
  QString field;                      // the marks' column of the rows
  QString keyField;                   // the column of the rows holding each row's key
  QString table, column, keyColumn;   // where a mark is stored
  QString mark = QStringLiteral("√");
};

class ReportMarksColumn : public ReportPart {
public:
  ReportMarksColumn(ReportWindow& window, ReportMarks marks);
  static ReportPartMaker part(const ReportMarks& marks);   // for a definition's parts

  void markAll(bool marked);

private:
  void click(const QModelIndex& cell);
  void store(const QList<int>& rows, const QString& mark);
  ReportMarks marks_;
};
