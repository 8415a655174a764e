#pragma once
// A business database as a small manufacturer's stands after a few working days, for the tests that
// open windows over data rather than over empty tables: every master table with rows (warehouses,
// categories with a tools branch, units and a conversion, processes, goods of every attribute,
// regions, suppliers, customers, departments, staff categories, employees in service with
// salespersons among them, a quota, job types and operations, named pay items) and documents of
// every type with their settlements, wage lines, other wages and a tool loan. Written through the
// system's own services where one exists, dated up to today (Clock), so this month's reports
// find them.
namespace db {
class Connection;
}

namespace populated {

// Fails the test program (qFatal) when a service refuses a row.
void seed(db::Connection& business);

}  // namespace populated
