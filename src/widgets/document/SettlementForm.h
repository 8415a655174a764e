#pragma once
// The settlement window: a payment to one supplier or a receipt from one customer, against open
// documents chosen from its chooser (one line each, with the amount paid now) or in advance. The
// number and date, the links, browsing, print and export work as on every document; the header's
// fields are parts (HeaderPart.h) named by their stored column, each making, loading, clearing,
// printing and exporting itself; a SettlementKind says which side it is. Its lines are settled
// documents with the amount paid now, not goods, so it has a window of its own beside DocumentForm.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "core/Protocols.h"
#include "core/Settlement.h"
#include "widgets/document/DocumentFrame.h"
#include "widgets/document/HeaderPart.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Form.h"
#include "widgets/document/LineBuffer.h"
#include "widgets/document/NumberedDocument.h"

class ChoiceField;
class QComboBox;
class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace docs {
class DocumentKeys;
class SettlementLines;
}

// Registers the side's print command and layout with the report engine (the body of its
// LORVAN_DOCUMENT, before its parts are checked against that layout).
void addSettlementReports(const SettlementKind& kind);

namespace docs {
// The header's parts of a side: partner, type, amount, discount and remark, each named by the
// side's column the window asks for it by.
QList<HeaderField> settlementParts(const SettlementKind& kind);
// What is wrong with a side's parts; empty: sound.
QStringList settlementProblems(const SettlementKind& kind);
// Registers a side's window under `formName` as a child window made by `make`, as a document
// registers (LORVAN_DOCUMENT with the side's kind): with a problem it is refused
// (Forms::RefusedDefinition) and not registered, in every build.
void registerDocument(const QString& formName, const SettlementKind& kind, std::function<QWidget*()> make);
}  // namespace docs

class SettlementForm : public Form,
                       public docs::NumberedWindow,
                       public PaymentSourceChooser {
  Q_OBJECT
public:
  explicit SettlementForm(const SettlementKind& kind, QWidget* parent = nullptr);
  ~SettlementForm() override;
  // Registered by LORVAN_DOCUMENT with its kind, which checks its parts, never by LORVAN_FORM.
  using ChecksAsItRegisters = void;

  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // PaymentSourceChooser: the chosen document becomes a line, unless it is one already.
  void Addg(const SettledDocument& document) override;
  QString chooserPartner() const override;
  const SettlementKind& settlementKind() const override { return kind_; }

  void BrowseNext();
  void Tuichu();   // empty the lines and close
  // Enter pressed in a line's paid-now cell with `text` typed.
  void enterCell(int row, const QString& text);

  // Handlers (named as the controls they serve).
  void Combo1_Click();
  void Combo3_Click();
  void DTPicker1_Change();
  void Command1_Click();   // 保 存
  void Command2_Click();   // 删除单据
  void Command4_Click();   // 保存并新增
  void Command5_Click();   // 自动付款
  void PayInFull();
  void Label9_Click() { QianDan(); }
  void Label10_Click() { BrowseNext(); }
  void Label11_Click();    // print
  void Label6_Click();     // export
  ExportLines exportLines() const;
  void Label14_Click();    // choose a document

  settle::Header header() const;
  QList<settle::Line> lines() const;   // the buffer's rows in grid order

  // The print header row's columns as this side prints them.
  QList<QPair<QString, QVariant>> printColumns() const;

protected:
  const SettlementKind& kind_;
  QLabel* Label1 = nullptr;
  QComboBox *Combo1 = nullptr, *Combo3 = nullptr;
  QLineEdit* Text1 = nullptr;
  DateBox* DTPicker1 = nullptr;
  QTableView* MSHFlexGrid1 = nullptr;
  QLabel *C_jine = nullptr, *C_j = nullptr, *C_j1 = nullptr, *C_j2 = nullptr, *C_j3 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
  QPushButton* Label14 = nullptr;
  docs::DocumentKeys* keys_ = nullptr;
  docs::LinkBar links_;

private:
  friend class PaidNowDelegate;
  // A part as built: its settings and its widget (a ChoiceField for the lists).
  struct BuiltPart {
    const docs::HeaderField* field;
    QWidget* widget;
  };
  void build();
  QWidget* buildPart(const docs::HeaderField& f);
  const BuiltPart& part(const QString& name) const;   // one the side lacks is docs::unknownPart
  QString partText(const QString& name) const;
  void setPartText(const QString& name, const QString& text);
  void RefreshLines();   // totals into the labels and the total row
  bool showLines(QString* failure = nullptr);
  bool saveable();   // the amount is a number; told when not
  docs::NumberedDocument::SaveEnd saveSettlement();
  void loadStored(const QString& number);

  // docs::NumberedDocument::Page
  void showStored(const QString& number, QString*) override { loadStored(number); }
  void showState() override;
  bool resetLines(QString* failure) override;   // eight blank rows shown; false with the reason
  void dropLines() override;
  void readyForNext() override;
  void backToNew() override;
  bool hasUnsavedLines() const override;
  void blankEditorTable();
  void clearTotals();
  QString amountText(qint64 cents) const;
  int nowColumn() const;   // the grid column of the amount paid now, the only one taking input
  qint64 firstFreeRow();   // the first row that is no line, appended when there is none

  const docs::DocumentType* type_ = nullptr;
  docs::NumberedDocument doc_;
  std::unique_ptr<docs::LineBuffer> buffer_;
  docs::SettlementLines* shown_ = nullptr;   // the lines the grid shows
  const QList<docs::HeaderField> fields_;   // the parts' settings, in the order they are built
  QList<BuiltPart> parts_;
  ChoiceField *partner_ = nullptr, *typeField_ = nullptr;
};
