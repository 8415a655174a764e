// The goods-in document in the reliability harness: its save and delete as a person does them, and
// its service for the concurrent and killed-process runs.
#include <QSqlQuery>

#include "harness/Harness.h"
#include "platform/Clock.h"
#include "production/GoodsInService.h"
#include "widgets/form/Forms.h"

namespace goods_in_actions {

using namespace harness;

namespace {

const QString kForm = QStringLiteral("ChanPinJC");
const QString kGrid = QStringLiteral("MSHFlexGrid1");

// Two lines into 原料仓 from 销售部, wages asked for: codes typed, a count and a quantity typed.
void typeGoodsIn(Session& s) {
  s.form = Forms::show(kForm);
  chooseIn(s.form, QStringLiteral("Combo2"), QStringLiteral("原料仓"));
  chooseIn(s.form, QStringLiteral("List1"), QStringLiteral("销售部"));
  typeInto(s.form, QStringLiteral("Text8"), QStringLiteral("B-01"));
  clickIn(s.form, QStringLiteral("Check1"));
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 5, QStringLiteral("2"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 5, QStringLiteral("1.5"));
}

}  // namespace

LORVAN_ACTIONS(goodsin) {
  addSaveAndDelete(r, kForm, typeGoodsIn);

  ConcurrentDocument d;
  d.kind = goodsin::type().kind;
  d.lineTable = goodsin::type().lineTable;
  d.tokenColumn = QStringLiteral("备注");
  d.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    goodsin::GoodsInHeader h;
    h.base = {Clock::today(), QStringLiteral("销售部"), shared.warehouses[rng.bounded(int(shared.warehouses.size()))],
              QStringLiteral("李四"), QStringLiteral("个"), QStringLiteral("张三"), proposedNumber(c, QStringLiteral("JC"))};
    h.wages = rng.bounded(2) == 1;
    const QList<docs::DocumentLine> lines = smallLines(shared, rng, token);
    return fromSave(goodsin::saveGoodsIn(c, h, lines, [](const QString&) { return true; }));
  };
  d.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { goodsin::eraseGoodsIn(c, number, QStringLiteral("张三")); });
  };
  d.posted = [](db::Connection& c) {
    QMap<QPair<QString, QString>, double> in;
    QSqlQuery q = c.select(QStringLiteral("select 入库仓, 货品编码, 数量 from CPjc"));
    while (q.next()) in[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] += q.value(2).toDouble();
    return in;
  };
  r.add(d);
}

}  // namespace goods_in_actions
