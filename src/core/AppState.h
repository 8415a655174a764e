#pragma once
// The process-wide state that forms exchange: login values, the two connections, the verdicts of
// the shared routines, the picker caller codes and the lines of the next Excel export.
#include <QSet>
#include <QString>

#include "platform/Connection.h"
#include "platform/Recordset.h"

namespace app {

struct State {
  db::Target MainConnStr;         // the business database of the chosen host
  db::Target TempConnStr;         // the working database of this workstation
  QString ServerDrive;            // "C:" locally, "\\host\C" for another host
  QString CurrentUser[3];         // 0 company name, 1 operator
  int CurrentUserId = 0;          // the operator's ksdl.ID
  db::Connection* MainConn = nullptr;   // owned by the main window
  db::Connection* TempConn = nullptr;
  // The verdicts of the form procedures (CheckStock, PostStock, UnitFactor, ...), written through
  // formState() on the GUI thread only: services return theirs and never touch these.
  double CheckStatus = 0;         // 0 ok, 1 error shown, 2 not enough stock
  double UnitRate = 1;
  int PickerCaller = 0;
  int PlanChooserCaller = 0;
  int GoodsEditMode = 0;
  db::Recordset SalesmanRs, WarehouseRs, UnitRs;
  QString ExportLines[13];
  QSet<int> GrantedModules;       // rights modules of the logged-in user
};

State& state();
// state() for a form procedure that shows messages and leaves its verdict here: asserts that it
// runs on the GUI thread, so a service on a workstation thread never races another over the fields.
State& formState();

// The business and the working database; both throw db::DbError "数据库未连接" while not connected.
db::Connection& mainConnection();
db::Connection& tempConnection();

// The company name printed on documents and shown in the main window's caption.
QString companyName();

}  // namespace app
