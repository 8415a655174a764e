#pragma once
// What the goods find dialog hands to a monthly summary: the rows of its work table that match are
// marked shown (mh = 0), the others hidden, and the window reads its rows again. OutsourcedReportFind
// also matches the processor, which the dialog's first box holds for it.
#include <QObject>

#include "core/GoodsFind.h"

class ReportWindow;

class MonthlyReportFind : public QObject, public GoodsFindTarget {
  Q_OBJECT
public:
  MonthlyReportFind(ReportWindow* window, const QString& workTable, bool byProcessor = false);
  void FindGoods(const GoodsFindCriteria& criteria) override;
  // The texts trimmed; an empty one sets no condition, "<全部货品类别>" none on the category. A code
  // is searched in the codes only (the name then unused), case-sensitive and anywhere in the value.
  void CaYclZm(const QString& code, const QString& name, const QString& attribute, const QString& category,
               const QString& processor = {});

private:
  ReportWindow* window_;
  QString table_;
  bool byProcessor_;
};

class OutsourcedReportFind : public MonthlyReportFind {
  Q_OBJECT
public:
  explicit OutsourcedReportFind(ReportWindow* window);
};
