/*
 * Puts a read ahead of the swap: the model comes back complete or not at all, and the grid is
 * changed afterwards by rebind(). A stored change takes the third function, which turns its
 * outcome into a message and a yes or no.
 */
#include "payroll/ListRead.h"

#include <QTableView>

#include "core/Session.h"
#include "platform/Dialogs.h"
#include "widgets/form/QueryModel.h"

QueryModel* readList(QWidget* owner, const payroll::ListSql& list, bool fromWork) {
  auto* rows = new QueryModel(owner);
  try {
    rows->setQuery(fromWork ? app::tempConnection() : app::mainConnection(), list.sql, list.binds);
    // Fetched inside the try, so a DbError raised here also deletes the half-filled model.
    rows->fetchAll();
  } catch (const db::DbError& e) {
    delete rows;
    ui::msgBox(QStringLiteral("读取失败：") + e.text, owner->windowTitle());
    return nullptr;
  }
  return rows;
}

void rebind(QTableView* grid, QAbstractItemModel* model) {
  // Qt gives the view a new selection model in setModel() and leaves the old one to the caller, so
  // it is taken before and deleted after.
  QItemSelectionModel* old = grid->selectionModel();
  grid->setModel(model);
  delete old;
}

bool tellOutcome(payroll::Outcome outcome, const QString& error, const QString& title, const QString& duplicateText,
                 const QString& duplicateTitle) {
  switch (outcome) {
    case payroll::Outcome::Done:
      return true;
    case payroll::Outcome::Duplicate:
      ui::msgBox(duplicateText, duplicateTitle);
      return false;
    case payroll::Outcome::Missing:
      ui::msgBox(QStringLiteral("保存失败：该行已被其他工作站删除！"), title);
      return false;
    case payroll::Outcome::Failed:
      ui::msgBox(QStringLiteral("保存失败：") + error, title);
      return false;
  }
  return false;
}
