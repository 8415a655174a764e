#pragma once
// The rules of the supplier and customer masters, without widgets: codes, add, change, delete by
// row, the search, and the partner list of a document's combo.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "masterdata/PartnerKind.h"

class QComboBox;

namespace db {
class Connection;
}

namespace partners {

using Values = QHash<QString, QString>;   // column -> text as it is to be stored

// The largest numeric 代号 plus one; "10001" when there is none. Codes that are not whole
// numbers are passed over.
QString nextCode(db::Connection& c, const PartnerKind& kind);

// Inserts one partner in one transaction. values["代号"] is the proposed code; when another row
// took it meanwhile the partner gets the next free code, which is returned in `code`.
struct AddResult {
  QString error;   // empty: stored
  QString code;
};
AddResult add(db::Connection& c, const PartnerKind& kind, const Values& values);
// Writes the given columns into the row with this ID; returns an empty string or the reason.
QString update(db::Connection& c, const PartnerKind& kind, qlonglong id, const Values& values);
// Deletes exactly the row with this ID; returns an empty string or the reason.
QString remove(db::Connection& c, const PartnerKind& kind, qlonglong id);

struct Query {
  QString sql;
  QVariantList binds;
};
// The whole list in a stable order.
Query listQuery(const PartnerKind& kind);
// The fields of the find dialog as typed (they are trimmed here). `regionText` is the region
// box's text untrimmed.
struct Criteria {
  QString code, name, regionText, contact, phone;
};
Query searchQuery(db::Connection& c, const PartnerKind& kind, const Criteria& criteria);

// A document's partner combo: the new-partner entry, the separator, then every short name
// (trimmed) in code order.
QStringList comboEntries(db::Connection& c, const PartnerKind& kind);
void fillPartnerCombo(db::Connection& c, const PartnerKind& kind, QComboBox* combo);

// An opening balance as the balance box takes it: a signed decimal number.
bool isBalance(const QString& text);

}  // namespace partners
