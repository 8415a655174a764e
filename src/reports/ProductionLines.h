#pragma once
// The production reports of a period: the completed and the planned quantities summed per product,
// the completion lines under department lines, and the plan lines under date lines with subtotals
// and a total. Each build reads the business database and refills its work table in one transaction
// of the working database: a build that fails leaves the table as it was.
#include <QString>

#include "reports/SalesLines.h"

namespace productionlines {

using saleslines::Period;   // tim1: "yyyy/MM/dd  到  yyyy/MM/dd"

// Texts a product's code and name must contain, as typed (blanks and case count); empty: any.
struct Filters {
  QString code, name;
};

// scwghz: per product code, name and unit the completed quantity of the period, the products whose
// code and name pass the filters, ID 1..n.
void buildCompletionSummary(db::Connection& business, db::Connection& work, const Period& period, const Filters& filters);

// scwg_temp: the completion lines by department, a separator " " and a line "部门：…" at each change,
// or the single row "  空" (ID -9); then the filters mark and remove lines as the report always did:
// separators, department lines and names beginning "部门" stay, an empty name always goes.
void buildCompletionDetail(db::Connection& business, db::Connection& work, const Period& period, const Filters& filters);

// scjhmx: the plan lines passing the filters by date, each date under "日期：…" and closed by its
// subtotal and a spacer, then the total; or the single row "  空" (ID -9). Amounts "#,##0.00".
void buildPlanDetail(db::Connection& business, db::Connection& work, const Period& period, const Filters& filters);

// scjh_hz: per product code, name and unit the planned quantity and reference amount, then the
// total row "  总  　计" of the amounts ("##0.00"); tim1 the period's ends joined by " 至 ".
void buildPlanSummary(db::Connection& business, db::Connection& work, const Period& period);

}  // namespace productionlines
