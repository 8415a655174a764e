#pragma once
// The header of a document is a list of parts, each one field of it named by the stored column it
// reads: what widget it is and where it stands, how a stored document's first line shows it, how a
// new document or a save clears it, what it prints under which column, and which export line it
// fills. The document window does all of that for every part alike; a document only lists them.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace docs {

// What a part is. The first four are the document's own roles (its partner, warehouse, salesman
// and counting unit, which the index and the lines take); the rest are further values of its header.
enum class FieldKind {
  Partner,
  Warehouse,
  Salesman,
  Unit,
  OtherWarehouse,   // a second warehouse list (a transfer's destination)
  Text,             // a text box
  Date,             // a date picker showing "yyyy/MM/dd", today on a new document
  Check,            // a check box
  Note,             // a fixed caption, no value
  Choice,           // a list of fixed choices (HeaderField::choices), its choice held in a box
};

// How a date part prints and exports: as stored ("yyyy/MM/dd"), or as the workstation writes dates.
enum class DateText { Stored, Local };

struct HeaderField {
  FieldKind kind;
  QString label;          // "供应商:"; a check box's own text; a note's text
  QString labelName;      // "Label2"
  QString comboName;      // "Combo1"; the box, picker or check box of a further value
  QString boxName;        // "Text3": a read-only box holds the choice; empty: the list is editable
  int row = 0;            // header grid row; kLastRow: the row under the document's own fields
  int column = 0;         // 0 left pair, 2 right pair (label, then field)
  // The part's name: the stored line's column it is read from and saved as, and what the print, the
  // export and the save know it by.
  QString storedColumn;
  bool required = false;  // a save needs it
  QString query = {};     // partner: the list (first column listed)
  QString quickAddForm = {};   // partner: the dialog opened by the list's first entry
  QString newEntry = {};       // partner: that first entry, followed by a separator
  // A required field left empty: the message of the save button's check and of the save itself
  // (empty: the frame's "请填写完整！" and "请添写完整!").
  QString missingOnButton = {}, missingOnSave = {};
  QString refillQuery = {};    // partner: the list once the dialog has added one; empty: `query`
  bool keptOnRestart = false;   // a new document keeps what it shows
  bool typeable = false;        // the box can be typed into as well as filled from its list
  int span = 1;                 // grid columns a note takes
  bool loaded = true;           // a shown saved document shows its stored value
  bool trimmedOnLoad = false;   // shown trimmed (a list's choice always is)
  bool clearedOnSave = false;   // a save empties it for the next document
  bool lockedWhileBrowsing = false;       // no change to it while a saved document is shown
  bool listHiddenWhileBrowsing = false;   // its list goes while a saved document is shown
  bool neededToDelete = false;  // deleting asks for it (DocumentSettings::deleteIncomplete)
  QString print = {};           // the print header column it fills; empty: not printed
  bool printTrimmed = false;
  bool printedAsMoney = false;  // a number prints, and shows stored, in the money style ("187.50"), whatever was typed
  bool printsStored = false;    // while a saved document is shown it prints the stored value
  int exportSlot = 0;           // the export line it fills (ExportLines); 0: none
  QString exportLabel = {};     // before its value there; empty: `label`
  DateText dateText = DateText::Stored;
  int maxLength = 0;            // a text box's; 0: no limit of its own
  QString pattern = {};         // a text box takes only what matches it; empty: anything
  QStringList choices = {};     // a Choice part's list
  QString checkedText = {};     // a check box prints this when ticked, nothing when not

  // Exported to line `slot` under `caption` (empty: its label).
  HeaderField& exportTo(int slot, const QString& caption = {}) {
    exportSlot = slot;
    exportLabel = caption;
    return *this;
  }
};
constexpr int kLastRow = -1;

HeaderField headerField(FieldKind kind, const QString& label, const QString& labelName, const QString& comboName,
                        const QString& boxName, int row, int column, const QString& storedColumn, bool required);
HeaderField supplierField(bool quickAdd);
HeaderField customerField(bool quickAdd);
// Its list hidden while a saved document is shown.
HeaderField warehouseField(const QString& label, const QString& storedColumn);
HeaderField salesmanField();
HeaderField unitField(const QString& comboName);
// A captioned text box, date picker or check box of `storedColumn` at `row`, `column`.
HeaderField textField(const QString& storedColumn, const QString& label, const QString& labelName, const QString& boxName,
                      int row, int column);
HeaderField dateField(const QString& storedColumn, const QString& label, const QString& labelName,
                      const QString& pickerName, int row, int column);
HeaderField checkField(const QString& storedColumn, const QString& text, const QString& name, int row, int column);
HeaderField noteField(const QString& text, const QString& name, int row, int column, int span);

// A part asked for by a name that is not among those the document's code asks for (`who` names the
// document). Registration has checked each of those against the parts, so only a name the code
// uses without declaring it comes here: a programming fault, which stops the program in every
// build, naming it, before a misread value is shown or stored.
[[noreturn]] void unknownPart(const QString& who, const QString& name);

// The values of the parts a document asks for by name, as shown: what its refusal and save step
// are handed beside the header. Any other name is unknownPart.
class HeaderValues {
public:
  explicit HeaderValues(const QString& who = {}) : who_(who) {}
  void insert(const QString& name, const QVariant& value) { values_.insert(name, value); }
  QString text(const QString& name) const { return value(name).toString(); }
  QDate date(const QString& name) const { return value(name).toDate(); }
  bool checked(const QString& name) const { return value(name).toBool(); }

private:
  QVariant value(const QString& name) const;
  QString who_;
  QHash<QString, QVariant> values_;
};

// What the window prints of its own beside the parts' values.
enum class FrameValue { Number, Total, Salesman, RelationKey, Operator, Company, Unit };
struct FramePrint {
  QString column;
  FrameValue value;
};
// Number, total, salesman, relation key "A", operator, company and counting unit, under the print
// header row's 单号, 合计, 业务员, 货品类别, admin, Gs and Dw.
QList<FramePrint> standardPrint();

class DocumentForm;
// A link of the link bar beside the export: a document's own action. One that takes lines or
// header values from elsewhere (a source document, a plan) is locked while a saved document is
// shown, which is its default.
struct DocumentLink {
  QString name, caption;
  std::function<void(DocumentForm&)> clicked;
  bool lockedWhileBrowsing = true;
};

// What the window does with a part's widget. The lists (partner, warehouses, salesman, unit) are
// a ChoiceField each, which the window makes with their refills; the rest are made here.
bool isList(FieldKind kind);
QWidget* makeValueWidget(QWidget* form, const HeaderField& f);   // a text box, date, check box or note
QVariant valueOf(const HeaderField& f, QWidget* w);     // a text, a date, whether ticked; a note: none
// A stored value shown: a date from "yyyy/MM/dd", a check ticked by a number other than 0, a list's
// choice trimmed, a box as stored, unless the part is trimmed.
void showStored(const HeaderField& f, QWidget* w, const QString& stored);
void clearValue(const HeaderField& f, QWidget* w);      // empty; a date: today
QVariant printedValue(const HeaderField& f, const QVariant& value);   // dates "yyyy/MM/dd", checks their text
QString exportedLine(const HeaderField& f, const QVariant& value);    // its caption and its value

// The checks of parts as their document registers. What is wrong with parts stored in `table`: a
// part without a name or named twice, a name the table lacks, an export line out of range or in
// `takenLines` (which gains the parts' lines). And a part printing a column `printLayout` does not read.
QStringList partProblems(const QString& who, const QString& table, const QList<HeaderField>& parts, QList<int>& takenLines);
QStringList printProblems(const QString& who, const QList<HeaderField>& parts, const QString& printLayout);
// Refuses the registration of `form` when `wrong` is not empty (Forms::RefusedDefinition), in
// every build.
void refuseOnProblems(const QString& form, const QStringList& wrong);

// The values of the last document print, by print column, as its layout reads them while it is
// shaped (the heading of the count column); empty before any print.
QString lastPrinted(const QString& column);
void setLastPrinted(const QList<QPair<QString, QVariant>>& values);

}  // namespace docs
