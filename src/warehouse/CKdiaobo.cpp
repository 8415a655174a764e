/*
 * Describes a stock transfer between two warehouses as data for the shared document form: columns,
 * header fields, checks, and the functions that write and erase it. The constructor hands these
 * settings to DocumentForm, and the registration at the end passes the same ones to
 * LORVAN_DOCUMENT, so both work from one description.
 */
#include "warehouse/CKdiaobo.h"

#include "core/Session.h"
#include "warehouse/TransferService.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

using docs::LineRole;

// Starts from the common goods document and then overrides what a transfer does differently, so
// the call to goodsDocument has to stay first.
docs::DocumentSettings CKdiaobo::transferSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("DB"));
  s.setTitles({.caption = QStringLiteral(" -- 仓库调拔 --"), .newTitle = QStringLiteral("仓库调拔"),
               .browseTitle = QStringLiteral("已往调拔单"), .exportTitle = QStringLiteral("仓库调拔单据")});
  s.exportLabelName = QStringLiteral("Label15");
  s.memoryColumn = QStringLiteral("DBB");
  s.pickerGoods = PickerGoods::AllButAuxiliary;
  // The cost price gets a role but no grid column: the line carries it without showing it there,
  // and the print layout names the same column.
  s.buffer.roles[LineRole::Price] = QStringLiteral("成本价格");
  s.buffer.roles[LineRole::Process] = QStringLiteral("加工工序");
  s.grid = {{LineRole::Code, QStringLiteral("货品编码"), 74, Qt::AlignLeft},
            {LineRole::Name, QStringLiteral("产品名称"), 160, Qt::AlignLeft},
            {LineRole::Process, QStringLiteral("加工工序"), 80, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 48, Qt::AlignHCenter},
            {LineRole::Count, QString(), 60, Qt::AlignRight},
            {LineRole::Quantity, QStringLiteral("数量"), 60, Qt::AlignRight},
            {LineRole::Remark, QStringLiteral("备注"), 100, Qt::AlignLeft}};
  // Both names serve as keys: the header fields, the required entries, the refusal check and the
  // write step look values up by them, so they must stay identical in all of these places.
  const QString fromPart = QStringLiteral("调出仓"), toPart = QStringLiteral("调入仓");
  docs::HeaderField from = docs::warehouseField(QStringLiteral("调出仓:"), fromPart);
  from.row = 0;
  from.typeable = true;
  from.print = from.storedColumn;
  from.exportSlot = 4;
  docs::HeaderField to = docs::headerField(docs::FieldKind::OtherWarehouse, QStringLiteral("调入仓:"), QStringLiteral("Label4"),
                                           QStringLiteral("sg"), QStringLiteral("Text2"), 1, 0, toPart, true);
  to.typeable = true;
  to.missingOnButton = QStringLiteral("请添写完整!");
  to.print = to.storedColumn;
  to.exportSlot = 6;
  // A shown transfer's warehouses are its own: both lists go while it is shown.
  to.listHiddenWhileBrowsing = true;
  // The loop works through pointers to change the two fields themselves, and it must run before
  // the header list below copies them; a later change would not reach the settings.
  for (docs::HeaderField* f : {&from, &to}) f->neededToDelete = true;
  s.header = {from, docs::unitField(QStringLiteral("Combo1")), to};
  s.deleteIncomplete = QStringLiteral("请添写仓库!");
  // The service refuses it too; told here, it comes before any question.
  s.asked = {fromPart, toPart};
  // An empty result means no objection. Both names are trimmed first, so "A " against "A" is
  // refused, while two blank fields pass here because a blank source is not compared. The keys are
  // captured by copy since the function outlives these locals.
  s.saveRefusal = [fromPart, toPart](const docs::HeaderValues& values) {
    const QString from = values.text(fromPart).trimmed();
    return !from.isEmpty() && from == values.text(toPart).trimmed() ? QStringLiteral("调出仓与调入仓不能相同！") : QString();
  };
  // The receiving warehouse goes to the service as its own argument, read from the header values
  // under the same key as the field.
  s.writeWith = [toPart](db::Connection& business, const docs::DocumentHeader& header, const docs::HeaderValues& values,
                         const QList<docs::DocumentLine>& lines) {
    warehouse::writeTransfer(business, header, values.text(toPart), lines);
  };
  s.printLayout = QStringLiteral("DataReport5");
  s.refuseDuplicateCode = true;
  s.showTotal = false;
  s.deleteChecksFirst = true;   // "请添写仓库!" before the question
  // The stock goes back between the warehouses the stored lines name, whatever the header shows.
  s.erase = warehouse::eraseTransfer;
  return s;
}

CKdiaobo::CKdiaobo() : DocumentForm(transferSettings()) {}

namespace {
// The printed transfer: both warehouses and the number over the buffer's lines, the counting unit
// heading the 件数 column.
report::Layout transferLayout() {
  // 成本价格 is the only column given a heading of its own, 单价; the others supply just a name and a
  // width.
  return docs::documentPrint(QStringLiteral("DataReport5"), QStringLiteral("仓库调拔报表"), QStringLiteral("仓库调拔单"),
                             {{QStringLiteral("调出仓:"), QStringLiteral("调出仓"), 0},
                              {QStringLiteral("调入仓:"), QStringLiteral("调入仓"), 0},
                              {QStringLiteral("单号:"), QStringLiteral("单号"), 0}},
                             {{QStringLiteral("货品编码"), 2145}, {QStringLiteral("单位"), 885},
                              {QStringLiteral("加工工序"), 885}, {QStringLiteral("件数"), 1020},
                              {QStringLiteral("数量"), 930}, {QStringLiteral("成本价格"), 960, QStringLiteral("单价")},
                              {QStringLiteral("金额"), 1170}, {QStringLiteral("备注"), 1200}},
                             {{QStringLiteral("开单:"), QStringLiteral("admin"), 0}});
}
}  // namespace

LORVAN_DOCUMENT(CKdiaobo, CKdiaobo::transferSettings()) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("Cdiaobo"), QStringLiteral("CdiaoboA")));
  // The layout name must equal printLayout in the settings, and the second name must equal the
  // command added just above. transferLayout is handed over as a function, not called here.
  dataenv::addLayout(QStringLiteral("DataReport5"), QStringLiteral("Cdiaobo"), transferLayout);
}
