// The sales invoice, the cash sale and the sales return in the reliability harness: each form's save and delete as a
// person does them, and each service for the concurrent and killed-process runs.
#include <QSqlQuery>

#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "sales/CashSaleService.h"
#include "sales/InvoiceService.h"
#include "sales/SalesReturnService.h"
#include "widgets/form/Forms.h"

namespace sales_actions {

using namespace harness;

namespace {

// Registers the three sales documents with the reliability harness in two ways. For the forms,
// typeSale fills in a sale by way of the widgets and addFormActions registers save and delete
// around it. For the services, a ConcurrentDocument bundles save, erase and a function that
// recomputes stock movements from the stored lines. Random lines carry a token in their remark,
// which ties stored rows to the save that wrote them. The sign of the recomputed quantities
// depends on the direction of the goods: negative for the two sales, positive for returns.
const QString kGrid = QStringLiteral("MSHFlexGrid1");

// A new sale of two lines: customer and warehouse chosen, codes, quantities and a price typed.
void typeSale(Session& s, const QString& form) {
  // Kept in the session so that steps after the typing can reach the same form.
  s.form = Forms::show(form);
  chooseIn(s.form, QStringLiteral("Combo1"), QStringLiteral("东方机械"));
  chooseIn(s.form, QStringLiteral("Combo2"), QStringLiteral("原料仓"));
  // The three forms share this function but need not share this field, so it is filled in only
  // where it exists.
  if (s.form->findChild<QWidget*>(QStringLiteral("Text8"))) typeInto(s.form, QStringLiteral("Text8"), QStringLiteral("北京路 8 号"));
  // In the grid, column 0 takes the code, 4 the quantity and 5 the price. The first line gets no
  // typed price; the second is given 0.3, which has no exact binary value.
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 4, QStringLiteral("5"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 4, QStringLiteral("3"));
  typeCell(s.form, kGrid, 1, 5, QStringLiteral("0.3"));
}

// The form's save and its delete of the sale just saved.
void addFormActions(Registry& r, const QString& form) {
  // The form name is captured by value, so the callback stays valid after this function has
  // returned.
  addSaveAndDelete(r, form, [form](Session& s) { typeSale(s, form); });
}

// One to four random lines carrying the token, and a random warehouse.
QList<docs::DocumentLine> randomLines(const Shared& shared, QRandomGenerator& rng, const QString& token) {
  QList<docs::DocumentLine> lines;
  // The count is drawn once, in the loop's initialiser: bounded(4) gives 0 to 3, so 1 to 4 lines.
  for (int i = 0, n = 1 + rng.bounded(4); i < n; ++i) {
    docs::DocumentLine l;
    // The goods list must not be empty. The same code may be drawn twice, giving two lines for one
    // item.
    l.code = shared.goods[rng.bounded(int(shared.goods.size()))];
    l.name = QStringLiteral("品名") + l.code;
    l.quantity = 1 + rng.bounded(20);
    // Prices run from 1.00 to 25.75 in steps of a quarter, which doubles hold exactly. A draw of
    // 37 gives 10.25, and with quantity 3 the amount is 30.75 without rounding.
    l.price = 1 + rng.bounded(100) / 4.0;
    l.amount = l.quantity * l.price;
    // The remark is stored in 备注, the column named as tokenColumn in the registrations below.
    l.remark = token;
    lines << l;
  }
  return lines;
}

// Only the warehouse is random; the customer is fixed, so parallel saves all meet on the same
// partner.
docs::DocumentHeader randomHeader(const Shared& shared, QRandomGenerator& rng) {
  docs::DocumentHeader h;
  h.date = Clock::today();
  h.partner = QStringLiteral("东方机械");
  h.warehouse = shared.warehouses[rng.bounded(int(shared.warehouses.size()))];
  h.unit = QStringLiteral("个");
  h.operatorName = QStringLiteral("张三");
  return h;
}

// Each stored line took its quantity out of its warehouse.
std::function<QMap<QPair<QString, QString>, double>(db::Connection&)> issued(const QString& lineTable) {
  // The table name is copied into the lambda, which outlives this call, and is put into the SQL
  // text because a bind parameter cannot stand for a table.
  return [lineTable](db::Connection& c) {
    // Sums by warehouse and code. Lines sharing both add up, so quantities 5 and 3 give -8, and
    // trimming keeps padded values from forming separate keys.
    QMap<QPair<QString, QString>, double> out;
    QSqlQuery q = c.select(QStringLiteral("select 出货仓, 货品编码, 数量 from %1").arg(lineTable));
    while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] -= q.value(2).toDouble();
    return out;
  };
}

}  // namespace

LORVAN_ACTIONS(sales) {
  addFormActions(r, QStringLiteral("XSkaidan"));
  addFormActions(r, QStringLiteral("XKXS"));
  addFormActions(r, QStringLiteral("XSth"));

  ConcurrentDocument invoice;
  invoice.kind = QStringLiteral("销售开单");
  invoice.lineTable = QStringLiteral("xskd");
  invoice.tokenColumn = QStringLiteral("备注");
  invoice.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    sales::InvoiceHeader h;
    // Assigns just the base part of the header; the fields that InvoiceHeader adds are untouched,
    // and the due date is set separately.
    static_cast<docs::DocumentHeader&>(h) = randomHeader(shared, rng);
    h.due = h.date;
    const QList<docs::DocumentLine> lines = randomLines(shared, rng, token);
    // The callback answers yes to any question the service asks, since nobody is there to reply
    // during an unattended run.
    return fromSave(sales::saveInvoice(c, h, proposedNumber(c, QStringLiteral("KD")), lines, [](const QString&) { return true; }));
  };
  invoice.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { sales::eraseInvoice(c, number, QStringLiteral("张三")); });
  };
  // Reads invoice.lineTable at this point, so the table name has to be assigned earlier.
  invoice.posted = issued(invoice.lineTable);
  r.add(invoice);

  ConcurrentDocument cash;
  cash.kind = QStringLiteral("现款销售");
  cash.lineTable = QStringLiteral("XKXSb");
  cash.tokenColumn = QStringLiteral("备注");
  cash.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    sales::CashSaleHeader h;
    static_cast<docs::DocumentHeader&>(h) = randomHeader(shared, rng);
    const QList<docs::DocumentLine> lines = randomLines(shared, rng, token);
    return fromSave(sales::saveCashSale(c, h, proposedNumber(c, QStringLiteral("XK")), lines, [](const QString&) { return true; }));
  };
  cash.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { sales::eraseCashSale(c, number, QStringLiteral("张三")); });
  };
  cash.posted = issued(cash.lineTable);
  r.add(cash);

  // Returns without a sold document: the goods come back into the warehouse.
  ConcurrentDocument back;
  back.kind = QStringLiteral("销售退货");
  back.lineTable = QStringLiteral("XStuihuo");
  back.tokenColumn = QStringLiteral("备注");
  back.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    const docs::DocumentHeader h = randomHeader(shared, rng);
    const QList<docs::DocumentLine> lines = randomLines(shared, rng, token);
    return fromSave(sales::saveSalesReturn(c, h, proposedNumber(c, QStringLiteral("XT")), lines, [](const QString&) { return true; }));
  };
  back.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { sales::eraseSalesReturn(c, number, QStringLiteral("张三")); });
  };
  // Returns need their own function: the warehouse column is 退入仓 instead of 出货仓, and quantities
  // are added because the goods come in.
  back.posted = [](db::Connection& c) {
    QMap<QPair<QString, QString>, double> out;
    QSqlQuery q = c.select(QStringLiteral("select 退入仓, 货品编码, 数量 from XStuihuo"));
    while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] += q.value(2).toDouble();
    return out;
  };
  r.add(back);
}

}  // namespace sales_actions
