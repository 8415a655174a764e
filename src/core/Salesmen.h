#pragma once
// The shared list of active salespersons (`SalesmanRs`) that every document's salesman combo shows:
// employees marked as salesperson and employed.

namespace db {
class Connection;
class Recordset;
}  // namespace db

namespace staff {

// Opens `rs` (by default app::session().SalesmanRs) on the list; throws db::DbError on failure.
void openSalesmanRs(db::Connection& c, db::Recordset& rs);
void openSalesmanRs(db::Connection& c);

}  // namespace staff
