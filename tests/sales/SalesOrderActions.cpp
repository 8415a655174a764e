// The sales order in the reliability harness: its service for the concurrent and killed-process runs.
#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "sales/SalesOrderService.h"

using namespace harness;

LORVAN_ACTIONS(salesOrder) {
  ConcurrentDocument order;
  order.kind = QStringLiteral("销售订单");
  order.lineTable = QStringLiteral("XsDDb");
  order.tokenColumn = QStringLiteral("备注");
  order.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) -> Outcome {
    sales::OrderHeader h;
    h.date = h.delivery = Clock::today();
    h.partner = QStringLiteral("东方机械");
    h.unit = QStringLiteral("个");
    h.operatorName = QStringLiteral("张三");
    QList<docs::DocumentLine> lines;
    for (int i = 0, n = 1 + rng.bounded(4); i < n; ++i) {
      docs::DocumentLine l;
      l.code = shared.goods[rng.bounded(int(shared.goods.size()))];
      l.name = QStringLiteral("品名") + l.code;
      l.quantity = 1 + rng.bounded(20);
      l.price = 2;
      l.amount = l.quantity * l.price;
      l.remark = token;
      lines << l;
    }
    return fromSave(docs::saveNumbered(c, *docs::typeByPrefix(QStringLiteral("XD")), h.date, proposedNumber(c, QStringLiteral("XD")),
                                       [](const QString&) { return true; },
                                       [&](const QString& n) {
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
