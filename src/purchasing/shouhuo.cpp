/*
 * Builds the purchase receipt form from the shared goods document and connects it to the receipt
 * service. The settings adapt the line roles, header fields and grid, and name the functions that
 * store and delete a receipt. To copy an order, the form opens Seldd for itself and gets the
 * outstanding lines back one at a time through AddG_O. The closing block registers the form with
 * its print data and layout.
 */
#include "purchasing/shouhuo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>

#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "purchasing/ReceiptService.h"
#include "core/Session.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "core/NumberFormat.h"
#include "core/Protocols.h"
#include "purchasing/Seldd.h"
#include "widgets/document/DocumentPrint.h"

using docs::LineRole;

docs::DocumentSettings shouhuo::receiptSettings() {
  // saveReceipt looks its document type up by the same SH prefix, so the two must change together.
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("SH"));
  s.setTitles({.caption = QStringLiteral(" ** 采购收货 ＊＊"), .newTitle = QStringLiteral("采购收货"),
               .browseTitle = QStringLiteral("已往收货货单"), .exportTitle = QStringLiteral("采购收货单据")});
  s.memoryColumn = QStringLiteral("CS");
  s.pickerGoods = PickerGoods::RawMaterials;
  // Roles tie the shared price and source handling to this document's columns. The source decides
  // which order's lines a saved receipt counts as received.
  s.buffer.roles[LineRole::Price] = QStringLiteral("成本价格");
  s.buffer.roles[LineRole::Source] = QStringLiteral("采购订单号");
  s.grid << docs::GridColumn{LineRole::Source, QStringLiteral("采购订单号"), 108, Qt::AlignLeft};
  // The order of these steps matters: the warehouse is placed relative to the supplier, and the
  // lookups below need both fields in place.
  s.role(docs::FieldKind::Partner) = docs::supplierField(true);
  s.insertAfter(QStringLiteral("供应商"), docs::warehouseField(QStringLiteral("进货仓:"), QStringLiteral("进货仓")));
  s.part(QStringLiteral("供应商")).exportSlot = 5;
  s.part(QStringLiteral("进货仓")).exportSlot = 4;
  for (docs::HeaderField* f : {&s.part(QStringLiteral("供应商")), &s.part(QStringLiteral("进货仓"))}) {
    f->neededToDelete = true;
    f->print = f->storedColumn;
  }
  s.deleteIncomplete = QStringLiteral("供应商或进货仓不能为空！");
  // The link receives only the base form. The cast holds because these settings build a shouhuo;
  // giving them to another form class would make it undefined behaviour.
  s.links = {{QStringLiteral("Label12"), QStringLiteral("选择订单"), [](docs::DocumentForm& f) { static_cast<shouhuo&>(f).Label12_Click(); }}};
  s.printLayout = QStringLiteral("DataReport1");
  // This is writeReceipt and not saveReceipt: it neither numbers nor commits, and expects a
  // running transaction.
  s.write = purchasing::writeReceipt;
  s.erase = purchasing::eraseReceipt;
  return s;
}

shouhuo::shouhuo() : DocumentForm(receiptSettings()) {}

QString shouhuo::chooserPartner() const { return fieldText(docs::FieldKind::Partner); }

void shouhuo::Label12_Click() {
  if (browsing()) return;   // a shown receipt takes no order lines
  // The chooser lists one supplier's orders, so an empty or blank supplier is turned back with a
  // message.
  if (chooserPartner().trimmed().isEmpty()) {
    ui::msgBox(QStringLiteral("请选择供应商!"), QStringLiteral("提示"));
    return;
  }
  // The cast gives null if the form is not a source chooser, and then nothing opens. chooseFor
  // runs before the dialog is shown, so it already knows which form it serves.
  if (auto* chooser = dynamic_cast<SourceChooserDialog*>(Forms::get<Seldd>())) {
    chooser->chooseFor(this);
    Forms::show<Seldd>();
  }
}

void shouhuo::AddG_O(const SourceLine& source) { fillFromSource(source); }

namespace {
// The printed receipt: header fields over the buffer's lines with their prices and amounts, and
// the total at the foot.
report::Layout receiptLayout() {
  // An entry with an empty column, such as 审核:, has a caption but no value from the data.
  return docs::documentPrint(QStringLiteral("DataReport1"), QStringLiteral("采购收货报表"), QStringLiteral("采购收货单"),
                             {{QStringLiteral("进货仓:"), QStringLiteral("进货仓"), 0},
                              {QStringLiteral("供应商:"), QStringLiteral("供应商"), 0},
                              {QStringLiteral("单号:"), QStringLiteral("单号"), 0}},
                             {{QStringLiteral("品名规格"), 2385}, {QStringLiteral("单位"), 735},
                              {QStringLiteral("件数"), 945}, {QStringLiteral("数量"), 990},
                              {QStringLiteral("成本价格"), 1065}, {QStringLiteral("金额"), 1065},
                              {QStringLiteral("备注"), 1440}},
                             {{QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                              {QStringLiteral("审核:"), QString(), 0},
                              {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                              {QStringLiteral("合计:"), QStringLiteral("合计"), 0}});
}
}  // namespace

LORVAN_DOCUMENT(shouhuo, shouhuo::receiptSettings()) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("Cshp"), QStringLiteral("CsouhuoA")));
  // The name DataReport1 must equal printLayout in the settings, and Cshp the command added just
  // above.
  dataenv::addLayout(QStringLiteral("DataReport1"), QStringLiteral("Cshp"), receiptLayout);
}
