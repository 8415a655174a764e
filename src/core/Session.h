#pragma once
// The session of this workstation: where its two databases are, the connections to them while the
// main window is open, who logged in and what that user may open, and the lists read at login.
// Forms and services reach it through app::session(); the connections only through the guarded
// accessors, which throw db::DbError "数据库未连接" while none is open.
#include <QSet>
#include <QString>

#include "platform/Connection.h"
#include "platform/Recordset.h"

namespace app {

class Session {
public:
  db::Target businessTarget;      // the business database of the chosen host
  db::Target workingTarget;       // the working database of this workstation
  QString serverDrive;            // "C:" locally, "\\host\C" for another host
  QString company;                // the company name the login chose
  QString user;                   // the operator who logged in
  int userId = 0;                 // the operator's ksdl.ID
  QSet<int> modules;              // rights modules granted to the operator
  db::Recordset SalesmanRs, WarehouseRs, UnitRs;

  db::Connection& business() const;
  db::Connection& working() const;
  bool hasBusiness() const { return business_ != nullptr; }
  bool hasWorking() const { return working_ != nullptr; }

  // The main window lends its open connections for as long as it lives, and takes them back.
  // (Benches and tools that need no working database lend the business one alone.)
  void attach(db::Connection& business, db::Connection& working);
  void attach(db::Connection& business);
  void detach(const db::Connection& business, db::Connection& working);
  void detach(const db::Connection& business);

private:
  db::Connection* business_ = nullptr;
  db::Connection* working_ = nullptr;
};

Session& session();

inline db::Connection& mainConnection() { return session().business(); }
inline db::Connection& tempConnection() { return session().working(); }

// The company name printed on documents and shown in the main window's caption.
QString companyName();
// The operator who logged in: the name documents, prints and the log carry.
inline QString operatorName() { return session().user; }

}  // namespace app
