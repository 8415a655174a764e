#pragma once
// Reading a payroll list's rows in full, so that a failed read leaves the rows shown as they were,
// and telling the user how a change came out.
#include "payroll/PayrollNames.h"

class QAbstractItemModel;
class QTableView;
class QWidget;
class QueryModel;
// A new model owned by `owner` with every row of `list`; nullptr when the read failed, after the
// user has been told "读取失败：" and the reason. The business database, or the working one when `fromWork`.
QueryModel* readList(QWidget* owner, const payroll::ListSql& list, bool fromWork = false);
// Shows `model` in the grid, dropping the grid's old selection.
void rebind(QTableView* grid, QAbstractItemModel* model);
// True when the change was stored; otherwise the user is told why: the duplicate's own message, a
// line deleted meanwhile, or "保存失败：" with the database's reason.
bool tellOutcome(payroll::Outcome outcome, const QString& error, const QString& title,
                 const QString& duplicateText = {}, const QString& duplicateTitle = {});
