/*
 * Builds the sales invoice from the shared sale settings, adding a due date, a source order number
 * on each line and a link that copies lines from sales orders. The link opens the order chooser
 * with this form as its target; the chooser asks for the customer through chooserPartner() and
 * hands lines back through AddG_O(). On a save, writeWith gathers the shared header, the address
 * and the due date into an InvoiceHeader for the service. The printout is registered by name at
 * the end, apart from the form class.
 */
#include "sales/XSkaidan.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "sales/InvoiceService.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "sales/SelXsdd.h"
#include "widgets/document/DocumentPrint.h"

using docs::FieldKind;

docs::DocumentSettings XSkaidan::invoiceSettings() {
  docs::DocumentSettings s = sales::saleSettings(QStringLiteral("KD"), {4, 5, 8});
  s.buffer.table = QStringLiteral("XSkdA");
  // A line copied from an order keeps that order's number in this buffer column.
  s.buffer.roles[docs::LineRole::Source] = QStringLiteral("销售订单号");
  s.editorTable = QStringLiteral("XSkdB");
  s.setTitles({.caption = QStringLiteral("-- 销售开单 --"), .newTitle = QStringLiteral("销售开单"),
               .browseTitle = QStringLiteral("已往销售开单"), .exportTitle = QStringLiteral("销售开单单据")});
  s.memoryColumn = QStringLiteral("XK");
  s.pickerGoods = PickerGoods::FinishedGoods;
  const QString duePart = QStringLiteral("收款期限");
  // The part's name is the key by which the due date is found again, in asked and in writeWith, so
  // all of them use the one duePart variable.
  docs::HeaderField due = docs::dateField(duePart, QStringLiteral("　 收  款  期　限"), QStringLiteral("Label13"),
                                          QStringLiteral("DTPicker2"), 2, 2);
  // The print row carries the due date in its 发票类型 column, and invoiceLayout() reads it from there
  // under the caption 收款期限. Changing one side alone would break the printed date.
  due.print = QStringLiteral("发票类型");
  due.exportTo(7, QStringLiteral("收款期限："));
  due.keptOnRestart = true;
  s.header << due;
  // The handler receives the base form, and the unchecked cast holds only while these settings are
  // given to an XSkaidan. Another form class using them would need its own link.
  s.links = {{QStringLiteral("Label14"), QStringLiteral("选择订单"), [](docs::DocumentForm& f) { static_cast<XSkaidan&>(f).Label14_Click(); }}};
  s.printLayout = QStringLiteral("XSkdRP");
  s.asked << duePart;
  // duePart is captured by value because the function object outlives this method's local
  // variables.
  s.writeWith = [duePart](db::Connection& business, const docs::DocumentHeader& header, const docs::HeaderValues& values,
                          const QList<docs::DocumentLine>& lines) {
    sales::InvoiceHeader h;
    static_cast<docs::DocumentHeader&>(h) = header;
    h.address = values.text(sales::addressPart());
    h.due = values.date(duePart);
    sales::writeInvoice(business, h, lines);
  };
  s.erase = sales::eraseInvoice;
  return s;
}

XSkaidan::XSkaidan() : DocumentForm(invoiceSettings()) {}

// Returned as typed. Label14_Click() trims only for its own check, so a name with spaces around it
// passes and reaches the chooser untrimmed.
QString XSkaidan::chooserPartner() const { return fieldText(FieldKind::Partner); }

// Starts copying from orders. It needs a new invoice and a customer; a name of spaces alone counts
// as empty and brings up the message.
void XSkaidan::Label14_Click() {
  if (browsing()) return;   // a shown invoice takes no order lines
  if (chooserPartner().trimmed().isEmpty()) {
    ui::msgBox(QStringLiteral("请选择客户!"), QStringLiteral("提示"));
    return;
  }
  // A chooser that is not registered, or that is not a SourceChooserDialog, makes the click do
  // nothing, without a message.
  if (!Forms::isRegistered(Forms::nameOf<SelXsdd>())) return;
  if (auto* chooser = dynamic_cast<SourceChooserDialog*>(Forms::get<SelXsdd>())) {
    // The target is set before the chooser is shown, so it knows whose customer's orders to list.
    chooser->chooseFor(this);
    Forms::show<SelXsdd>();
  }
}

// Takes one line per call.
void XSkaidan::AddG_O(const SourceLine& source) { fillFromSource(source); }

namespace {
// The printed invoice: customer, number, due date, warehouse and address over the lines with
// their goods codes, prices and amounts, and the total at the foot. (A printed invoice without
// its figures is no invoice: price, amount and total are printed, not left to be written in.)
report::Layout invoiceLayout() {
  return docs::documentPrint(QStringLiteral("XSkdRP"), QStringLiteral("销售开单报表"), QStringLiteral("销售开单"),
                             {{QStringLiteral("客 户:"), QStringLiteral("客户"), 0},
                              {QStringLiteral("单号:"), QStringLiteral("单号"), 0},
                              {QStringLiteral("收款期限:"), QStringLiteral("发票类型"), 1},
                              {QStringLiteral("出货仓:"), QStringLiteral("进货仓"), 1},
                              {QStringLiteral("送货地址:"), QStringLiteral("送货地址"), 1}},
                             {{QStringLiteral("货品编码"), 1200}, {QStringLiteral("品名规格"), 2220},
                              {QStringLiteral("单位"), 750}, {QStringLiteral("件数"), 960},
                              {QStringLiteral("数量"), 1080}, {QStringLiteral("单价"), 1000},
                              {QStringLiteral("金额"), 1230}, {QStringLiteral("备注"), 1530}},
                             {{QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                              {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                              {QStringLiteral("合计:"), QStringLiteral("合计"), 0}});
}
}  // namespace

LORVAN_DOCUMENT(XSkaidan, XSkaidan::invoiceSettings()) {
  // XSkdRP has to read the same here, in printLayout and in invoiceLayout(), and XSkaidanP the
  // same in both calls.
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("XSkaidanP"), QStringLiteral("XSkdA")));
  dataenv::addLayout(QStringLiteral("XSkdRP"), QStringLiteral("XSkaidanP"), invoiceLayout);
}
