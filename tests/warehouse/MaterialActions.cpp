// The material requisition and return in the reliability harness: their forms' save and delete as a
// person does them, and their service for the concurrent and killed-process runs.
#include <QSqlQuery>

#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "warehouse/MaterialService.h"
#include "widgets/form/Forms.h"

namespace material_actions {

using namespace harness;

namespace {

const QString kGrid = QStringLiteral("MSHFlexGrid1");

// Two lines of 原料仓 for 销售部: codes typed, quantities typed.
void typeDocument(Session& s, const QString& form) {
  s.form = Forms::show(form);
  chooseIn(s.form, QStringLiteral("Combo2"), QStringLiteral("原料仓"));
  chooseIn(s.form, QStringLiteral("List1"), QStringLiteral("销售部"));
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 5, QStringLiteral("2"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 5, QStringLiteral("1.5"));
}

ConcurrentDocument concurrent(const material::MaterialKind& kind) {
  ConcurrentDocument d;
  d.kind = kind.type().kind;
  d.lineTable = kind.type().lineTable;
  d.tokenColumn = QStringLiteral("备注");
  d.save = [&kind](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    material::MaterialHeader h;
    h.base = {Clock::today(), QStringLiteral("销售部"), shared.warehouses[rng.bounded(int(shared.warehouses.size()))],
              QStringLiteral("李四"), QStringLiteral("个"), QStringLiteral("张三")};
    h.department = QStringLiteral("销售部");
    const QList<docs::DocumentLine> lines = smallLines(shared, rng, token);
    h.base.number = proposedNumber(c, kind.prefix);
    const docs::SaveOutcome o = material::saveMaterial(c, kind, h, lines, [](const QString&) { return true; });
    return Outcome{o.status == docs::SaveOutcome::Saved, o.number, o.message};
  };
  d.erase = [&kind](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { material::eraseMaterial(c, kind, number, QStringLiteral("张三")); });
  };

  // A requisition's lines went out of stock, a return's came in.
  d.posted = [&kind](db::Connection& c) {
    QMap<QPair<QString, QString>, double> out;
    QSqlQuery q = c.select(QStringLiteral("select %1, 货品编码, 数量 from %2").arg(kind.warehouseColumn, kind.type().lineTable));
    while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] += kind.stockSign * q.value(2).toDouble();
    return out;
  };
  return d;
}

}  // namespace

LORVAN_ACTIONS(material) {
  for (const QString& form : {QStringLiteral("linliao"), QStringLiteral("tuiliao")})
    addSaveAndDelete(r, form, [form](Session& s) { typeDocument(s, form); });
  r.add(concurrent(material::requisitionKind()));
  r.add(concurrent(material::returnKind()));
}

}  // namespace material_actions
