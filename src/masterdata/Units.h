#pragma once
// Units of measure (table danwei): names only; goods, lines and conversion rules keep the name as text.
#include <QString>

#include "masterdata/StockMaster.h"

namespace db {
class Connection;
}

namespace units {

constexpr int MaxNameLength = 10;

stockmaster::Outcome add(db::Connection& c, const QString& name);
stockmaster::Outcome remove(db::Connection& c, qlonglong id);

}  // namespace units
