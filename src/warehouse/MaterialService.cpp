#include "warehouse/MaterialService.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <QSqlQuery>

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "core/Stock.h"
#include "core/StockPass.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "db/RowWrite.h"
#include "widgets/document/LineBuffer.h"

namespace material {

namespace {
const QString kSaveTitle = QStringLiteral("保存");

docs::Refusal refusal(const QString& text, const QString& title = kSaveTitle) { return docs::Refusal{text, title}; }

// The first notice of a stock routine's refusal.
docs::Refusal refusal(const stock::Verdict& v) {
  const stock::Notice n = v.notices.value(0);
  return docs::Refusal{n.text, n.title, true};
}

using db::dialect::JsonColumn;
using db::dialect::JsonType;

// Reads `sql` with a JSON set of rows as its one value, `%1` standing for the set as table d.
QSqlQuery readOver(db::Connection& c, const QString& sql, const QList<JsonColumn>& columns, const QList<QVariantList>& rows) {
  return c.select(sql.arg(db::dialect::jsonRows(c, columns)), {db::dialect::jsonArray(c, columns, rows)});
}
int executeOver(db::Connection& c, const QString& sql, const QList<JsonColumn>& columns, const QList<QVariantList>& rows) {
  if (rows.isEmpty()) return 0;
  return c.execute(sql.arg(db::dialect::jsonRows(c, columns)), {db::dialect::jsonArray(c, columns, rows)});
}

// The slot of each process named: the first of that name by ID chooses the column, as the
// posting does; 0 when there is none or its slot is not a column.
QHash<QString, int> firstProcessSlots(db::Connection& c, const QList<docs::DocumentLine>& lines) {
  QHash<QString, int> slotAt;
  for (const docs::DocumentLine& l : lines)
    if (!l.process.trimmed().isEmpty()) slotAt.insert(l.process.trimmed(), -1);
  if (slotAt.isEmpty()) return slotAt;
  QSqlQuery q = c.select(QStringLiteral("select rtrim(工序名称), eef from gxset order by eef"));
  while (q.next()) {
    const auto it = slotAt.find(q.value(0).toString());
    if (it != slotAt.end() && *it < 0) *it = stock::processColumn(q.value(1).toInt()).isEmpty() ? 0 : q.value(1).toInt();
  }
  for (int& slot : slotAt)
    if (slot < 0) slot = 0;
  return slotAt;
}

// Per goods code and unit of the lines: whether the unit, other than the goods' base unit, lacks
// a conversion rule of the goods or of all goods. One read; a goods not there once is left out.
QSet<QPair<QString, QString>> missingUnitRules(db::Connection& c, const QList<docs::DocumentLine>& lines) {
  QSet<QPair<QString, QString>> keys;
  QList<QVariantList> rows;
  for (const docs::DocumentLine& l : lines) {
    const QPair<QString, QString> key{l.code.trimmed(), l.unit.trimmed()};
    if (!keys.contains(key)) rows << QVariantList{key.first, key.second};
    keys.insert(key);
  }
  // A goods with rules at two processes has two rows of its own and falls back to the rule for all goods.
  const QString rules = QStringLiteral("(select count(*) from DwHS r where rtrim(r.默认单位) = trim(g.单位) and rtrim(r.换算单位) = d.u and "
                                       "rtrim(coalesce(r.货品编码, '')) = %1)");
  QSqlQuery q = readOver(c,
                         QStringLiteral("select d.c, d.u, trim(g.单位), %2, %3 from %1 join kuchun g on rtrim(g.货品编码) = d.c")
                             .arg(QStringLiteral("%1"), rules.arg(QStringLiteral("d.c")), rules.arg(QStringLiteral("''"))),
                         {{QStringLiteral("c"), JsonType::Text}, {QStringLiteral("u"), JsonType::Text}}, rows);
  QSet<QPair<QString, QString>> missing;
  while (q.next())
    if (q.value(1).toString() != q.value(2).toString() && q.value(3).toInt() != 1 && q.value(4).toInt() != 1)
      missing.insert({q.value(0).toString(), q.value(1).toString()});
  return missing;
}

// The requisition's own check of every line against the stock its warehouse holds (plain stock or
// the line's process column) and of its goods, unit and warehouse row, by a few reads whatever
// the number of lines, the warehouse rows locked until the save ends. The first refused line in
// the lines' order stops the save.
void checkHeld(db::Connection& c, const QString& warehouse, const QList<docs::DocumentLine>& lines) {
  const QHash<QString, int> slotOf = firstProcessSlots(c, lines);
  QList<stock::Move> moves;
  QList<int> slotAt;
  for (const docs::DocumentLine& l : lines) {
    moves << stock::Move{l.code.trimmed(), l.quantity, warehouse, l.process.trimmed()};
    slotAt << slotOf.value(l.process.trimmed());
  }
  const QList<stock::Holding> held = stock::readHoldings(c, moves, slotAt);
  const QSet<QPair<QString, QString>> noRule = missingUnitRules(c, lines);
  for (int i = 0; i < lines.size(); ++i) {
    const docs::DocumentLine& l = lines[i];
    const QString code = l.code.trimmed(), process = l.process.trimmed();
    if (!process.isEmpty() && !slotAt[i]) throw refusal(QStringLiteral("没找到此工序！"));
    const QString named = process.isEmpty() ? warehouse + QStringLiteral("[") + code + QStringLiteral("]")
                                            : QStringLiteral("[") + code + QStringLiteral("]->[") + process + QStringLiteral("]");
    if (!held[i].rows) throw refusal(named + QStringLiteral("没找到!"));
    if (held[i].held < fmt::roundQuantity(l.quantity)) {
      if (process.isEmpty()) throw refusal(named + QStringLiteral("库存数量只有") + docs::plainNumber(held[i].held));
      throw refusal(warehouse + named + QStringLiteral("库存数量只有 ") + docs::plainNumber(held[i].held));
    }
    const stock::Verdict v = stock::lineGoodsVerdict(code, held[i].goods, noRule.contains({code, l.unit.trimmed()}), held[i].rows);
    if (v.status == stock::Error) {
      // The routine's own reason, then the verdict on the save.
      docs::Refusal r = refusal(v);
      r.message += QStringLiteral("\n您的保存没有被执行！");
      r.title = kSaveTitle;
      throw r;
    }
  }
}

// Every line is checked against the stock held before anything is posted.
void checkPass(db::Connection& c, const MaterialKind& kind, const QString& warehouse, const QList<docs::DocumentLine>& lines) {
  if (kind.shortageStops) return checkHeld(c, warehouse, lines);
  // Goods, warehouse row and process must be there; a shortage does not matter here.
  QList<stock::Move> moves;
  for (const docs::DocumentLine& l : lines) moves << stock::Move{l.code.trimmed(), l.quantity, warehouse, l.process.trimmed()};
  stock::checkPresent(c, moves);
}

const QString kPlanKind = QStringLiteral("用料计划");

// The material plans' index rows, locked in the order of their numbers before any plan line or
// open need is touched. A plan's delete locks its index row first and its open needs after: in the
// same order, a requisition drawing on the plan (or giving back to it) and the delete take turns
// instead of each holding what the other waits for.
void lockPlans(db::Connection& c, const QSet<QString>& plans) {
  QStringList ordered(plans.cbegin(), plans.cend());
  ordered.sort();
  for (const QString& plan : ordered) docs::lockIndexRow(c, plan, kPlanKind);
}

// The plans' index rows say whether any of their lines is still open: done, or (with `reopen`) not.
void markPlans(db::Connection& c, const QSet<QString>& plans, bool reopen) {
  QList<QVariantList> rows;
  QSet<QString> done = plans;
  if (!reopen && !plans.isEmpty()) {
    for (const QString& p : plans) rows << QVariantList{p};
    QSqlQuery q = readOver(c, QStringLiteral("select d.n from %1 where exists (select 1 from ScylJH s where rtrim(s.单号) = d.n and "
                                             "s.未领用数量 > 0)"),
                           {{QStringLiteral("n"), JsonType::Text}}, rows);
    while (q.next()) done.remove(q.value(0).toString());
    rows.clear();
  }
  for (const QString& p : done) rows << QVariantList{p};
  if (rows.isEmpty()) return;
  c.execute(QStringLiteral("update SearchDG set 执行完毕 = ? where rtrim(单号) in (select d.n from %1) and 业务类型 = ?")
                .arg(db::dialect::jsonRows(c, {{QStringLiteral("n"), JsonType::Text}})),
            {reopen ? QStringLiteral("否") : QStringLiteral("是"), db::dialect::jsonArray(c, {{QStringLiteral("n"), JsonType::Text}}, rows),
             kPlanKind});
}

// Adds to the open need of each material (code -> sum) and to the open quantity of plan lines
// (ID -> sum), one statement each.
void addToNeeds(db::Connection& c, const QMap<QString, double>& needs) {
  QList<QVariantList> rows;
  for (auto it = needs.cbegin(); it != needs.cend(); ++it) rows << QVariantList{it.key(), fmt::roundQuantity(it.value())};
  executeOver(c, QStringLiteral("update scquehuo set 计划用料数量 = 计划用料数量 + d.q from %1 where scquehuo.原料编码 = d.c"),
              {{QStringLiteral("c"), JsonType::Text}, {QStringLiteral("q"), JsonType::Number}}, rows);
}
void addToPlanLines(db::Connection& c, const QMap<qint64, double>& open) {
  QList<QVariantList> rows;
  for (auto it = open.cbegin(); it != open.cend(); ++it) rows << QVariantList{it.key(), it.value()};
  executeOver(c, QStringLiteral("update ScylJH set 未领用数量 = 未领用数量 + d.q from %1 where ScylJH.ID = d.i"),
              {{QStringLiteral("i"), JsonType::Integer}, {QStringLiteral("q"), JsonType::Number}}, rows);
}

// The materials among `codes` that have an open-need row, locked until the save ends.
QSet<QString> needRows(db::Connection& c, const QSet<QString>& codes) {
  QList<QVariantList> rows;
  for (const QString& code : codes) rows << QVariantList{code};
  QSet<QString> present;
  if (rows.isEmpty()) return present;
  QSqlQuery q = readOver(c, QStringLiteral("select 原料编码 from scquehuo where 原料编码 in (select d.c from %1) order by 原料编码") +
                                db::dialect::forUpdate(c),
                         {{QStringLiteral("c"), JsonType::Text}}, rows);
  while (q.next()) present.insert(q.value(0).toString());
  return present;
}

// A line drawn from a plan lowers its plan line by the quantity, and the material's open need by
// no more than the plan line still had open; that part is kept for the delete (null on a line
// that drew no plan line, so the delete gives nothing back). A line draws the first line of its
// material among its plan's lines open when the save began; a later line of the same material
// finds that plan line already drawn down by an earlier one. Returns each line's part.
QList<QVariant> drawPlans(db::Connection& c, const QList<docs::DocumentLine>& lines, QSet<QString>& plans) {
  QList<QVariant> drawn(lines.size());
  QList<QVariantList> planRows;
  QSet<QString> named;
  for (const docs::DocumentLine& l : lines)
    if (!l.source.trimmed().isEmpty() && !named.contains(l.source.trimmed())) {
      named.insert(l.source.trimmed());
      planRows << QVariantList{l.source.trimmed()};
    }
  if (planRows.isEmpty()) return drawn;
  lockPlans(c, plans + named);
  struct PlanLine {
    qint64 id = 0;
    double open = 0;
    bool wasOpen = false;
  };
  QHash<QPair<QString, QString>, QList<PlanLine>> byMaterial;   // plan and material -> lines by ID
  QSqlQuery q = readOver(c, QStringLiteral("select s.ID, rtrim(s.单号), rtrim(s.原料编码), s.未领用数量 from ScylJH s where rtrim(s.单号) in "
                                           "(select d.n from %1) order by s.ID") +
                                db::dialect::forUpdate(c),
                         {{QStringLiteral("n"), JsonType::Text}}, planRows);
  while (q.next())
    byMaterial[{q.value(1).toString(), q.value(2).toString()}] << PlanLine{q.value(0).toLongLong(), q.value(3).toDouble(),
                                                                          q.value(3).toDouble() > 0};
  QMap<qint64, double> lowered;
  QList<std::pair<int, double>> shares;   // line, share of the open need
  QSet<QString> materials;
  for (int i = 0; i < lines.size(); ++i) {
    const QString plan = lines[i].source.trimmed(), code = lines[i].code.trimmed();
    if (plan.isEmpty()) continue;
    QList<PlanLine>& candidates = byMaterial[{plan, code}];
    const auto p = std::find_if(candidates.begin(), candidates.end(), [](const PlanLine& l) { return l.wasOpen; });
    if (p == candidates.end()) continue;
    const double quantity = fmt::roundQuantity(lines[i].quantity);
    shares << std::pair{i, std::max(0.0, std::min(quantity, p->open))};
    materials.insert(code);
    p->open -= quantity;
    lowered[p->id] -= quantity;
    plans.insert(plan);
  }
  const QSet<QString> withNeed = needRows(c, materials);
  QMap<QString, double> needs;
  for (const auto& [i, share] : shares) {
    const QString code = lines[i].code.trimmed();
    drawn[i] = withNeed.contains(code) ? share : 0.0;
    if (withNeed.contains(code)) needs[code] -= fmt::roundQuantity(share);
  }
  addToNeeds(c, needs);
  addToPlanLines(c, lowered);
  return drawn;
}

}  // namespace

const MaterialKind& requisitionKind() {
  static const MaterialKind k{QStringLiteral("LL"), QStringLiteral("领料单"), QStringLiteral("领料仓"), QStringLiteral("领料人"),
                              QStringLiteral("领料部门"), -1, true, true, QStringLiteral("请添写领料仓或部门!")};
  return k;
}

const MaterialKind& returnKind() {
  static const MaterialKind k{QStringLiteral("TL"), QStringLiteral("退料单"), QStringLiteral("退进仓"), QStringLiteral("退料人"),
                              QStringLiteral("退料部门"), +1, false, false, QStringLiteral("请添写退料仓或部门!")};
  return k;
}

void writeMaterial(db::Connection& c, const MaterialKind& kind, const MaterialHeader& h,
                   const QList<docs::DocumentLine>& lines) {
  if (h.base.warehouse.isEmpty() || h.department.isEmpty()) throw docs::Refusal{QStringLiteral("请添写完整!"), QStringLiteral("提示")};
  const QList<docs::DocumentLine> counted = docs::countedLines(lines);
  const QString warehouse = h.base.warehouse.trimmed();

  checkPass(c, kind, warehouse, counted);
  QList<stock::Move> moves;
  for (const docs::DocumentLine& l : counted) moves << stock::Move{l.code.trimmed(), l.quantity, warehouse, l.process.trimmed()};
  stock::postLines(c, moves, kind.stockSign);

  QSet<QString> plans;
  if (kind.planLink && !h.plan.trimmed().isEmpty()) plans.insert(h.plan.trimmed());
  const QList<QVariant> drawn = kind.planLink ? drawPlans(c, counted, plans) : QList<QVariant>();

  const QString date = Clock::dateText(h.base.date);
  double total = 0;
  // The kind's column names come from its fixed settings, never from input.
  db::RowSet rows;
  for (int i = 0; i < counted.size(); ++i) {
    const docs::DocumentLine& l = counted[i];
    const double quantity = fmt::roundQuantity(l.quantity);
    const double amount = fmt::roundMoney(quantity * fmt::roundMoney(l.price));
    total += amount;
    db::Row row = db::Row{{kind.warehouseColumn, h.base.warehouse}, {kind.personColumn, h.base.salesman}} +
                  docs::stockLineFields(l, h.base, date, amount) + db::Row{{kind.departmentColumn, h.department}};
    if (kind.planLink)
      row << db::Field{QStringLiteral("生产批次"), h.batch} << db::Field{QStringLiteral("用料计划单号"), l.source.trimmed()}
          << db::Field{QStringLiteral("需求冲减"), drawn[i]};
    rows.add(row);
  }
  db::insertRows(c, kind.type().lineTable, rows);
  markPlans(c, plans, false);

  docs::IndexRow row = docs::indexRow(h.base, kind.type().kind, kind.type().lineTable, fmt::roundMoney(total));
  row.name = h.department.trimmed();
  row.salesman = QStringLiteral("");
  docs::writeIndexRow(c, row);
  WriteLog(c, h.base.operatorName, kind.logObject, QStringLiteral("保存"), h.base.number);
}

docs::SaveOutcome saveMaterial(db::Connection& c, const MaterialKind& kind, const MaterialHeader& h,
                               const QList<docs::DocumentLine>& lines, const std::function<bool(const QString&)>& confirm) {
  return docs::saveHeader(c, kind.type(), h, h.base.number, confirm,
                          [&](const MaterialHeader& numbered) { writeMaterial(c, kind, numbered, lines); });
}

void eraseMaterial(db::Connection& c, const MaterialKind& kind, const QString& number, const QString& operatorName) {
  struct Stored {
    QString warehouse, code, name, process, plan;
    double quantity = 0;
    QVariant drawn;   // null: the line drew no plan line
  };
  const QString table = kind.type().lineTable;
  // The index row is locked first, so two workstations deleting one document take turns and the
  // second finds it gone.
  docs::lockIndexRowToErase(c, number.trimmed(), kind.type().kind);
  QList<Stored> stored;
  {
    const QString planColumns = kind.planLink ? QStringLiteral("用料计划单号, 需求冲减") : QStringLiteral("'', null");
    QSqlQuery q = c.select(QStringLiteral("select %1, 货品编码, 品名规格, 加工工序, 数量, %2 from %3 where rtrim(单号) = ? order by ID")
                               .arg(kind.warehouseColumn, planColumns, table),
                           {number.trimmed()});
    while (q.next())
      stored << Stored{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                       q.value(3).toString().trimmed(), q.value(5).toString().trimmed(), q.value(4).toDouble(),
                       q.isNull(6) ? QVariant() : QVariant(q.value(6).toDouble())};
  }
  if (stored.isEmpty())
    throw docs::Refusal{QStringLiteral("单据") + number + QStringLiteral("没有货品明细，不能删除！"), QStringLiteral("不能删除")};

  // Goods, warehouse rows and processes must still be there; a shortage does not stop the delete.
  QList<stock::Move> moves;
  for (const Stored& s : stored)
    if (!s.code.isEmpty()) moves << stock::Move{s.code, s.quantity, s.warehouse, s.process};
  stock::require(stock::postPresent(c, moves, -kind.stockSign));
  WriteLog(c, operatorName, kind.logObject, QStringLiteral("删除"), number);

  if (kind.planLink) {
    // Each line gives its quantity back to the first line of its material on its plan, and its
    // part back to the open need.
    QList<QVariantList> keys;
    QList<const Stored*> giving;
    for (const Stored& s : stored) {
      if (s.name.isEmpty() || s.plan.isEmpty() || s.drawn.isNull()) continue;
      keys << QVariantList{int(keys.size()), s.plan, s.code};
      giving << &s;
    }
    QMap<qint64, double> raised;
    QMap<QString, double> needs;
    QSet<QString> plans;
    if (!keys.isEmpty()) {
      QSet<QString> named;
      for (const Stored* s : giving) named.insert(s->plan);
      lockPlans(c, named);
      QSqlQuery q = readOver(c, QStringLiteral("select d.k, (select min(ID) from ScylJH where rtrim(单号) = d.n and rtrim(原料编码) = d.c) from %1"),
                             {{QStringLiteral("k"), JsonType::Integer}, {QStringLiteral("n"), JsonType::Text}, {QStringLiteral("c"), JsonType::Text}},
                             keys);
      while (q.next()) {
        if (q.isNull(1)) continue;
        const Stored& s = *giving[q.value(0).toInt()];
        raised[q.value(1).toLongLong()] += s.quantity;
        if (s.drawn.toDouble() != 0) needs[s.code] += fmt::roundQuantity(s.drawn.toDouble());
        plans.insert(s.plan);
      }
    }
    addToPlanLines(c, raised);
    addToNeeds(c, needs);
    markPlans(c, plans, true);
  }
  c.execute(QStringLiteral("delete from %1 where rtrim(单号) = ?").arg(table), {number.trimmed()});
  docs::eraseIndexRow(c, number.trimmed(), kind.type().kind);
}

}  // namespace material
