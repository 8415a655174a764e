#pragma once
// The price histories per customer and per supplier: per partner and goods, the newest five prices
// of a period, a run of equal prices counting once, beside the goods' reference price. The period's
// lines are copied into a table of the business database, joined there with kuchun and folded into
// a work table of the workstation: a separator line and a partner line per partner, then one line
// per goods, the newest price in 报价五 and up to four older ones leftwards.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace pricehistory {

struct Source {
  QString table, price;   // a line table and the column its price is read from
};

// What one history reads and writes.
struct Setting {
  QList<Source> sources;   // copied in this order, the running ID over all of them
  QString partner;         // the partner column of the sources and of `lines`
  QString everyone;        // the partner choice that means every partner
  QString lines;           // the business database's table of the copied lines
  QString folded;          // the working database's table of the folded lines
};
const Setting& customers();   // invoices and cash sales; Khbj_T, khbj
const Setting& suppliers();   // purchase receipts; Gysbj_T, Gysbj

struct Choice {
  QDate from, to;          // both days included
  QString partner;         // `everyone`, or a partner's exact name (trailing blanks ignored)
  QStringList goods;       // goods codes; empty: every goods
};

// Rebuilds both tables. The copy and the join run in one transaction of the business database that
// holds off every other build of the same history until it ends, so two workstations never mix
// their lines; the fold refills the work table. A failure rolls both back; throws db::DbError.
void build(db::Connection& business, db::Connection& work, const Setting& setting, const Choice& choice);

}  // namespace pricehistory
