// The sales order in the reliability harness: its form's save and delete as a person does them,
// and its service for the concurrent and killed-process runs.
#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "sales/SalesOrderService.h"
#include "widgets/form/Forms.h"

namespace sales_order_actions {

using namespace harness;

namespace {

const QString kForm = QStringLiteral("XsDD");
const QString kGrid = QStringLiteral("MSHFlexGrid1");

// A new order of two lines: customer chosen, goods codes, quantities and a price typed.
void typeOrder(Session& s) {
  s.form = Forms::show(kForm);
  chooseIn(s.form, QStringLiteral("Combo1"), QStringLiteral("东方机械"));
  typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("HT-1"));
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  // Column 4 holds the quantity and column 5 the unit price. No price is typed on this line, so G1
  // goes in without one entered by hand, while G2 below gets 0.3.
  typeCell(s.form, kGrid, 0, 4, QStringLiteral("5"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 4, QStringLiteral("3"));
  typeCell(s.form, kGrid, 1, 5, QStringLiteral("0.3"));
}

}  // namespace

LORVAN_ACTIONS(salesOrder) {
  addSaveAndDelete(r, kForm, typeOrder);

  ConcurrentDocument order;
  order.kind = QStringLiteral("销售订单");
  order.lineTable = QStringLiteral("XsDDb");
  // The save below puts its token in the remark of each line it writes, so the rows of one attempt
  // can be told apart by this column.
  order.tokenColumn = QStringLiteral("备注");
  order.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) -> Outcome {
    sales::OrderHeader h;
    h.date = h.delivery = Clock::today();
    h.partner = QStringLiteral("东方机械");
    h.unit = QStringLiteral("个");
    h.operatorName = QStringLiteral("张三");
    QList<docs::DocumentLine> lines;
    // bounded(4) yields 0 to 3, so an order has one to four lines. Goods are drawn independently,
    // so the same code can occur on several lines.
    for (int i = 0, n = 1 + rng.bounded(4); i < n; ++i) {
      docs::DocumentLine l;
      l.code = shared.goods[rng.bounded(int(shared.goods.size()))];
      l.name = QStringLiteral("品名") + l.code;
      // Quantities run from 1 to 20; at the fixed price of 2, a quantity of 7 gives an amount of
      // 14.
      l.quantity = 1 + rng.bounded(20);
      l.price = 2;
      l.amount = l.quantity * l.price;
      l.remark = token;
      lines << l;
    }
    // The proposed number may already be taken when several writers save at once. The first
    // callback answers true to whatever it is asked, so no save is cancelled there.
    return fromSave(docs::saveNumbered(c, *docs::typeByPrefix(QStringLiteral("XD")), h.date, proposedNumber(c, QStringLiteral("XD")),
                                       [](const QString&) { return true; },
                                       [&](const QString& n) {
                                         // The header takes the number handed to this callback,
                                         // not the one proposed above, so it must be set before
                                         // the rows are written.
                                         h.number = n;
                                         sales::writeSalesOrder(c, h, lines);
                                       }));
  };
  order.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { sales::eraseSalesOrder(c, number, QStringLiteral("张三")); });
  };
  order.posted = [](db::Connection&) { return QMap<QPair<QString, QString>, double>{}; };   // no stock moves
  r.add(order);
}

}  // namespace sales_order_actions
