#include "masterdata/GoodsService.h"

#include <QSqlQuery>
#include <QStringList>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "core/NumberFormat.h"
#include "core/TreeCode.h"

namespace goods {

namespace {

using db::dialect::rtrimEquals;

const QString Title = QStringLiteral("货品编辑");

Verdict refuse(const QString& message, const QString& focus = {}) { return {message, Title, focus}; }
// The database's reason follows the dialog's own message.
Verdict failed(const db::DbError& e) { return {QStringLiteral("编辑失败！") + e.text, QStringLiteral("编辑货品"), {}}; }

// Codes found for the typed code, trailing blanks ignored.
QStringList codesLike(db::Connection& c, const QString& code) {
  QSqlQuery q = c.select(QStringLiteral("select 货品编码 from kuchun where ") + rtrimEquals(QStringLiteral("货品编码")), {code});
  QStringList found;
  while (q.next()) found << q.value(0).toString();
  return found;
}

double limit(const QString& text) { return text.trimmed().isEmpty() ? 0 : fmt::toNumber(text); }

// What each warehouse's row of the goods repeats from the goods' own row.
db::Row shared(const GoodsFields& f) {
  return {{QStringLiteral("品名规格"), f.name},
          {QStringLiteral("货品类别"), f.category.trimmed()},
          {QStringLiteral("单价"), fmt::roundMoney(fmt::toNumber(f.price))},
          {QStringLiteral("单位"), f.unit},
          {QStringLiteral("货品属性"), f.attribute}};
}

db::Row limits(const GoodsFields& f) {
  return {{QStringLiteral("库存上限"), limit(f.upper)}, {QStringLiteral("库存下限"), limit(f.lower)}};
}

}  // namespace

const QStringList& attributes() {
  static const QStringList a{QStringLiteral("生产产品"), QStringLiteral("原材料"), QStringLiteral("半成品"),
                             QStringLiteral("辅助材料")};
  return a;
}

QString categorySubtreeCondition(db::Connection& c, const QString& category, QVariantList& binds) {
  const QVariant tree =
      c.scalar(QStringLiteral("select tree from leibie where ") + rtrimEquals(QStringLiteral("货品类别")), {category.trimmed()});
  const QString root = tree.toString();
  if (root.trimmed().isEmpty()) return {};
  // Categories are matched by name; goods may carry the name with trailing blanks.
  binds << treecode::subtreeBind(root);
  return QStringLiteral("rtrim(货品类别) in (select rtrim(货品类别) from leibie where ") +
         treecode::subtreeCondition(QStringLiteral("tree"), root) + QLatin1Char(')');
}

QStringList processesOf(db::Connection& c, const QString& code) {
  QSqlQuery q = c.select(QStringLiteral("select 工序名称 from Gjjgx where ") + rtrimEquals(QStringLiteral("所属工种")) +
                             QStringLiteral(" order by ID"),
                         {code.trimmed()});
  QStringList names;
  while (q.next())
    if (!q.value(0).toString().trimmed().isEmpty()) names << q.value(0).toString();
  return names;
}

Verdict checkGoods(db::Connection& c, const GoodsFields& f, EditMode mode, const QString& editedCode) {
  if (f.code.trimmed().isEmpty() || f.name.trimmed().isEmpty() || f.price.trimmed().isEmpty() ||
      f.unit.trimmed().isEmpty() || f.category.trimmed().isEmpty())
    return refuse(QStringLiteral("请添写完整！"));
  if (!fmt::isNumeric(f.price)) return refuse(QStringLiteral("价格请输入数字！"));
  try {
    const QStringList found = codesLike(c, f.code);
    if (mode == EditMode::Edit) {
      for (const QString& code : found)
        if (code.trimmed() != editedCode.trimmed()) return refuse(QStringLiteral("货品编码重复！"));
    } else if (!found.isEmpty()) {
      return refuse(QStringLiteral("货品编码重复！"));
    }
  } catch (const db::DbError& e) {
    return failed(e);
  }
  for (const QString& l : {f.lower, f.upper})
    if (!l.trimmed().isEmpty() && !fmt::isNumeric(l)) return refuse(QStringLiteral("请输入数字!"), QStringLiteral("Text5"));
  return {};
}

Verdict addGoods(db::Connection& c, const GoodsFields& f) {
  const QString category = f.category.trimmed();
  const double price = fmt::roundMoney(fmt::toNumber(f.price));
  try {
    db::Transaction tx(c);
    // A warehouse added at the same moment would miss this goods' row, and this goods its row.
    db::dialect::lockUntilCommit(c, db::dialect::Lock::StockRows);
    // Checked again inside the transaction: another workstation may have added the code meanwhile.
    if (!codesLike(c, f.code).isEmpty()) return refuse(QStringLiteral("货品编码重复！"));
    // The warehouses as they are now, so a warehouse added since the dialog opened gets its row too.
    if (c.scalar(QStringLiteral("select count(*) from shop")).toInt() == 0) return {QStringLiteral("没有仓库！"), QStringLiteral("货品信息"), {}};
    db::insertRow(c, QStringLiteral("kuchun"),
                  db::Row{{QStringLiteral("货品编码"), f.code}} + shared(f) + limits(f) +
                      db::Row{{QStringLiteral("库存数量"), 0}, {QStringLiteral("合计数量"), 0}, {QStringLiteral("选择"), QStringLiteral("")}});
    c.execute(QStringLiteral("insert into FCkuchun (分仓库名, 货品编码, 品名规格, 货品类别, 库存数量, 单价, 单位, 货品属性) "
                             "select trim(仓库名), ?, ?, ?, 0, ?, ?, ? from shop"),
              {f.code, f.name, category, price, f.unit, f.attribute});
    tx.commit();
  } catch (const db::DbError& e) {
    // A unique index refuses a code that another workstation added meanwhile: say so.
    try {
      if (!codesLike(c, f.code).isEmpty()) return refuse(QStringLiteral("货品编码重复！"));
    } catch (const db::DbError&) {
      return failed(e);   // the first failure is the one to tell
    }
    return failed(e);
  }
  return {};
}

Verdict editGoods(db::Connection& c, const GoodsFields& f) {
  const QString code = f.code.trimmed();
  const db::Keys byCode{{QStringLiteral("货品编码"), code, db::Match::IgnoringTrailingBlanks}};
  try {
    db::Transaction tx(c);
    if (c.scalar(QStringLiteral("select count(*) from kuchun where ") + rtrimEquals(QStringLiteral("货品编码")), {code}).toInt() != 1)
      return refuse(QStringLiteral("库中没有或有冲突！"));
    db::updateRow(c, QStringLiteral("kuchun"), byCode, shared(f) + limits(f));
    db::updateRow(c, QStringLiteral("FCkuchun"), byCode, shared(f));
    tx.commit();
  } catch (const db::DbError& e) {
    return failed(e);
  }
  return {};
}

bool hasStock(db::Connection& c, const QString& code) {
  const QVariant v = c.scalar(QStringLiteral("select 库存数量 from kuchun where 货品编码 = ?"), {code});
  return v.isValid() && !v.isNull() && v.toDouble() != 0;
}

DeleteResult deleteGoods(db::Connection& c, const QString& code) {
  db::Transaction tx(c);
  db::dialect::lockUntilCommit(c, db::dialect::Lock::StockRows);   // no warehouse added meanwhile gives it a row
  // Read afresh and locked: another workstation may have posted stock since the list was read.
  QSqlQuery q = c.select(QStringLiteral("select 库存数量 from kuchun where 货品编码 = ?") + db::dialect::forUpdate(c), {code});
  if (!q.next()) return DeleteResult::Missing;
  if (q.value(0).toDouble() != 0) return DeleteResult::HasStock;
  q.finish();
  c.execute(QStringLiteral("delete from kuchun where 货品编码 = ?"), {code});
  c.execute(QStringLiteral("delete from FCkuchun where 货品编码 = ?"), {code});
  tx.commit();
  return DeleteResult::Deleted;
}

}  // namespace goods
