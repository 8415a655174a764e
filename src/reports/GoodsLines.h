#pragma once
// The goods sales, goods purchase and supplier purchase reports: the period's lines gathered into
// a work table of the family (xssp_temp, CSsp_temp, CS_temp), condensed per goods in the goods'
// base unit or per supplier, or laid out as a printable detail (xssp_tempa, cssp_tempa, CS_tempa)
// for one key or grouped by key. Each build is one transaction of the working database: a build
// that fails leaves every work table as it was. Amounts are summed in whole cents.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "reports/SalesLines.h"

namespace db {
class Connection;
}

namespace goodslines {

using saleslines::Period;

// One family of these reports: its sources, its work tables and what keys them.
struct Family {
  bool purchases = false;     // receipts and returns; else invoices, returns and cash sales
  bool byGoods = true;        // keyed by the goods code; else by the supplier
  QString lines, detail;      // the work tables of the lines and of the laid-out detail
  QString partner, amount;    // the lines' columns of the customer or supplier and of the amount
  QString sourceOrder;        // the gathered field the sources are read by (往来单位, 货品编码)
  bool sourceDescending = true;
  int emptyId = -9;           // the ID of the single row of a detail over no lines
};
const Family& goodsSales();       // xssp_temp, xssp_tempa
const Family& goodsPurchases();   // CSsp_temp, cssp_tempa
const Family& suppliers();        // CS_temp, CS_tempa

// Which lines enter: the code and the name containing the texts (letter case counts), the
// supplier's lines only (trailing blanks ignored). Empty texts filter nothing.
struct Filter {
  QString code = {}, name = {};
  std::optional<QString> supplier = {};
};

// What a line of a goods summary adds to its goods in the goods' base unit: the factor from the
// line's unit, the unit the row shows, and the message to tell, if any.
struct Factor {
  double factor = 1;
  QString unit;
  QString message;
};

// The factor of each line from the goods' base unit (kuchun) and the unit conversions (DwHS), both
// read once for one build. `trimUnit`: the line's unit is taken without
// surrounding blanks (the purchase summary), else exactly as stored.
class BaseUnits {
public:
  BaseUnits(db::Connection& business, bool trimUnit);
  BaseUnits(const BaseUnits&) = delete;
  BaseUnits& operator=(const BaseUnits&) = delete;
  ~BaseUnits();
  Factor of(const QString& code, const QString& unit, const QString& name);

private:
  struct Cache;
  db::Connection& business_;
  bool trim_;
  std::unique_ptr<Cache> cache_;
};

using Tell = std::function<void(const QString& message)>;

// Fills the family's line table with the period's lines and `table` (Axshz, Acghz) with one row
// per goods in descending code order, its quantity in the base unit, the total row last, or the
// single row of an empty period; every message of the factors is told, in the order of the lines.
// Throws db::DbError.
void buildGoodsSummary(db::Connection& business, db::Connection& work, const Family& family, const QString& table,
                       const Period& period, const Filter& filter, const Tell& tell);

// Fills CS_temp and Agyshz: one row per supplier in descending order, the total row last.
void buildSupplierSummary(db::Connection& business, db::Connection& work, const Period& period, const Filter& filter);

// Fills the family's detail table from its line table with the lines of exactly `key`: a heading
// row (ID -11), the lines with their own IDs and their total, or the single row "无记录".
void buildKeyDetail(db::Connection& work, const Family& family, const QString& key, const Period& period);

// Fills the family's line table with the period's lines and its detail table with them grouped by
// key in descending order: per group a heading, its lines, a subtotal and a blank row, then the total.
void buildGroupedDetail(db::Connection& business, db::Connection& work, const Family& family, const Period& period,
                        const Filter& filter);

}  // namespace goodslines
