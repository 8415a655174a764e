// The purchase receipt, the purchase order and the purchase return in the reliability harness: their forms' save and
// delete as a person does them, and their services for the concurrent and killed-process runs.
#include <QSqlQuery>

#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "purchasing/OrderService.h"
#include "purchasing/PurchaseReturnService.h"
#include "purchasing/ReceiptService.h"
#include "widgets/form/Forms.h"

namespace purchase_actions {

using namespace harness;

namespace {

// The one typing routine below serves all three purchase forms, so the receipt, order and return
// windows must each keep their line grid under this name.
const QString kGrid = QStringLiteral("MSHFlexGrid1");

// A new document of two lines: supplier chosen, goods codes typed, quantities and a price typed.
void typeDocument(Session& s, const QString& form) {
  // The shown form is kept in the session because the later click steps act on `s.form` and not on
  // a form of their own.
  s.form = Forms::show(form);
  chooseIn(s.form, QStringLiteral("Combo1"), QStringLiteral("华丰五金"));
  chooseIn(s.form, QStringLiteral("Combo2"), QStringLiteral("成品仓"));   // the receipt's warehouse
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 4, QStringLiteral("5"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 4, QStringLiteral("3"));
  // Only the second line has its price typed; the first is left with whatever price the form gives
  // it, so one save covers both cases.
  typeCell(s.form, kGrid, 1, 5, QStringLiteral("0.3"));
}

// Prepares a delete: the document is saved through the form's own button, then the forms are
// closed and the driver reset, so the delete starts from a newly shown window.
void saveStored(Session& s, const QString& form) {
  typeDocument(s, form);
  clickIn(s.form, QStringLiteral("Command4"));
  s.closeForms();
  s.driver().reset();
}

// The stored document shown by browsing back to it.
void browseBack(Session& s, const QString& form) {
  s.form = Forms::show(form);
  clickIn(s.form, QStringLiteral("Label9"));
}

// Registers a save and a delete for one form. The lambdas take `form` by value because the
// registry keeps them after this call has returned.
void addDocumentActions(Registry& r, const QString& form) {
  r.add({form + QStringLiteral(" 保存并新增"), form, {}, [form](Session& s) { typeDocument(s, form); },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }});
  // The delete needs a stored document, so its first step saves one and its second browses back to
  // it; only the last step clicks the delete button.
  r.add({form + QStringLiteral(" 删除"), form, [form](Session& s) { saveStored(s, form); },
         [form](Session& s) { browseBack(s, form); }, [](Session& s) { clickIn(s.form, QStringLiteral("Command5")); },
         false});
}

// ---- services for the workstations

docs::DocumentLine randomLine(const Shared& shared, QRandomGenerator& rng, const QString& token) {
  docs::DocumentLine l;
  // `bounded` leaves out its upper limit, so the index stays inside the list; the goods list must
  // not be empty.
  l.code = shared.goods[rng.bounded(int(shared.goods.size()))];
  l.name = QStringLiteral("品名") + l.code;
  l.unit = QStringLiteral("个");
  l.quantity = 1 + rng.bounded(20);
  // Prices run from 1 to 25.75 in steps of a quarter, which a double holds exactly, so amounts
  // carry no rounding error: a draw of 10 gives 3.5, and 4 pieces come to 14.
  l.price = 1 + rng.bounded(100) / 4.0;
  l.amount = l.quantity * l.price;
  // The remark is the column that each document below names as its `tokenColumn`, which ties a
  // stored line to the save that wrote it.
  l.remark = token;
  return l;
}

QString pick(const QStringList& list, QRandomGenerator& rng) { return list[rng.bounded(int(list.size()))]; }

// The newest stored document of a type, or an empty text when there is none or it cannot be read.
QString newest(db::Connection& c, const QString& kind) {
  try {
    // The numbers carry a zero-padded date and counter, so descending text order is newest first:
    // SH-2024/05/07-0002 comes before SH-2024/05/07-0001.
    return c.scalar(QStringLiteral("select 单号 from SearchDG where 业务类型 = ? order by 单号 desc limit 1"), {kind}).toString();
  } catch (const db::DbError&) {
    // A failed read only costs the new document its source; the save itself still goes ahead.
    return {};
  }
}

// Expects warehouse, goods code and quantity in that order. Repeated keys add up, so lines of 5
// and 3 for the same goods in one warehouse give 8, and trimming keeps padded text from splitting
// a key.
QMap<QPair<QString, QString>, double> sums(db::Connection& c, const QString& sql) {
  QMap<QPair<QString, QString>, double> out;
  QSqlQuery q = c.select(sql);
  while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] += q.value(2).toDouble();
  return out;
}

}  // namespace

LORVAN_ACTIONS(purchasing) {
  addDocumentActions(r, QStringLiteral("shouhuo"));
  addDocumentActions(r, QStringLiteral("CgDinDan"));
  addDocumentActions(r, QStringLiteral("tuihuo"));

  ConcurrentDocument receipt;
  receipt.kind = QStringLiteral("采购收货");
  receipt.lineTable = QStringLiteral("Csouhuo");
  receipt.tokenColumn = QStringLiteral("备注");
  receipt.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    const purchasing::ReceiptHeader h{Clock::today(), pick(shared.suppliers, rng), pick(shared.warehouses, rng),
                                      QString(), QStringLiteral("个"), QStringLiteral("张三")};
    // Some lines come from a stored order, whose received quantity they raise.
    const QString order = rng.bounded(2) ? newest(c, QStringLiteral("采购订单")) : QString();
    QList<purchasing::ReceiptLine> lines;
    // `n` is drawn once, in the initializer, giving one to four lines; drawn in the condition it
    // would change on every pass.
    for (int i = 0, n = 1 + rng.bounded(4); i < n; ++i) {
      purchasing::ReceiptLine l = randomLine(shared, rng, token);
      // All lines name the same order or none. Their goods are drawn independently, so a line may
      // name goods the order does not hold.
      l.source = order;
      lines << l;
    }
    // The callback agrees to whatever text it is given, as no person is there to answer.
    return fromSave(purchasing::saveReceipt(c, h, proposedNumber(c, QStringLiteral("SH")), lines,
                                            [](const QString&) { return true; }));
  };
  receipt.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { purchasing::eraseReceipt(c, number, QStringLiteral("张三")); });
  };
  receipt.posted = [](db::Connection& c) {
    // Receipts count as positive quantities. The sums come from the stored lines, so a receipt
    // whose lines are gone no longer counts.
    return sums(c, QStringLiteral("select 进货仓, 货品编码, 数量 from Csouhuo"));
  };
  r.add(receipt);

  ConcurrentDocument order;
  order.kind = QStringLiteral("采购订单");
  order.lineTable = QStringLiteral("CgddB");
  order.tokenColumn = QStringLiteral("备注");
  order.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    purchasing::OrderHeader h;
    h.date = h.delivery = Clock::today();
    h.partner = pick(shared.suppliers, rng);
    h.unit = QStringLiteral("个");
    h.operatorName = QStringLiteral("张三");
    QList<purchasing::OrderLine> lines;
    for (int i = 0, n = 1 + rng.bounded(4); i < n; ++i) lines << randomLine(shared, rng, token);
    // The prefix must belong to a known document type, because the lookup's result is dereferenced
    // at once.
    return fromSave(docs::saveNumbered(c, *docs::typeByPrefix(QStringLiteral("CD")), h.date, proposedNumber(c, QStringLiteral("CD")),
                                       [](const QString&) { return true; },
                                       [&](const QString& n) {
                                         // The header takes its number here, from the argument,
                                         // since the one proposed before the save need not be the
                                         // one it is stored under.
                                         h.number = n;
                                         purchasing::writeOrder(c, h, lines);
                                       }));
  };
  order.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { purchasing::eraseOrder(c, number, QStringLiteral("张三")); });
  };
  order.posted = [](db::Connection&) { return QMap<QPair<QString, QString>, double>{}; };   // no stock moves
  r.add(order);

  // Returns: some lines against the newest receipt, whose returned quantity and amounts they mark.
  ConcurrentDocument back;
  back.kind = QStringLiteral("采购退货");
  back.lineTable = QStringLiteral("Ctuihuo");
  back.tokenColumn = QStringLiteral("备注");
  back.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    // Supplier and warehouse are drawn without regard to the receipt picked below, so a return may
    // differ from its source in both.
    const docs::DocumentHeader h{Clock::today(), pick(shared.suppliers, rng), pick(shared.warehouses, rng), QString(),
                                 QStringLiteral("个"), QStringLiteral("张三")};
    const QString receipt = rng.bounded(2) ? newest(c, QStringLiteral("采购收货")) : QString();
    QList<docs::DocumentLine> lines;
    for (int i = 0, n = 1 + rng.bounded(4); i < n; ++i) {
      docs::DocumentLine l = randomLine(shared, rng, token);
      l.source = receipt;
      lines << l;
    }
    return fromSave(purchasing::savePurchaseReturn(c, h, proposedNumber(c, QStringLiteral("TH")), lines,
                                                   [](const QString&) { return true; }));
  };
  back.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { purchasing::erasePurchaseReturn(c, number, QStringLiteral("张三")); });
  };
  back.posted = [](db::Connection& c) {
    QMap<QPair<QString, QString>, double> out = sums(c, QStringLiteral("select 退货仓, 货品编码, 数量 from Ctuihuo"));
    // A return takes goods out, so its sums are negated in place to be added to the receipts': 8
    // received and 3 returned leave 5.
    for (double& q : out) q = -q;
    return out;
  };
  r.add(back);
}

}  // namespace purchase_actions
