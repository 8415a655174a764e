#pragma once
// Partner ledgers (payables to suppliers, receivables from customers): the postings documents write
// and remove, a partner's balance and the movement of a period, and the reports that read them
// back (reports/LedgerBuilds.h). A LedgerKind names the tables, columns and texts of one side.
#include <QDate>
#include <QMap>
#include <QString>

namespace db {
class Connection;
}

struct LedgerKind {
  // Business database: the partner master and its ledger.
  QString partnerTable;    // gonyin
  QString partner;         // 供应商: master, ledger and work tables name the partner by it
  QString ledgerTable;     // YFKminxi
  QString increase;        // 应付金额: raises the balance owed
  QString advance;         // 预付金额: lowers it
  QString settled;         // 已付金额: lowers it

  // The book: work table, its three movement columns, window and print.
  QString bookTable;       // YfzbT
  QString bookIncrease;    // 本期增加应付款
  QString bookSettled;     // 本期承付应付款
  QString bookClosing;     // 期末应付款
  QString bookForm, bookCaption, bookTitle, bookFormat, bookLayout, bookCommand;
  QString bookFooter;              // a caption beside the buttons, if any
  bool bookDetailOfCurrentRow = false;   // 明细帐 takes the current row, not the last clicked one

  // The detail and the running account share one work table.
  QString detailTable;     // yfkmx_temp
  QString detailForm, detailCaption, detailFooter, detailFormat, detailLayout, detailCommand, detailReportCaption,
      detailProgress;
  QString runningForm, runningCaption, runningFooter, runningFormat, runningLayout, runningCommand,
      runningReportCaption;
  QString runningTotal;    // 合计应付: the running account's last row
};

namespace ledger {

// One posting of a document: what the partner owes grows by `due` and falls by `advance` and
// `settled`. Texts are stored as given (the partner as the document shows it).
struct Posting {
  QString partner, date, number, kind;   // date "yyyy/mm/dd"; kind: the document type (业务类别)
  double due = 0, advance = 0, settled = 0;
};
// Appends the posting inside the caller's transaction: amounts rounded to cents, 期末结存金额 0.
// Throws db::DbError.
void post(db::Connection& business, const LedgerKind& kind, const Posting& posting);
// Removes every posting of the document `number`.
void erasePostings(db::Connection& business, const LedgerKind& kind, const QString& number);

// What the partner owes at the end of `upTo`: its recorded opening balance (期初结存 of its first
// master row) plus due − advance − settled over its postings dated up to then. Names match
// without trailing blanks.
double balance(db::Connection& business, const LedgerKind& kind, const QString& partner, const QDate& upTo);

// A partner's movement over a period: what became due, and what was paid in advance or settled.
struct Movement {
  double increase = 0;
  double settled = 0;
};
// Every partner's movement over from..to (both included), by name without trailing blanks.
QMap<QString, Movement> periodFigures(db::Connection& business, const LedgerKind& kind, const QDate& from,
                                      const QDate& to);

// The book's total row names itself so.
QString totalName();
// The number a text begins with ("12.5元" 12.5); 0 when it begins with none.
double leadingNumber(const QString& text);
// A number as plain decimal text, rounded to cents: "1234.5", "-3", "0".
QString plainNumber(double value);

}  // namespace ledger
