#include "warehouse/MaterialService.h"

#include <QSet>
#include <QSqlQuery>

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OpenNeed.h"
#include "core/OperationLog.h"
#include "core/Stock.h"
#include "core/StockPass.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "widgets/LineBuffer.h"

namespace material {

namespace {
const QString kSaveTitle = QStringLiteral("保存");

docs::Refusal refusal(const QString& text, const QString& title = kSaveTitle) { return docs::Refusal{text, title}; }

// The first notice of a stock routine's refusal.
docs::Refusal refusal(const stock::Verdict& v) {
  const stock::Notice n = v.notices.value(0);
  return docs::Refusal{n.text, n.title, true};
}

// The requisition's own check of one line against the stock its warehouse holds (plain stock or
// the line's process column), the warehouse row locked until the save ends.
void checkHeld(db::Connection& c, const QString& warehouse, const docs::DocumentLine& l) {
  const QString code = l.code.trimmed();
  const QString process = l.process.trimmed();
  QString column = QStringLiteral("库存数量");
  if (!process.isEmpty()) {
    // The first process of that name chooses the column, as the posting does.
    QSqlQuery g = c.select(QStringLiteral("select eef from gxset where ") + db::dialect::rtrimEquals(QStringLiteral("工序名称")),
                           {process});
    if (!g.next()) throw refusal(QStringLiteral("没找到此工序！"));
    column = stock::processColumn(g.value(0).toInt());
    if (column.isEmpty()) throw refusal(QStringLiteral("没找到此工序！"));
  }
  QSqlQuery q = c.select(QStringLiteral("select coalesce(%1, 0) from FCkuchun where rtrim(货品编码) = ? and rtrim(分仓库名) = ?%2")
                             .arg(column, db::dialect::forUpdate(c)),
                         {code, warehouse});
  const QString named = process.isEmpty() ? warehouse + QStringLiteral("[") + code + QStringLiteral("]")
                                          : QStringLiteral("[") + code + QStringLiteral("]->[") + process + QStringLiteral("]");
  if (!q.next()) throw refusal(named + QStringLiteral("没找到!"));
  const double held = q.value(0).toDouble();
  if (held < fmt::roundQuantity(l.quantity)) {
    if (process.isEmpty()) throw refusal(named + QStringLiteral("库存数量只有") + docs::plainNumber(held));
    throw refusal(warehouse + named + QStringLiteral("库存数量只有 ") + docs::plainNumber(held));
  }
}

// Every line is checked against the stock held before anything is posted.
void checkPass(db::Connection& c, const MaterialKind& kind, const QString& warehouse, const QList<docs::DocumentLine>& lines) {
  QList<stock::Move> moves;
  for (const docs::DocumentLine& l : lines) moves << stock::Move{l.code.trimmed(), l.quantity, warehouse, {}};
  stock::checkInLockOrder(moves, [&](int i) {
    const docs::DocumentLine& l = lines[i];
    if (kind.shortageStops) {
      checkHeld(c, warehouse, l);
      const stock::Verdict v = stock::checkLineGoods(c, l.unit.trimmed(), l.code.trimmed(), warehouse);
      if (v.status == stock::Error) {
        // The routine's own reason, then the verdict on the save.
        docs::Refusal r = refusal(v);
        r.message += QStringLiteral("\n您的保存没有被执行！");
        r.title = kSaveTitle;
        throw r;
      }
    } else {
      const stock::Verdict v = stock::checkStock(c, l.code.trimmed(), l.quantity, l.process.trimmed(), warehouse);
      if (v.status == stock::Error) throw refusal(v);   // a shortage does not matter here
    }
  });
}

struct PlanLine {
  qint64 id = 0;
  double open = 0;
};

// The first plan line of the material among the plan's lines that were open when the save began.
std::optional<PlanLine> openPlanLine(db::Connection& c, const QString& plan, const QString& code, const QSet<qint64>& open) {
  QSqlQuery q = c.select(QStringLiteral("select ID, 未领用数量 from ScylJH where rtrim(单号) = ? and rtrim(原料编码) = ? order by ID%1")
                             .arg(db::dialect::forUpdate(c)),
                         {plan, code});
  while (q.next())
    if (open.contains(q.value(0).toLongLong())) return PlanLine{q.value(0).toLongLong(), q.value(1).toDouble()};
  return std::nullopt;
}

QSet<qint64> openPlanLines(db::Connection& c, const QString& plan) {
  QSet<qint64> ids;
  QSqlQuery q = c.select(QStringLiteral("select ID from ScylJH where rtrim(单号) = ? and 未领用数量 > 0"), {plan});
  while (q.next()) ids.insert(q.value(0).toLongLong());
  return ids;
}

// The material plan's index row says whether any of its lines is still open.
void markPlan(db::Connection& c, const QString& plan, bool done) {
  c.execute(QStringLiteral("update SearchDG set 执行完毕 = ? where rtrim(单号) = ? and 业务类型 = ?"),
            {done ? QStringLiteral("是") : QStringLiteral("否"), plan, QStringLiteral("用料计划")});
}

QString insertSql(const MaterialKind& kind) {
  QString sql = QStringLiteral("insert into %1 (%2, %3, 货品编码, 品名规格, 加工工序, 货品类别, 货品属性, 单位, 成本价格, 件数, 数量, "
                               "金额, 日期, 单号, 备注, danwei, %4")
                    .arg(kind.type().lineTable, kind.warehouseColumn, kind.personColumn, kind.departmentColumn);
  if (kind.planLink) return sql + QStringLiteral(", 生产批次, 用料计划单号, 需求冲减) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  return sql + QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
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

  // Each plan's lines that were open when the save began; a later line of the same material finds
  // the plan line already drawn down by an earlier one.
  QHash<QString, QSet<qint64>> openLines;
  QSet<QString> plans;
  if (kind.planLink && !h.plan.trimmed().isEmpty()) plans.insert(h.plan.trimmed());

  const QString date = Clock::dateText(h.base.date);
  const QString sql = insertSql(kind);
  double total = 0;
  for (const docs::DocumentLine& l : counted) {
    const QString code = l.code.trimmed();
    const double quantity = fmt::roundQuantity(l.quantity);
    const double amount = fmt::roundMoney(quantity * fmt::roundMoney(l.price));
    total += amount;
    QVariantList binds{h.base.warehouse,        h.base.salesman,         code,
                       l.name.trimmed(),        l.process.trimmed(),     l.category.trimmed(),
                       l.attribute.trimmed(),   l.unit.trimmed(),        fmt::roundMoney(l.price),
                       docs::storedCount(l.count), quantity,             amount,
                       date,                    h.base.number,           l.remark.trimmed(),
                       h.base.unit.trimmed(),   h.department};
    if (kind.planLink) {
      // A line drawn from a plan lowers its plan line by the quantity, and the material's open
      // need by no more than the plan line still had open; that part is kept for the delete.
      // 需求冲减 stays null on a line that drew no plan line, so the delete gives nothing back.
      const QString plan = l.source.trimmed();
      QVariant drawn;
      if (!plan.isEmpty()) {
        if (!openLines.contains(plan)) openLines.insert(plan, openPlanLines(c, plan));
        if (const auto p = openPlanLine(c, plan, code, openLines.value(plan))) {
          const double share = std::max(0.0, std::min(quantity, p->open));
          drawn = need::addToOpenNeed(c, code, -share) ? share : 0.0;
          c.execute(QStringLiteral("update ScylJH set 未领用数量 = 未领用数量 - ? where ID = ?"), {quantity, p->id});
          plans.insert(plan);
        }
      }
      binds << h.batch << plan << drawn;
    }
    c.execute(sql, binds);
  }
  for (const QString& plan : plans)
    if (!c.scalar(QStringLiteral("select count(*) from ScylJH where rtrim(单号) = ? and 未领用数量 > 0"), {plan}).toInt())
      markPlan(c, plan, true);

  docs::IndexRow row = docs::indexRow(h.base, kind.type().kind, kind.type().lineTable, fmt::roundMoney(total));
  row.name = h.department.trimmed();
  row.salesman = QStringLiteral("");
  docs::writeIndexRow(c, row);
  WriteLog(c, h.base.operatorName, kind.logObject, QStringLiteral("保存"), h.base.number);
}

docs::SaveOutcome saveMaterial(db::Connection& c, const MaterialKind& kind, const MaterialHeader& h,
                               const QList<docs::DocumentLine>& lines, const std::function<bool(const QString&)>& confirm) {
  return docs::saveDocument(c, kind.type(), h.base, confirm, [&](const docs::DocumentHeader& numbered) {
    MaterialHeader n = h;
    n.base = numbered;
    writeMaterial(c, kind, n, lines);
  });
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
  stock::checkInLockOrder(moves, [&](int i) {
    const stock::Move& m = moves[i];
    const stock::Verdict v = stock::checkStock(c, m.code, m.quantity, m.process, m.warehouse);
    if (v.status == stock::Error) throw refusal(v);
  });
  WriteLog(c, operatorName, kind.logObject, QStringLiteral("删除"), number);
  stock::postLines(c, moves, -kind.stockSign);

  if (kind.planLink) {
    // Last line first, so each plan line is given back in the reverse order of its draw-down.
    QSet<QString> plans;
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
      if (it->name.isEmpty() || it->plan.isEmpty() || it->drawn.isNull()) continue;
      const QVariant id = c.scalar(QStringLiteral("select ID from ScylJH where rtrim(单号) = ? and rtrim(原料编码) = ? order by ID limit 1"),
                                   {it->plan, it->code});
      if (!id.isValid()) continue;
      c.execute(QStringLiteral("update ScylJH set 未领用数量 = 未领用数量 + ? where ID = ?"), {it->quantity, id});
      if (it->drawn.toDouble() != 0) need::addToOpenNeed(c, it->code, it->drawn.toDouble());
      plans.insert(it->plan);
    }
    for (const QString& plan : plans) markPlan(c, plan, false);
  }
  c.execute(QStringLiteral("delete from %1 where rtrim(单号) = ?").arg(table), {number.trimmed()});
  docs::eraseIndexRow(c, number.trimmed(), kind.type().kind);
}

}  // namespace material
