#pragma once
// The operation log: the whole log or what a search finds, its export, and emptying it.
#include <QVariantList>

#include "admin/AdminProtocols.h"
#include "widgets/form/Form.h"

class QTableView;
class QueryModel;

namespace oplog {
struct Query {
  QString sql;
  QVariantList binds;
};
// The whole log, oldest first.
Query all();
// The rows meeting the filters, oldest first; the date range takes in the whole last day.
Query search(const LogFilters& filters);
}  // namespace oplog

class RziG : public Form, public LogSearchTarget {
  Q_OBJECT
public:
  RziG();
  void Form_Load() override;

  void Command1_Click();   // "查找"
  void Command2_Click();   // "导出Excel"
  void Command4_Click();   // "清空日志"
  void Command3_Click();   // "关闭"
  void SeaRZ(const LogFilters& filters) override;

private:
  bool bind(const oplog::Query& query, const QString& failure, const QString& failureTitle);
  bool allowed();

  QTableView* MSHFlexGrid1;
  QueryModel* rows_;
};
