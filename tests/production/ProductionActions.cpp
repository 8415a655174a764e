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

// A cell of the document grid typed by a person: row, column, text.
struct Typed {
  int row, column;
  const char* text;
};

// A new document of `form`: its two header lists chosen, or the department list chosen and the batch
// typed (`batch`), then the grid's cells typed.
void typeDocument(Session& s, const QString& form, const QList<QPair<QString, QString>>& chosen, const QString& batch,
                  const QList<Typed>& cells) {
  s.form = Forms::show(form);
  for (const auto& [list, entry] : chosen) chooseIn(s.form, list, entry);
  if (!batch.isEmpty()) typeInto(s.form, QStringLiteral("Text2"), batch);
  for (const Typed& t : cells) typeCell(s.form, kGrid, t.row, t.column, QString::fromUtf8(t.text));
}

// A new plan of two products: department chosen, batch typed, codes, prices and quantities typed.
void typePlan(Session& s) {
  typeDocument(s, QStringLiteral("SenchanJH"), {{QStringLiteral("Combo4"), QStringLiteral("销售部")}}, QStringLiteral("B-01"),
               {{0, 0, "G1"}, {0, 3, "2.5"}, {0, 4, "5"}, {1, 0, "G2"}, {1, 4, "3"}});
}

// A new material plan of two materials typed by code, priced and counted.
void typeMaterialPlan(Session& s) {
  typeDocument(s, QStringLiteral("SCYLjh"), {{QStringLiteral("Combo4"), QStringLiteral("销售部")}}, QStringLiteral("B-01"),
               {{0, 0, "G1"}, {0, 3, "1.5"}, {0, 4, "6"}, {1, 0, "G2"}, {1, 4, "2"}});
}

// A new completion of two products into 原料仓 by 销售部: codes typed, quantities typed.
void typeCompletion(Session& s) {
  typeDocument(s, QStringLiteral("SCcpwgD"),
               {{QStringLiteral("List2"), QStringLiteral("原料仓")}, {QStringLiteral("List1"), QStringLiteral("销售部")}}, QString(),
               {{0, 0, "G1"}, {0, 5, "2"}, {1, 0, "G2"}, {1, 5, "1.5"}});
}

// A production document in the concurrent runs: the token in its lines' 备注, saved by `save`,
// deleted by `erase` in one transaction, posting what `posted` says (none: it moves no stock).
using Saver = std::function<docs::SaveOutcome(db::Connection&, const Shared&, QRandomGenerator&, const QString&)>;
ConcurrentDocument concurrent(const QString& kind, const QString& lineTable, const Saver& save,
                              const std::function<void(db::Connection&, const QString&)>& erase,
                              const std::function<QMap<QPair<QString, QString>, double>(db::Connection&)>& posted = {}) {
  ConcurrentDocument d;
  d.kind = kind;
  d.lineTable = lineTable;
  d.tokenColumn = QStringLiteral("备注");
  d.save = [save](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
    return fromSave(save(c, shared, rng, token));
  };
  d.erase = [erase](db::Connection& c, const QString& number) {
    return eraseInTransaction(c, number, [&] { erase(c, number); });
  };
  d.posted = posted ? posted : [](db::Connection&) { return QMap<QPair<QString, QString>, double>{}; };
  return d;
}

bool yes(const QString&) { return true; }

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
  r.add(concurrent(
      QStringLiteral("用料计划"), QStringLiteral("ScylJH"),
      [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
        production::MaterialPlanHeader h{Clock::today(), proposedNumber(c, QStringLiteral("YL")), QStringLiteral("销售部"),
                                         token, QString(), QStringLiteral("张三")};
        return production::saveMaterialPlan(c, h, randomLines(shared, rng, token), yes);
      },
      [](db::Connection& c, const QString& number) { production::eraseMaterialPlan(c, number, QStringLiteral("张三")); }));

  addSaveAndDelete(r, QStringLiteral("SenchanJH"), typePlan);
  r.add(concurrent(
      QStringLiteral("生产计划"), QStringLiteral("ScJH"),
      [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
        production::PlanHeader h{Clock::today(), proposedNumber(c, QStringLiteral("SJ")), QStringLiteral("销售部"), token,
                                 Clock::today(), Clock::today(), QStringLiteral("张三")};
        return production::savePlan(c, h, randomLines(shared, rng, token), yes);
      },
      [](db::Connection& c, const QString& number) { production::erasePlan(c, number, QStringLiteral("张三")); }));

  addSaveAndDelete(r, QStringLiteral("SCcpwgD"), typeCompletion);
  r.add(concurrent(
      QStringLiteral("产品完工"), QStringLiteral("scwgb"),
      [](db::Connection& c, const Shared& shared, QRandomGenerator& rng, const QString& token) {
        production::CompletionHeader h;
        h.base = {Clock::today(), QStringLiteral("销售部"), shared.warehouses[rng.bounded(int(shared.warehouses.size()))],
                  QStringLiteral("李四"), QStringLiteral("个"), QStringLiteral("张三"), proposedNumber(c, QStringLiteral("WG"))};
        h.wages = rng.bounded(2) == 1;
        return production::saveCompletion(c, h, randomLines(shared, rng, token), yes);
      },
      [](db::Connection& c, const QString& number) { production::eraseCompletion(c, number, QStringLiteral("张三")); },
      // Finished products came into their warehouse's plain stock.
      [](db::Connection& c) {
        QMap<QPair<QString, QString>, double> out;
        QSqlQuery q = c.select(QStringLiteral("select 入库仓, 产品编码, 数量 from scwgb"));
        while (q.next()) out[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] += q.value(2).toDouble();
        return out;
      }));
}

}  // namespace production_actions
