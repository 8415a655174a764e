#pragma once
// The one window of every numbered document: title, number and date, the header's parts, the line
// grid over the document's line buffer with in-cell entry, the total, the buttons (choose goods,
// delete lines, save, save and new, delete the document) and the links (previous, next, the
// document's own, print, export). A document is its DocumentSettings: its parts (HeaderPart.h),
// each loading, clearing, saving, printing and exporting itself by its column; its lines; its
// print layout; its save and delete steps; checked as it registers (LORVAN_DOCUMENT).
// A document with actions of its own (choosing a source document, taking a plan's lines) is a
// small subclass that adds them and nothing else; the window's behaviour is not overridden.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "platform/Report.h"
#include "core/DocumentIndex.h"
#include "widgets/document/DocumentFrame.h"
#include "widgets/document/HeaderPart.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Form.h"
#include "widgets/document/LineBuffer.h"
#include "widgets/document/LineGrid.h"
#include "widgets/document/NumberedDocument.h"
#include "core/Protocols.h"

class ChoiceField;
class QComboBox;
class DateBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace db {
class Connection;
}

namespace docs {

class DocumentKeys;

// What a document window says of itself, set at once by designated fields.
struct DocumentTitles {
  QString caption, newTitle, browseTitle;
  QString exportTitle = {};   // empty: the title shown in Label1
};

struct DocumentSettings : LineSettings {
  QString prefix;            // "SH": the document type of DocumentIndex
  QString caption;           // window caption
  QString newTitle;          // Label1 of a new document
  QString browseTitle;       // Label1 while saved documents are shown
  QString memoryColumn;      // JiyiZL column remembering the counting unit
  QList<HeaderField> header; // its parts, built by the frame in this order
  QString exportLabelName = QStringLiteral("Label13");
  QString exportTitle;       // empty: the title shown in Label1
  bool renumberOkCancel = false;  // the renumber question with OK/Cancel instead of Yes/No
  int blankLines = LineBuffer::kBlankLines;   // blank lines of a new document, and the least shown
  QHash<QString, QString> loadedValues;   // columns every line of a shown saved document takes
  bool showTotal = true;             // without: the total and its caption are hidden and not exported
  bool deleteChecksFirst = false; // deleting: the header check before the question, not after it
  QString restartTitle;            // Label1 once browsing has run past the last one; empty: newTitle
  bool emptyBufferOnLeaving = false;         // leaving through the save button empties the buffer
  bool firstLineRequired = false;    // a first line without goods stops the save without a word
  bool zeroCountShownEmpty = false;  // a shown saved line's count of 0 is an empty cell
  QString dateColumn = QStringLiteral("日期");          // the stored column of the document's date
  QString dateCaption = QStringLiteral("　　　日　　期");   // its caption ("rq")
  bool dateLockedWhileBrowsing = false;
  QList<DocumentLink> links;   // the document's own links, before the export
  // The print: the layout, the window's own columns, and whether it reads a print header row
  // (`prin`) or gathers the lines in memory under their header values (DocumentForm::printGrouped).
  QString printLayout;
  QList<FramePrint> framePrint = standardPrint();
  bool printGrouped = false;
  // The export beside the parts' lines: the total's caption (line 12) and fixed texts by line.
  QString totalExport = QStringLiteral("合 计:");
  QList<QPair<int, QString>> exportTexts;
  // Deleting with a part marked neededToDelete empty: this message, nothing deleted.
  QString deleteIncomplete;
  // What refuses the document whatever the user answers, told before "你是否要保存" is asked and
  // before a save: a message, or empty.
  std::function<QString(const HeaderValues&)> saveRefusal;
  // The service's steps inside the save's and the delete's transaction: the header with the
  // parts' values (`writeWith`), or the header alone (`write`).
  std::function<void(db::Connection&, const DocumentHeader&, const HeaderValues&, const QList<DocumentLine>&)> writeWith;
  void (*write)(db::Connection& business, const DocumentHeader& header, const QList<DocumentLine>& lines) = nullptr;
  std::function<void(db::Connection& business, const QString& number, const QString& operatorName)> erase;
  // The parts its own code asks for by name: its refusal and save step (HeaderValues), its links
  // and its window's members (partText, setPartText). Each must be a part, or the document is
  // refused as it registers; a name not declared here is unknownPart.
  QStringList asked;

  // The part of that name (its stored column), or of that role, while the settings are made. One
  // the document lacks refuses it (Forms::RefusedDefinition), as the settings are made as it registers.
  HeaderField& part(const QString& name);
  HeaderField& role(FieldKind kind);
  // `f` after the part named `after`.
  void insertAfter(const QString& after, const HeaderField& f);

  void setTitles(const DocumentTitles& t) {
    caption = t.caption;
    newTitle = t.newTitle;
    browseTitle = t.browseTitle;
    exportTitle = t.exportTitle;
  }
};

// The settings of a document with the standard goods line: its buffer and editor table named after
// the line table of its type ("Csouhuo" + "A" / "B"), the goods-line roles, the grid of code,
// name, unit, count, quantity, price, amount and remark, and the supplier, salesman and counting
// unit fields. A document type overrides only what differs.
DocumentSettings goodsDocument(const QString& prefix);

class DocumentForm : public Form,
                     public NumberedWindow,
                     public GoodsPickerProtocol,
                     public ProcessPickerProtocol,
                     public PartnerQuickAddTarget {
  Q_OBJECT
public:
  explicit DocumentForm(DocumentSettings settings, QWidget* parent = nullptr);
  ~DocumentForm() override;
  // Registered by LORVAN_DOCUMENT (registerDocument), which checks its settings, never by LORVAN_FORM.
  using ChecksAsItRegisters = void;

  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // The frame is built first when it is not yet.
  void setViewOnly(bool viewOnly) override;
  // GoodsPickerProtocol: the goods chosen in the picker become the first line without goods; a
  // shown saved document takes none.
  void Addg(const PickedGoods& goods) override;
  // ProcessPickerProtocol: the process chosen for the line whose process button was pressed; the
  // quantity is not recomputed.
  void GxS(const QString& process) override;
  // The process button of a line's process cell: opens the process picker for the line's goods;
  // a line without goods does nothing.
  void processButton_Click(int row);
  // PartnerQuickAddTarget: the partner list is refilled and the new partner chosen.
  void partnerAdded(const QString& name) override;
  // The unit of the current goods line changes: its price becomes `price`, or without one the old
  // price times `factor`, and goes through the price entry (amount and total follow). A line
  // without goods is left alone.
  void Udw(const QString& unit, double factor, const QString& price);

  // Enter pressed in a grid cell with `text` typed: the cell's meaning goes into the buffer line.
  void enterCell(int row, int column, const QString& text);
  void Tuichu();    // leave the form

  // Handlers (named as the controls they serve).
  void Combo1_Click();
  void Combo2_Click();   // the warehouse list (the order's counting unit goes to UnitCombo_Click)
  void UnitCombo_Click();
  void DTPicker1_Change();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Label9_Click() { QianDan(); }
  void Label10_Click() { BrowseNext(); }
  void Label11_Click();
  void ExportDocument();
  // The lines the export writes around the document's lines.
  ExportLines exportLines();
  void BrowseNext();

  LineBuffer& buffer() { return *buffer_; }
  QDate documentDate() const;
  const DocumentSettings& settings() const { return settings_; }
  const DocumentType& type() const { return *type_; }
  // The header as shown (number and date included).
  DocumentHeader header() const;

protected:
  // Frame services for the forms built on it.
  ChoiceField* field(FieldKind kind) const { return fields_.value(kind); }
  QString fieldText(FieldKind kind) const;   // the choice as shown, empty without that field
  void setFieldText(FieldKind kind, const QString& text);
  // A part by its name, one of the settings' `asked`: its value as shown (a text, a date, whether
  // ticked) and as text. Any other name is unknownPart.
  QVariant partValue(const QString& name) const;
  QString partText(const QString& name) const { return partValue(name).toString(); }
  void setPartText(const QString& name, const QString& text);
  // Shows the buffer's lines again; a failed read shows no lines, tells the user (or, with
  // `failure`, leaves the reason there) and returns false.
  bool refreshGrid(QString* failure = nullptr);
  void showDocumentTotal();
  // Writes the line into the first line without goods (a full buffer grows by one line), then
  // shows the lines and the total again. Its count and remark are left as the line held them;
  // `shownQuantity`, when given, is how its quantity is kept.
  void fillFirstFreeLine(const DocumentLine& line, const std::optional<Figure>& shownQuantity = std::nullopt);
  // A line copied from an earlier document: the first free line takes it (its quantity shown with
  // up to six decimals, its amount that quantity times its price) and the earlier document's
  // salesman becomes this one's. A shown saved document takes nothing.
  void fillFromSource(const SourceLine& source);

  DocumentSettings settings_;
  const DocumentType* type_ = nullptr;
  NumberedDocument doc_;
  std::unique_ptr<LineBuffer> buffer_;

  QHash<FieldKind, ChoiceField*> fields_;
  QLabel* Label1 = nullptr;
  QComboBox* Combo1 = nullptr;    // partner list
  QLineEdit* Text3 = nullptr;     // the chosen partner
  QComboBox* Combo3 = nullptr;    // salesman
  QComboBox* unitCombo = nullptr; // counting unit
  DateBox* DTPicker1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QTableWidget* MSHFlexGrid1 = nullptr;
  QLabel* Label6 = nullptr;   // the total's caption
  QLabel* C_jine = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
              *Command5 = nullptr;
  QPushButton *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *exportLabel = nullptr;

private:
  // A part as built: its settings, its widget (a ChoiceField for the lists), and the value the
  // shown saved document stored.
  struct BuiltPart {
    const HeaderField* field;
    QWidget* widget;
    QString stored;
  };
  // The asked part of that name; any other name is unknownPart.
  const BuiltPart& part(const QString& name) const;
  QString partsOwner() const;   // the document as a misread part names it
  const HeaderField* fieldSettings(FieldKind kind) const;
  HeaderValues headerValues() const;
  QWidget* buildPart(const HeaderField& f);
  QVariant frameValue(FrameValue v) const;
  // The print: the window's own columns and the parts' values, written to the print header row
  // (`prin`) over the buffer's lines, or gathered with the lines (printGrouped).
  void printDocument();
  // The grouped print of a document without a print header row: every buffer line, blank ones too,
  // in ID order with `headerValues` added in memory, gathered under one header per distinct
  // combination of the columns relating the lines of the layout's command to its header rows; the
  // company (CurrentUser element 0) is the header's "Gs". Nothing is written.
  void printGrouped(const QString& layoutName, const QList<QPair<QString, QVariant>>& headerValues);
  // Stores the document (its number in `header.number`) inside the save's transaction, by the
  // settings' write step; throws Refusal or DbError.
  void writeDocument(db::Connection& business, const DocumentHeader& header, const QList<DocumentLine>& lines);
  // The settings' checks: a part needed to delete left empty, and what refuses the document.
  QString deleteIncomplete() const;
  QString saveRefusal() const;
  void setBrowsingControls(bool browsing);   // the parts locked or without their lists while browsing
  void emptyBufferOnLeaving();
  void formatLineGrid();
  void fillPartnerCombo(bool afterQuickAdd = false);
  QString unitText() const;
  void enableSaving(bool enabled);   // save, save and new, choose goods, delete lines
  QPushButton* addLink(const QString& name, const QString& caption);
  void buildFrame();
  int columnOf(LineRole role) const;     // grid column of a role, -1 when not shown
  qint64 idOfRow(int row) const;
  // NumberedDocument::Page
  // A failed read or write throws; nothing is left in `failure`.
  void showStored(const QString& number, QString*) override { loadStored(number); }
  void showState() override;
  bool resetLines(QString* failure) override;
  void dropLines() override;
  void readyForNext() override;
  void backToNew() override;
  void atFirst() override { formatLineGrid(); }
  bool hasUnsavedLines() const override;

  NumberedDocument::SaveEnd saveDocument();
  // The message shown when the header lacks a required field for a save, or an empty text.
  QString headerIncomplete(bool fromSaveButton) const;
  void loadStored(const QString& number);
  void blankEditorTable();
  void refillList(const std::function<void()>& fill);   // a failed read is told, the list kept

  bool partnerAdded_ = false;   // the partner list has taken a quick-added partner

  QList<BuiltPart> parts_;
  QList<QPushButton*> lockedLinks_;
  LinkBar links_;
  LineGrid* grid_ = nullptr;   // the lines: grid, in-cell entry, delete and total
  DocumentKeys* keys_ = nullptr;
  qint64 processLine_ = 0;   // the line the process picker was opened for
};

// The counting unit of the last print (the print header's Dw), which heads the 件数 column.
QString printedUnit();

// What is wrong with a document's settings: a part whose column its line table lacks, a name its
// code asks for that no part has, a print column its layout does not read, an export line taken
// twice or out of range. Empty: sound.
QStringList documentProblems(const DocumentSettings& settings);
// Registers a document window under `formName` as a child window made by `make`, once `settings`
// (what its window is made of) are checked: with a problem it is refused (Forms::RefusedDefinition)
// and not registered, in every build.
void registerDocument(const QString& formName, const DocumentSettings& settings, std::function<QWidget*()> make);


}  // namespace docs

// Put once at file scope in a document's .cpp in place of LORVAN_FORM, with the expression of the
// settings its window is made of (or a settlement's kind), followed by the body that adds its
// print's command and layout; the build registers it with its area, and the settings are checked
// against that layout first; a wrong one is refused (Forms::RefusedDefinition):
//   LORVAN_DOCUMENT(shouhuo, shouhuo::receiptSettings()) { dataenv::addLayout(...); }
#define LORVAN_DOCUMENT(Class, ...)                                                                    \
  static void lorvan_document_print_##Class();                                                       \
  void lorvan_register_document_##Class() {                                                          \
    lorvan_document_print_##Class();                                                                 \
    docs::registerDocument(QStringLiteral(#Class), __VA_ARGS__, [] { return static_cast<QWidget*>(new Class); }); \
  }                                                                                                  \
  static void lorvan_document_print_##Class()
