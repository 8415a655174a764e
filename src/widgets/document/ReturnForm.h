#pragma once
// A return document (goods a customer brings back, goods sent back to a supplier): the document
// with a fixed note on what the refund offsets and the link "引用收货单" that opens the chooser of
// the partner's earlier documents. A copied line carries its source's number, the source's
// warehouse becomes the return's, and the return keeps its own salesman. It saves and deletes
// through its ReturnDocument, and prints and exports its warehouse and partner.
#include "widgets/document/DocumentForm.h"

namespace docs {

struct ReturnDocument;

struct ReturnSettings {
  QString chooserForm;        // "TH_sel_dan"
  QString note;               // "＊ 退款冲减应付款"
  QString noPartner;          // "供应商不能为空！": the chooser lists a partner's documents
  QString deleteIncomplete;   // "请添写供应商或退货仓!": deleting needs partner and warehouse shown
  const ReturnDocument* document = nullptr;   // its save and delete
  QString printLayout;        // "DataReport2"
  QString printWarehouse;     // the print header column that shows the warehouse: "进货仓"
  QString printPartner;       // and the partner: "供应商"
  int exportPartnerSlot = 5;  // the export's header line of the partner (the warehouse's is 4)
  QString exportNote = {};    // line 6, when the partner is not there: "发票类型：收据"
};

// `s` (partner, warehouse, salesman and unit) with the return's note, link, save, delete, print
// and export.
DocumentSettings returnDocument(DocumentSettings s, const ReturnSettings& r);

class ReturnForm : public DocumentForm, public SourceDocumentChooser {
  Q_OBJECT
public:
  // `settings` made by returnDocument over `returnSettings`.
  ReturnForm(DocumentSettings settings, ReturnSettings returnSettings);

  void Label12_Click();   // copy lines of one of the partner's earlier documents
  // SourceDocumentChooser: one earlier line with what is left to return.
  void AddG_O(const SourceLine& line) override;
  QString chooserPartner() const override;

private:
  ReturnSettings return_;
};

}  // namespace docs
