// The production plan in the reliability harness: its save and delete as a person does them, and
// its service for the concurrent and killed-process runs.
#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "production/PlanService.h"
#include "widgets/Forms.h"

using namespace harness;

namespace {

const QString kGrid = QStringLiteral("MSHFlexGrid1");

// A new plan of two products: department chosen, batch typed, codes, prices and quantities typed.
void typePlan(Session& s) {
  s.form = Forms::show(QStringLiteral("SenchanJH"));
  chooseIn(s.form, QStringLiteral("Combo4"), QStringLiteral("销售部"));
  typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("B-01"));
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 3, QStringLiteral("2.5"));
  typeCell(s.form, kGrid, 0, 4, QStringLiteral("5"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 4, QStringLiteral("3"));
}

}  // namespace

LORVAN_ACTIONS(production) {
  r.add({QStringLiteral("SenchanJH 保存并新增"), QStringLiteral("SenchanJH"), {}, typePlan,
         [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }});
  r.add({QStringLiteral("SenchanJH 删除"), QStringLiteral("SenchanJH"),
         [](Session& s) {
           typePlan(s);
           clickIn(s.form, QStringLiteral("Command4"));
           s.closeForms();
           s.driver().reset();
         },
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("SenchanJH"));
           clickIn(s.form, QStringLiteral("Label9"));
         },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command5")); }, false});

  ConcurrentDocument plan;
  plan.kind = QStringLiteral("生产计划");
  plan.lineTable = QStringLiteral("ScJH");
  plan.tokenColumn = QStringLiteral("备注");
  plan.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    production::PlanHeader h{Clock::today(), {}, QStringLiteral("销售部"), token, Clock::today(), Clock::today(),
                             QStringLiteral("张三")};
    QList<docs::DocumentLine> lines;
    for (int i = 0, n = 1 + rng.bounded(4); i < n; ++i) {
      docs::DocumentLine l;
      l.code = shared.goods[rng.bounded(int(shared.goods.size()))];
      l.name = QStringLiteral("品名") + l.code;
      l.quantity = 1 + rng.bounded(20);
      l.price = rng.bounded(100) / 4.0;
      l.remark = token;
      lines << l;
    }
    QString number;
    try {
      number = docs::nextNumber(c, *docs::typeByPrefix(QStringLiteral("SJ")), h.date).value_or(QString());
    } catch (const db::DbError&) {
      number = docs::numberHead(QStringLiteral("SJ"), h.date) + QStringLiteral("0001");   // the save re-checks it
    }
    h.number = number;
    const docs::SaveOutcome o = production::savePlan(c, h, lines, [](const QString&) { return true; });
    return Outcome{o.status == docs::SaveOutcome::Saved, o.number, o.message};
  };
  plan.erase = [](db::Connection& c, const QString& number) {
    try {
      db::Transaction tx(c);
      production::erasePlan(c, number, QStringLiteral("张三"));
      tx.commit();
      return Outcome{true, number, {}};
    } catch (const docs::Refusal& r) {
      return Outcome{false, number, r.message.isEmpty() ? QStringLiteral("refused") : r.message};
    } catch (const db::DbError& e) {
      return Outcome{false, number, e.text};
    }
  };
  plan.posted = [](db::Connection&) { return QMap<QPair<QString, QString>, double>{}; };   // no stock moves
  r.add(plan);
}
