#pragma once
// Warehouses (table shop) and their stock rows: every warehouse has one FCkuchun row per goods.
// Each change runs in one transaction; a warehouse holding stock cannot be deleted, nor changed while it holds plain stock.
#include <QString>

#include "masterdata/StockMaster.h"

namespace db {
class Connection;
}

namespace warehouses {

constexpr int MaxNameLength = 40;

// Any stock in the warehouse: plain, in a process column, or lent out as tools. Only such a
// warehouse is kept from deletion, which would lose that stock.
bool holdsStock(db::Connection& c, const QString& name);

// Plain stock (库存数量) in the warehouse: only that keeps it from a change. Process stock and lent
// tools stay in the renamed rows.
bool holdsPlainStock(db::Connection& c, const QString& name);
stockmaster::Outcome add(db::Connection& c, const QString& name, const QString& location, bool scrap);
// Changes the name, location and scrap mark; the new name is carried into the warehouse's stock rows.
stockmaster::Outcome change(db::Connection& c, const QString& oldName, const QString& newName, const QString& location,
                            bool scrap);
stockmaster::Outcome remove(db::Connection& c, const QString& name);

}  // namespace warehouses
