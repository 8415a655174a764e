// The sales invoice in the reliability harness: its form's save and delete as a person does them,
// and its service for the concurrent and killed-process runs.
#include <QSqlQuery>

#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "sales/InvoiceService.h"
#include "widgets/Forms.h"

using namespace harness;

namespace {

const QString kForm = QStringLiteral("XSkaidan");
const QString kGrid = QStringLiteral("MSHFlexGrid1");

// A new invoice of two lines: customer and warehouse chosen, codes, quantities and a price typed.
void typeInvoice(Session& s) {
  s.form = Forms::show(kForm);
  chooseIn(s.form, QStringLiteral("Combo1"), QStringLiteral("东方机械"));
  chooseIn(s.form, QStringLiteral("Combo2"), QStringLiteral("原料仓"));
  typeInto(s.form, QStringLiteral("Text8"), QStringLiteral("北京路 8 号"));
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 4, QStringLiteral("5"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 4, QStringLiteral("3"));
  typeCell(s.form, kGrid, 1, 5, QStringLiteral("0.3"));
}

}  // namespace

LORVAN_ACTIONS(sales) {
  r.add({kForm + QStringLiteral(" 保存并新增"), kForm, {}, typeInvoice,
         [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }});
  r.add({kForm + QStringLiteral(" 删除"), kForm,
         [](Session& s) {
           typeInvoice(s);
           clickIn(s.form, QStringLiteral("Command4"));
           s.closeForms();
           s.driver().reset();
         },
         [](Session& s) {
           s.form = Forms::show(kForm);
           clickIn(s.form, QStringLiteral("Label9"));
         },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command5")); }, false});

  ConcurrentDocument invoice;
  invoice.kind = QStringLiteral("销售开单");
  invoice.lineTable = QStringLiteral("xskd");
  invoice.tokenColumn = QStringLiteral("备注");
  invoice.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    sales::InvoiceHeader h;
    h.date = h.due = Clock::today();
    h.partner = QStringLiteral("东方机械");
    h.warehouse = shared.warehouses[rng.bounded(int(shared.warehouses.size()))];
    h.unit = QStringLiteral("个");
    h.operatorName = QStringLiteral("张三");
    QList<sales::InvoiceLine> lines;
    for (int i = 0, n = 1 + rng.bounded(4); i < n; ++i) {
      sales::InvoiceLine l;
      l.code = shared.goods[rng.bounded(int(shared.goods.size()))];
      l.name = QStringLiteral("品名") + l.code;
      l.quantity = 1 + rng.bounded(20);
      l.price = 1 + rng.bounded(100) / 4.0;
      l.amount = l.quantity * l.price;
      l.remark = token;
      lines << l;
    }
    QString number;
    try {
      number = docs::nextNumber(c, *docs::typeByPrefix(QStringLiteral("KD")), Clock::today()).value_or(QString());
    } catch (const db::DbError&) {
    }
    const docs::SaveOutcome o = sales::saveInvoice(c, h, number, lines, [](const QString&) { return true; });
    return Outcome{o.status == docs::SaveOutcome::Saved, o.number, o.message};
  };
  invoice.erase = [](db::Connection& c, const QString& number) {
    try {
      db::Transaction tx(c);
      sales::eraseInvoice(c, number, QStringLiteral("张三"));
      tx.commit();
      return Outcome{true, number, {}};
    } catch (const docs::Refusal& r) {
      return Outcome{false, number, r.message};
    } catch (const db::DbError& e) {
      return Outcome{false, number, e.text};
    }
  };
  invoice.posted = [](db::Connection& c) {
    QMap<QPair<QString, QString>, double> out;
    QSqlQuery q = c.select(QStringLiteral("select 出货仓, 货品编码, 数量 from xskd"));
    while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] -= q.value(2).toDouble();
    return out;
  };
  r.add(invoice);
}
