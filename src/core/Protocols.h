#pragma once
// The public procedures one form offers another. A form implements the interface it serves and
// the caller reaches it through the form registry, so no library needs a later one to link:
//   if (auto* f = dynamic_cast<DocumentFormInterface*>(Forms::find(name))) f->showBefore(date, number);
// Openers pass themselves as the interface they serve; data travels as typed values.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/DocumentLine.h"
#include "core/WageLines.h"

// A numbered document form (all seventeen document types).
class DocumentFormInterface {
public:
  virtual ~DocumentFormInterface() = default;
  // Shows the latest saved document of the form's type dated on or before its date picker
  // `DTPicker1` and numbered before the text of its number box `Text1`.
  virtual void QianDan() = 0;
  // The same search from `date` and `number`, as opening a document by number asks it. Both ask
  // first over a new document's unsaved lines; false: the user kept them and nothing changed.
  virtual bool showBefore(const QDate& date, const QString& number) = 0;
  // Opened by number, drill-down or quick-add by a user without the module right: view only
  // (save, new and delete disabled).
  virtual void setViewOnly(bool viewOnly) = 0;
  // A new document with lines entered, which closing would ask about before dropping them.
  virtual bool holdsUnsavedLines() const = 0;
};

// One goods taken in the goods picker: what it hands to the form that opened it.
struct PickedGoods {
  QString code, name, category, attribute, unit;
  double price = 0;
  double quantity = 0;
};

// A form that receives goods from the goods picker `xianzehp`.
class GoodsPickerProtocol {
public:
  virtual ~GoodsPickerProtocol() = default;
  virtual void Addg(const PickedGoods& goods) = 0;
};

// The goods the goods picker lists at first, named by the goods attributes it ticks.
enum class PickerGoods {
  Unticked,                   // none
  RawMaterials,               // 原材料
  MaterialsAndSemiFinished,   // 原材料, 半成品
  FinishedGoods,              // 生产产品
  AllButAuxiliary,            // 生产产品, 原材料, 半成品
  Auxiliary,                  // 辅助材料
};

// The goods picker as its openers reach it through the registry: `caller` receives each goods
// taken (nullptr: nobody), `goods` chooses the attributes ticked at first.
class GoodsPicker {
public:
  virtual ~GoodsPicker() = default;
  virtual void pickFor(GoodsPickerProtocol* caller, PickerGoods goods) = 0;
};

// A document that receives the process chosen in the process picker `SellGx`.
class ProcessPickerProtocol {
public:
  virtual ~ProcessPickerProtocol() = default;
  virtual void GxS(const QString& process) = 0;
};

// The process picker as its openers reach it: lists the processes of `goods` at left, top (twips)
// and hands the chosen one to `caller`.
class ProcessPicker {
public:
  virtual ~ProcessPicker() = default;
  virtual void Gxload(ProcessPickerProtocol* caller, int left, int top, const QString& goods) = 0;
};

// One line of an earlier document, handed to the document that copies it. `line.source` holds
// the earlier document's number, `line.sourceLine` its line's ID.
struct SourceLine {
  docs::DocumentLine line;
  QString salesman;   // the earlier document's salesman
};

// A document that copies lines from an earlier document chosen in a source-document chooser.
class SourceDocumentChooser {
public:
  virtual ~SourceDocumentChooser() = default;
  virtual void AddG_O(const SourceLine& line) = 0;
  // The partner whose documents the chooser lists.
  virtual QString chooserPartner() const = 0;
};

// A source-document chooser as its opener reaches it: lists the caller's partner's documents
// and hands the chosen lines to the caller.
class SourceChooserDialog {
public:
  virtual ~SourceChooserDialog() = default;
  virtual void chooseFor(SourceDocumentChooser* caller) = 0;
};

// A document whose lines are filled from a production plan by a plan chooser.
class PlanLineImport {
public:
  virtual ~PlanLineImport() = default;
  virtual void Search_YL() = 0;
};

// A requisition that takes the material plan chosen in the material-plan chooser: its number and
// production batch go into the header, then its open lines are imported (Search_YL).
class MaterialPlanTarget {
public:
  virtual ~MaterialPlanTarget() = default;
  virtual void takePlan(const QString& plan, const QString& batch) = 0;
};

// A form that takes a partner just created in a quick-add dialog (supplier or customer name).
class PartnerQuickAddTarget {
public:
  virtual ~PartnerQuickAddTarget() = default;
  virtual void partnerAdded(const QString& name) = 0;
};

// A quick-add dialog for a partner (gysaddnew, KeHuadd): the opener passes itself and gets the new
// partner once it is stored. Opened without a caller it only stores.
//   if (auto* d = dynamic_cast<PartnerQuickAdd*>(Forms::show(form))) d->openFor(this);
class PartnerQuickAdd {
public:
  virtual ~PartnerQuickAdd() = default;
  virtual void openFor(PartnerQuickAddTarget* caller) = 0;
};

// The tools dialog `gonguJH` hands its values to the list that owns its mode (the five modes of
// the tools dialog): the tool-stock list lends and searches, the loan list settles and searches,
// the movement journal searches. The list passes itself when it opens the dialog. Texts are as
// typed; the callee trims them.
struct ToolsDialogValues {
  QString department, employee, warehouse, code, name;
  QString quantity, unit;
  QString loanTime;             // the loan being settled (借出时间)
  bool issue = false;           // "领用" chosen rather than "借出"
  bool scrap = false;           // "报废" chosen rather than "还入"
  bool allLoans = false;        // loan search: "全部" ticked, no condition on 属性 or 未还
  bool openOnly = true;         // loan search: "未还" ticked
  QString kind;                 // journal search: "借出", "领用", "报废" or "还入"; empty for "全部"
  bool dateRange = false;       // journal search: "日期" ticked
  QDate from, to;
};

// "工具借出" and "工具查找": the tool-stock list `GonguJC`.
class ToolStockList {
public:
  virtual ~ToolStockList() = default;
  virtual void GgJC(const ToolsDialogValues& values) = 0;     // lend or issue
  virtual void Caggkc(const ToolsDialogValues& values) = 0;   // search
};

// "工具还入" and "工具还入查找": the loan list `GonguHL`.
class ToolLoanList {
public:
  virtual ~ToolLoanList() = default;
  virtual void Gghlbf(const ToolsDialogValues& values) = 0;   // return or scrap
  virtual void Cagghl(const ToolsDialogValues& values) = 0;   // search
};

// "工具借出还入查找": the movement journal `gonguZL`.
class ToolJournal {
public:
  virtual ~ToolJournal() = default;
  virtual void Cajchl(const ToolsDialogValues& values) = 0;
};

// A document a settlement pays or collects, as the settlement chooser hands it over: the texts of
// its index row, trimmed (the date is the one the settlement keeps: the document's date or its
// due date).
struct SettledDocument {
  QString number, amount, paid, returned, open, date;
};

struct SettlementKind;

// A settlement form (purchase payment, sales receipt) that takes documents from its chooser.
class PaymentSourceChooser {
public:
  virtual ~PaymentSourceChooser() = default;
  virtual void Addg(const SettledDocument& document) = 0;
  virtual QString chooserPartner() const = 0;   // whose documents are listed, as the form shows it
  virtual const SettlementKind& settlementKind() const = 0;
};

// The settlement chooser as its opener reaches it: lists the caller's partner's open documents
// and hands the chosen one to the caller.
class SettlementChooserDialog {
public:
  virtual ~SettlementChooserDialog() = default;
  virtual void chooseFor(PaymentSourceChooser* caller) = 0;
};

// A payroll list that serves either kind of work (the job types `JJgz`, the operations `JJgx`):
// the menu item or tile that opens it hands the kind over once the list is loaded.
class PayrollKindList {
public:
  virtual ~PayrollKindList() = default;
  virtual void openKind(PayKind kind) = 0;
};
