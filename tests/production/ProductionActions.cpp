// The production plan in the reliability harness: its save and delete as a person does them, and
// its service for the concurrent and killed-process runs.
#include <QSqlQuery>

#include "core/DocumentIndex.h"
#include "harness/Harness.h"
#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "production/CompletionService.h"
#include "production/MaterialPlanService.h"
#include "production/PlanService.h"
#include "widgets/form/Forms.h"

namespace production_actions {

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

// A new material plan of two materials typed by code, priced and counted.
void typeMaterialPlan(Session& s) {
  s.form = Forms::show(QStringLiteral("SCYLjh"));
  chooseIn(s.form, QStringLiteral("Combo4"), QStringLiteral("销售部"));
  typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("B-01"));
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 3, QStringLiteral("1.5"));
  typeCell(s.form, kGrid, 0, 4, QStringLiteral("6"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 4, QStringLiteral("2"));
}

// A new completion of two products into 原料仓 by 销售部: codes typed, quantities typed.
void typeCompletion(Session& s) {
  s.form = Forms::show(QStringLiteral("SCcpwgD"));
  chooseIn(s.form, QStringLiteral("List2"), QStringLiteral("原料仓"));
  chooseIn(s.form, QStringLiteral("List1"), QStringLiteral("销售部"));
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 5, QStringLiteral("2"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 5, QStringLiteral("1.5"));
}

QList<docs::DocumentLine> randomLines(const Shared& shared, QRandomGenerator& rng, const QString& token) {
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
  return lines;
}

}  // namespace

LORVAN_ACTIONS(production) {
  addSaveAndDelete(r, QStringLiteral("SCYLjh"), typeMaterialPlan);

  ConcurrentDocument materialPlan;
  materialPlan.kind = QStringLiteral("用料计划");
  materialPlan.lineTable = QStringLiteral("ScylJH");
  materialPlan.tokenColumn = QStringLiteral("备注");
  materialPlan.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    production::MaterialPlanHeader h{Clock::today(), proposedNumber(c, QStringLiteral("YL")), QStringLiteral("销售部"),
                                     token, QString(), QStringLiteral("张三")};
    const docs::SaveOutcome o =
        production::saveMaterialPlan(c, h, randomLines(shared, rng, token), [](const QString&) { return true; });
    return Outcome{o.status == docs::SaveOutcome::Saved, o.number, o.message};
  };
  materialPlan.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { production::eraseMaterialPlan(c, number, QStringLiteral("张三")); });
  };
  materialPlan.posted = [](db::Connection&) { return QMap<QPair<QString, QString>, double>{}; };   // no stock moves
  r.add(materialPlan);

  addSaveAndDelete(r, QStringLiteral("SenchanJH"), typePlan);

  ConcurrentDocument plan;
  plan.kind = QStringLiteral("生产计划");
  plan.lineTable = QStringLiteral("ScJH");
  plan.tokenColumn = QStringLiteral("备注");
  plan.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    production::PlanHeader h{Clock::today(), proposedNumber(c, QStringLiteral("SJ")), QStringLiteral("销售部"), token,
                             Clock::today(), Clock::today(), QStringLiteral("张三")};
    const docs::SaveOutcome o = production::savePlan(c, h, randomLines(shared, rng, token), [](const QString&) { return true; });
    return Outcome{o.status == docs::SaveOutcome::Saved, o.number, o.message};
  };
  plan.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { production::erasePlan(c, number, QStringLiteral("张三")); });
  };
  plan.posted = [](db::Connection&) { return QMap<QPair<QString, QString>, double>{}; };   // no stock moves
  r.add(plan);

  addSaveAndDelete(r, QStringLiteral("SCcpwgD"), typeCompletion);

  ConcurrentDocument completion;
  completion.kind = QStringLiteral("产品完工");
  completion.lineTable = QStringLiteral("scwgb");
  completion.tokenColumn = QStringLiteral("备注");
  completion.save = [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    production::CompletionHeader h;
    h.base = {Clock::today(), QStringLiteral("销售部"), shared.warehouses[rng.bounded(int(shared.warehouses.size()))],
              QStringLiteral("李四"), QStringLiteral("个"), QStringLiteral("张三"), proposedNumber(c, QStringLiteral("WG"))};
    h.wages = rng.bounded(2) == 1;
    const docs::SaveOutcome o =
        production::saveCompletion(c, h, randomLines(shared, rng, token), [](const QString&) { return true; });
    return Outcome{o.status == docs::SaveOutcome::Saved, o.number, o.message};
  };
  completion.erase = [](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { production::eraseCompletion(c, number, QStringLiteral("张三")); });
  };
  // Finished products came into their warehouse's plain stock.
  completion.posted = [](db::Connection& c) {
    QMap<QPair<QString, QString>, double> out;
    QSqlQuery q = c.select(QStringLiteral("select 入库仓, 产品编码, 数量 from scwgb"));
    while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] += q.value(2).toDouble();
    return out;
  };
  r.add(completion);
}

}  // namespace production_actions
