#pragma once
// The builds of the partner-ledger reports: the book of every partner's balances over a period,
// one partner's detail with running balances, and the running account of a period. Each refills
// its work table in the working database in one transaction and throws db::DbError when it
// cannot, leaving the work table (and the ledger) as they were.
#include <QDate>
#include <QString>
#include <memory>

#include "core/Ledger.h"
#include "widgets/form/RowFeed.h"

namespace ledger {

// One row of the book per partner of the master (in master order), rows of their own for ledger
// names no partner matches, then the total row. Names match after trimming blanks.
void buildBook(db::Connection& business, db::Connection& work, const LedgerKind& kind, const QDate& from,
               const QDate& to);

// Recomputes and stores the running balance of every posting of the partner (opening plus the
// postings up to it, in ID order), then writes the opening row and the postings of the period.
// An empty period gives an empty detail.
void buildDetail(db::Connection& business, db::Connection& work, const LedgerKind& kind, const QString& partner,
                 double opening, const QDate& from, const QDate& to);

// The postings of the period, for every partner (empty filter) or one, partner by partner in
// descending name order: a heading row, the postings with the balance from 0 within the period,
// a blank row between partners and after the last, then the grand total.
void buildRunningAccount(db::Connection& business, db::Connection& work, const LedgerKind& kind,
                         const QString& partnerFilter, const QDate& from, const QDate& to);

// The same running account made a page at a time: each page of postings is one read continuing
// after the last posting read (in the account's order, from the ledger's index of that order),
// its headings and balances worked out as it is read and its rows written to the work table in a
// transaction of their own; the first page empties the table first. A page that fails leaves the
// work table empty (the first, inside its caller's transaction, as the caller's rollback leaves it).
std::shared_ptr<RowFeed> runningAccountFeed(db::Connection& business, db::Connection& work, const LedgerKind& kind,
                                            const QString& partnerFilter, const QDate& from, const QDate& to);

}  // namespace ledger
