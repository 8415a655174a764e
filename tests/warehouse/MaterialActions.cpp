// The material requisition in the reliability harness: its form's save and delete as a person does
// them, and its service for the concurrent and killed-process runs.
#include <QSqlQuery>

#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "warehouse/MaterialService.h"
#include "widgets/Forms.h"

using namespace harness;

namespace {

const QString kGrid = QStringLiteral("MSHFlexGrid1");

// Two lines out of 原料仓 for 销售部: codes typed, quantities typed.
void typeRequisition(Session& s) {
  s.form = Forms::show(QStringLiteral("linliao"));
  chooseIn(s.form, QStringLiteral("Combo2"), QStringLiteral("原料仓"));
  chooseIn(s.form, QStringLiteral("List1"), QStringLiteral("销售部"));
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 5, QStringLiteral("2"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 5, QStringLiteral("1.5"));
}

QMap<QPair<QString, QString>, double> issued(db::Connection& c) {
  QMap<QPair<QString, QString>, double> out;
  QSqlQuery q = c.select(QStringLiteral("select 领料仓, 货品编码, 数量 from Clinliao"));
  while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] -= q.value(2).toDouble();
  return out;
}

}  // namespace

LORVAN_ACTIONS(material) {
  r.add({QStringLiteral("linliao 保存并新增"), QStringLiteral("linliao"), {}, typeRequisition,
         [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }});
  r.add({QStringLiteral("linliao 删除"), QStringLiteral("linliao"),
         [](Session& s) {
           typeRequisition(s);
           clickIn(s.form, QStringLiteral("Command4"));
           s.closeForms();
           s.driver().reset();
         },
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("linliao"));
           clickIn(s.form, QStringLiteral("Label9"));
         },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command5")); }, false});

  ConcurrentDocument requisition;
  requisition.kind = QStringLiteral("领料");
  requisition.lineTable = QStringLiteral("Clinliao");
  requisition.tokenColumn = QStringLiteral("备注");
  requisition.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    material::MaterialHeader h;
    h.base = {Clock::today(), QStringLiteral("销售部"), shared.warehouses[rng.bounded(int(shared.warehouses.size()))],
              QStringLiteral("李四"), QStringLiteral("个"), QStringLiteral("张三")};
    h.department = QStringLiteral("销售部");
    QList<docs::DocumentLine> lines;
    for (int i = 0, n = 1 + rng.bounded(3); i < n; ++i) {
      docs::DocumentLine l;
      l.code = shared.goods[rng.bounded(int(shared.goods.size()))];
      l.name = QStringLiteral("品名") + l.code;
      l.unit = QStringLiteral("个");
      l.quantity = 1 + rng.bounded(3);
      l.price = 2;
      l.remark = token;
      lines << l;
    }
    QString number;
    try {
      number = docs::nextNumber(c, *docs::typeByPrefix(QStringLiteral("LL")), Clock::today()).value_or(QString());
    } catch (const db::DbError&) {
      number = docs::numberHead(QStringLiteral("LL"), Clock::today()) + QStringLiteral("0001");
    }
    h.base.number = number;
    const docs::SaveOutcome o =
        material::saveMaterial(c, material::requisitionKind(), h, lines, [](const QString&) { return true; });
    return Outcome{o.status == docs::SaveOutcome::Saved, o.number, o.message};
  };
  requisition.erase = [](db::Connection& c, const QString& number) {
    try {
      db::Transaction tx(c);
      material::eraseMaterial(c, material::requisitionKind(), number, QStringLiteral("张三"));
      tx.commit();
      return Outcome{true, number, {}};
    } catch (const docs::Refusal& r) {
      return Outcome{false, number, r.message.isEmpty() ? QStringLiteral("refused") : r.message};
    } catch (const db::DbError& e) {
      return Outcome{false, number, e.text};
    }
  };
  requisition.posted = issued;
  r.add(requisition);
}
