// The warehouse transfer and the stocktake in the reliability harness: their forms' save and delete
// as a person does them, and their services for the concurrent and killed-process runs.
#include <QSqlQuery>

#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "warehouse/StocktakeService.h"
#include "warehouse/TransferService.h"
#include "widgets/form/Forms.h"

namespace stock_docs_actions {

using namespace harness;

namespace {

// Gives the harness two ways to run each document: a form action that types a fixed two-line
// document, and a ConcurrentDocument whose callbacks go straight to the service. In the second,
// save draws a random header and lines and puts the run's token in the remark of each line, erase
// takes a document back by its number, and posted folds the stored lines into one signed quantity
// per warehouse and goods. That map is what the stored documents say the stock has moved by.
const QString kGrid = QStringLiteral("MSHFlexGrid1");

// Two lines typed: goods codes and quantities (a transfer's quantity is column 5, a stocktake's
// difference column 4).
void typeDocument(Session& s, const QString& form) {
  // The form goes into the session first, because the steps that follow the typing work on s.form.
  s.form = Forms::show(form);
  chooseIn(s.form, QStringLiteral("Combo2"), QStringLiteral("原料仓"));
  const bool transfer = form == QLatin1String("CKdiaobo");
  if (transfer) chooseIn(s.form, QStringLiteral("sg"), QStringLiteral("成品仓"));
  const int quantity = transfer ? 5 : 4;
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, quantity, QStringLiteral("3"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  // The stocktake gets one gain and one loss (3 and -2), while a transfer's quantities are both
  // positive (3 and 2).
  typeCell(s.form, kGrid, 1, quantity, transfer ? QStringLiteral("2") : QStringLiteral("-2"));
}

void addDocumentActions(Registry& r, const QString& form) {
  // The lambda runs after this function has returned, so it holds its own copy of the form name.
  addSaveAndDelete(r, form, [form](Session& s) { typeDocument(s, form); });
}

// The list must not be empty, since there would be no index to draw.
QString pick(const QStringList& list, QRandomGenerator& rng) { return list[rng.bounded(int(list.size()))]; }

QList<docs::DocumentLine> randomLines(const Shared& shared, QRandomGenerator& rng, const QString& token, bool signedQty) {
  QList<docs::DocumentLine> lines;
  // n is drawn once, giving one to three lines. Codes are drawn independently, so one document can
  // hold the same goods twice.
  for (int i = 0, n = 1 + rng.bounded(3); i < n; ++i) {
    docs::DocumentLine l;
    l.code = pick(shared.goods, rng);
    l.name = QStringLiteral("品名") + l.code;
    l.unit = QStringLiteral("个");
    // Never zero: 1 to 3, or with signedQty also -3 to -1.
    l.quantity = (1 + rng.bounded(3)) * (signedQty && rng.bounded(2) ? -1 : 1);
    // Quarter steps from 1 to 10.75, which a double holds exactly.
    l.price = 1 + rng.bounded(40) / 4.0;
    l.remark = token;
    lines << l;
  }
  return lines;
}




// Leaves the number empty; the save callbacks fill it in from proposedNumber.
docs::DocumentHeader headerFor(const QString& warehouse) {
  docs::DocumentHeader h;
  h.date = Clock::today();
  h.warehouse = warehouse;
  h.operatorName = QStringLiteral("张三");
  return h;
}

}  // namespace

LORVAN_ACTIONS(stockdocs) {
  addDocumentActions(r, QStringLiteral("CKdiaobo"));
  addDocumentActions(r, QStringLiteral("CcPandian"));

  ConcurrentDocument transfer;
  transfer.kind = QStringLiteral("仓库调拔");
  transfer.lineTable = QStringLiteral("Cdiaobo");
  transfer.tokenColumn = QStringLiteral("备注");
  transfer.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    const QString from = pick(shared.warehouses, rng);
    // Drawn independently of from, so both can be the same warehouse; posted then nets such a line
    // to 0.
    QString to = pick(shared.warehouses, rng);
    docs::DocumentHeader h = headerFor(from);
    h.number = proposedNumber(c, QStringLiteral("DB"));
    return fromSave(warehouse::saveTransfer(c, h, to, randomLines(shared, rng, token, false),
                                            [](const QString&) { return true; }));
  };
  transfer.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { warehouse::eraseTransfer(c, number, QStringLiteral("张三")); });
  };
  // A line of 3 G1 from 原料仓 to 成品仓 gives -3 under (原料仓, G1) and +3 under (成品仓, G1). A key not met
  // before starts at 0.
  transfer.posted = [](db::Connection& c) {
    QMap<QPair<QString, QString>, double> out;
    QSqlQuery q = c.select(QStringLiteral("select 调出仓, 调入仓, 货品编码, 数量 from Cdiaobo"));
    while (q.next()) {
      const QString code = q.value(2).toString().trimmed();
      out[{q.value(0).toString().trimmed(), code}] -= q.value(3).toDouble();
      out[{q.value(1).toString().trimmed(), code}] += q.value(3).toDouble();
    }
    return out;
  };
  r.add(transfer);

  ConcurrentDocument stocktake;
  stocktake.kind = QStringLiteral("库存盘点");
  stocktake.lineTable = QStringLiteral("Kcpd");
  stocktake.tokenColumn = QStringLiteral("备注");
  stocktake.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    docs::DocumentHeader h = headerFor(pick(shared.warehouses, rng));
    h.number = proposedNumber(c, QStringLiteral("PD"));
    return fromSave(warehouse::saveStocktake(c, h, randomLines(shared, rng, token, true),
                                             [](const QString&) { return true; }));
  };
  stocktake.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { warehouse::eraseStocktake(c, number, QStringLiteral("张三")); });
  };
  // 盈亏数量 already carries its sign, so lines of 3 and -2 for the same warehouse and goods add up to
  // 1.
  stocktake.posted = [](db::Connection& c) {
    QMap<QPair<QString, QString>, double> out;
    QSqlQuery q = c.select(QStringLiteral("select 盘点仓, 货品编码, 盈亏数量 from Kcpd"));
    while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] += q.value(2).toDouble();
    return out;
  };
  r.add(stocktake);
}

}  // namespace stock_docs_actions
