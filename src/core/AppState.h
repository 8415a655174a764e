#pragma once
// The process-wide state that forms exchange: login values, the two connections, the shared lists
// and the lines of the next Excel export.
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
  db::Recordset SalesmanRs, WarehouseRs, UnitRs;
  QString ExportLines[13];
  QSet<int> GrantedModules;       // rights modules of the logged-in user
};

State& state();

// The business and the working database; both throw db::DbError "数据库未连接" while not connected.
db::Connection& mainConnection();
db::Connection& tempConnection();

// The company name printed on documents and shown in the main window's caption.
QString companyName();
// The operator who logged in: the name documents, prints and the log carry.
QString operatorName();

}  // namespace app
