#pragma once
// Settlements: a payment to a supplier or a receipt from a customer, either against open documents
// of that partner (each one a line paying part or all of what it leaves open) or in advance. A
// SettlementKind names the tables, columns, texts and the few switches of one side; the save and
// the delete below serve both.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/DocumentIndex.h"

namespace db {
class Connection;
}
struct LedgerKind;

struct SettlementKind {
  QString prefix;        // "FK": the document type of DocumentIndex
  QString lineTable;     // Fukuan: the stored rows
  QString bufferTable;   // fukuan_temp: the lines being edited (working database)
  QString editorTable;   // fukuan_tempA: the one-row line editor, only ever blanked
  QString bufferOrderColumn;   // a buffer column keeping the order rows were added (see totalRowTakesNewId)

  // Header columns of the stored rows and of the buffer.
  QString partnerColumn;   // 供应商
  QString amountColumn;    // 付款金额
  QString typeColumn;      // 付款类型
  // Line columns, stored and in the buffer.
  QString sourceColumn;    // 收货单号: the settled document
  QString dateColumn;      // 收货日期: a row is a line exactly when this is not blank
  QString totalColumn;     // 总金额
  QString paidColumn;      // 已付金额: paid before
  QString returnedColumn;  // 已退金额
  QString openColumn;      // 未付金额
  QString nowColumn;       // 本次付款: paid now

  QString settleType;      // 应付款
  QString advanceType;     // 预付款
  QString sourceKind;      // 采购收货: the documents it settles (SearchDG.业务类型)
  QString sourceDateColumn;   // 日期: the SearchDG column a line takes as its date
  const LedgerKind* ledger = nullptr;
  QString settledIndexTable;   // SearchDG.表 of a settlement: "Fukuan"
  QString advanceIndexTable;   // and of an advance

  // Texts of the form.
  QString caption, newTitle, browseTitle;
  QString partnerLabel, amountLabel, typeLabel;   // "供应商:", "付款金额:", "付款类型:"
  QString partnerQuery;                           // the partner list (first column)
  QString chooserForm;                            // Selkaidan
  QString printLayout, printHeaderTable, exportTitle;   // CfkRP, prin, 采购付款单据
  // The printed form: its command, window caption, title, partner caption, and the print header
  // row's columns for the company and the operator.
  QString printCommand, printCaption, printTitle, printPartnerCaption;   // Cfukuan, 采购付款报表, 采购付款单, "供 应 商:"
  QString printCompanyColumn, printOperatorColumn;                       // Gs, admin
  QString printCategory;            // written into 货品类别 when not empty ("A")
  bool printAmountTrimmed = false;  // the amount printed trimmed instead of as typed
  // Messages.
  QString typeEmpty;       // 付款类型不能为空！
  QString partnerEmpty;    // 供应商不能为空！
  QString totalDiffers;    // 付款金额与合计金额不相等！
  QString amountAbove;     // 付款金额不能大于总付款金额！

  // The receipt's differences.
  bool trimAmounts = false;            // amount and discount stored trimmed in settlement rows
  // The total row takes the next ID at every refresh; the grid, the allocation, the totals and the
  // print keep the order rows were added in (bufferOrderColumn).
  bool totalRowTakesNewId = false;
  bool fullLineKeepsOpenText = false;  // a line the allocation pays in full takes its open text unchanged
  bool partnerClearedAfterAdvance = false;
  // The paid-now cell is current from the start and its editor shows amounts "#,##0.00".
  bool editorShownAtStart = false;
  bool browseNextBlanksEditor = false;   // BrowseNext first blanks the line editor row
};

namespace settle {

// The header as the form shows it (texts untrimmed).
struct Header {
  QDate date;
  QString number, partner, amount, discount, remark, type, operatorName;
};

// One row of the buffer: a settled document's texts as the document index held them when it was
// chosen, and the amount paid now.
struct Line {
  QString source, date, total, paid, returned, open, now;
  bool isLine() const { return !date.trimmed().isEmpty(); }
  bool pays() const;   // a line whose amount paid now is not 0
};

// The five totals of the lines, in cents.
struct Totals {
  qint64 total = 0, paid = 0, returned = 0, open = 0, now = 0;
};
Totals totals(const QList<Line>& lines);

QString amountNotNumber();   // "付款金额应为数字！"
// The first refusal of the header and lines before a save (its message and title), or none: an
// unknown type, lines that do not add up to the amount, no partner, a zero amount.
std::optional<docs::Refusal> check(const SettlementKind& kind, const Header& header, const QList<Line>& lines);

// Stores the settlement under `header.number` inside the caller's transaction: its rows, each
// settled document's paid and open amounts (read locked, so what another workstation paid
// meanwhile counts), its own index row, the ledger posting and the log. Throws Refusal or DbError.
void write(db::Connection& business, const SettlementKind& kind, const Header& header, const QList<Line>& lines);
// The whole save: the checks, the number re-check, write, commit.
docs::SaveOutcome save(db::Connection& business, const SettlementKind& kind, const Header& header,
                       const QList<Line>& lines, const std::function<bool(const QString&)>& confirmRenumber);

// Deletes the stored settlement `number` inside the caller's transaction, from its stored rows:
// each paying line of a settlement gives its amount back to its document, then its rows, index
// row and posting go, and the deletion is logged.
void erase(db::Connection& business, const SettlementKind& kind, const QString& number, const QString& operatorName);

// A stored settlement: the header of its first row and every row's line, in the order written.
struct Stored {
  Header header;
  QList<Line> lines;
};
Stored load(db::Connection& business, const SettlementKind& kind, const QString& number);

}  // namespace settle
