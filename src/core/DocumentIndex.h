#pragma once
// The document index SearchDG: the seventeen document types, document numbers
// ("SH-2024/05/07-0001"), and the numbered save that re-checks its number inside its transaction.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <type_traits>
#include <optional>

namespace db {
class Connection;
}

namespace docs {

struct DocumentHeader;

struct DocumentType {
  QString prefix;      // "SH"
  QString kind;        // 业务类型, "采购收货"
  QString form;        // "shouhuo"
  QString lineTable;   // "Csouhuo"
};

const QList<DocumentType>& documentTypes();
const DocumentType* typeByPrefix(const QString& prefix);   // two letters, any case; nullptr when none
const DocumentType* typeByForm(const QString& form);
const DocumentType* typeByKind(const QString& kind);

extern const int kMaxSerial;   // 9999 documents of one type on one day
QString dayFullMessage();      // "当日该类单据已满9999张！"

// "SH-2024/05/07-": the 14 characters every number of one type and day shares.
QString numberHead(const QString& prefix, const QDate& date);
// The serial of a well-formed number of that head, or 0.
int serialOf(const QString& number, const QString& head);
// The number after `number` (same head, serial plus one); nullopt past serial 9999.
std::optional<QString> numberAfter(const QString& number);

// The next free number of a type and day: one above its highest, "0001" when none; nullopt when
// the day already holds serial 9999.
std::optional<QString> nextNumber(db::Connection& c, const DocumentType& type, const QDate& date);
// The highest stored number of the type and day at or above `number`, or an empty text.
QString highestFrom(db::Connection& c, const DocumentType& type, const QDate& date, const QString& number);

// Browsing saved documents of a type (those with stored lines) in number order: the greatest
// number below `number` among those dated on or before `date`, and the smallest above it among
// those dated on or after; an empty text when there is none. Numbers come back trimmed.
QString previousStored(db::Connection& c, const DocumentType& type, const QDate& date, const QString& number);
QString nextStored(db::Connection& c, const DocumentType& type, const QDate& date, const QString& number);

// A business refusal inside a save or delete (a message for the user, or an empty text when the
// routine that refused has already told the user). Thrown from the write step; rolls back.
struct Refusal {
  QString message;
  QString title;
  bool keepForm = false;   // a stock or unit routine refused: the form that saved stays open with its lines
  QList<QPair<QString, QString>> before = {};   // messages (text, title) shown ahead of this one
};

// The index row's number was stored meanwhile by another workstation: the unique index refused the
// insert (writeIndexRow throws it). saveNumbered takes it for a number clash.
struct NumberTaken {
  QString number;
};

struct SaveOutcome {
  // Unknown: COMMIT went out and neither its answer nor a look-up afterwards could be had; the
  // document may stand.
  enum Status { Saved, Declined, Refused, Failed, Unknown } status = Failed;
  QString number;    // the number saved, or the renewed number the user declined
  QString message;   // Refused / Failed / Unknown: what to tell the user (may be empty when already told)
  QString title;
  bool keepForm = false;   // Refused: by a stock or unit routine (see Refusal)
};

// Waits until no other workstation saves or deletes a document of this number, and keeps them
// waiting until the caller's transaction ends (PostgreSQL; SQLite writes one at a time already).
// Every save and delete takes it first, before any row: a save that met the number only at its
// index insert, after taking its stock rows, could wait in a circle with the number's delete.
void lockNumber(db::Connection& c, const QString& number);

// Saves one numbered document: in one transaction re-checks `number` against the index, runs
// `write(number)` (which throws db::DbError, Refusal or NumberTaken) and commits. A number taken
// meanwhile, also one that only the unique index catches, is renewed and `confirmRenumber(newNumber)`
// is asked (outside the transaction), as often as a clash comes; false stops the save.
SaveOutcome saveNumbered(db::Connection& c, const DocumentType& type, const QDate& date, const QString& number,
                         const std::function<bool(const QString& newNumber)>& confirmRenumber,
                         const std::function<void(const QString& number)>& write);

// saveNumbered for a document with this header, proposed under `header.number`: `write` receives
// the header with the number it is stored under.
SaveOutcome saveDocument(db::Connection& c, const DocumentType& type, const DocumentHeader& header,
                         const std::function<bool(const QString& newNumber)>& confirmRenumber,
                         const std::function<void(const DocumentHeader& numbered)>& write);

// The date and number of a service's own header: its `base` where it wraps a DocumentHeader.
template <class Header>
auto& numberedPart(Header& h) {
  if constexpr (requires { h.base.number; }) return (h.base);
  else return h;
}

// saveNumbered for a service's own header, proposed under `number`: `write` receives a copy of the
// header under the number it is stored with.
template <class Header>
SaveOutcome saveHeader(db::Connection& c, const DocumentType& type, const Header& header, const QString& number,
                       const std::function<bool(const QString& newNumber)>& confirmRenumber,
                       const std::function<void(const std::type_identity_t<Header>& numbered)>& write) {
  return saveNumbered(c, type, numberedPart(header).date, number, confirmRenumber, [&](const QString& n) {
    Header numbered = header;
    numberedPart(numbered).number = n;
    write(numbered);
  });
}

// Whether the document `number` stands in the index (after a save or delete whose outcome was not
// known: the connection broke after COMMIT went out). Throws db::DbError when it cannot be read.
bool isStored(db::Connection& c, const QString& number);
// What the person is told when neither the action's outcome nor a look-up could be had.
QString unknownOutcome(const QString& action, const QString& number, const QString& reason);

// The question asked when a number has been renewed.
QString renumberQuestion();   // "当前单号已有，现当前单号系统已自动更改，现在是否保存？"

}  // namespace docs
