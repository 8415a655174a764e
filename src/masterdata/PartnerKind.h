#pragma once
// Suppliers and customers are one design twice: this is what differs between them.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace partners {

struct PartnerKind {
  QString table;            // "gonyin" / "kehu"
  QString nameColumn;       // "供应商" / "客户": the first column, what documents store
  QString listForm, findForm, editForm, addForm;
  QString listCaption;      // "供应商资料": caption head and export title
  QString findCaption, editCaption, addCaption;
  QString nameLabel, codeLabel, fullNameLabel;   // edit dialogs
  QString findCodeLabel, findNameLabel;          // find dialog
  QString missingMessage;   // short name or code missing
  QString codeNotNumber;    // find dialog: code not a number
  QString newEntry;         // "<新供应商...>": first entry of a document's partner combo
  QString reportLayout;      // the printed list, a layout of the report data environment
  bool blankRegion = false;   // an empty region is stored as one blank instead of empty text
  QString addBalanceBox;      // the opening-balance box of the quick-add dialog
  QHash<QString, int> editLimits, addLimits;   // box -> longest entry (absent: no limit)
};

const PartnerKind& supplier();
const PartnerKind& customer();

// The boxes of the edit dialogs and the columns they hold (the balance box is separate).
struct FieldBox {
  const char* box;
  const char* column;
};
const QList<FieldBox>& fieldBoxes();   // without the name, which depends on the kind

}  // namespace partners
