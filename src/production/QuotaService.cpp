/*
 * Reads and edits the material quota of a product in yldine, and describes the goods lists from
 * which a product is picked. quotaOf returns rows with their IDs, and the later changes address a
 * row by that ID. Those changes run through changeRow and answer with a text, empty on success,
 * whereas quotaOf and addQuota catch nothing and leave errors to the caller. The two list
 * functions run no query themselves; they return its parts and binds.
 */
#include "production/QuotaService.h"

#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "core/Protocols.h"
#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "widgets/form/QueryModel.h"

namespace production {

namespace {
// Runs one change in a transaction; empty, the refusal when no row was touched, or the failure.
template <class Change>
QString changeRow(db::Connection& c, const QString& failure, Change change) {
  try {
    db::Transaction tx(c);
    // No row touched is taken to mean that the record has been deleted in the meantime. Returning
    // here skips the commit.
    if (change() == 0) return rowGone();
    tx.commit();
    return {};
  } catch (const db::DbError& e) {
    return failure + e.text;
  }
}
}  // namespace

QString rowGone() { return QStringLiteral("该记录已被删除！"); }

QList<QuotaRow> quotaOf(db::Connection& c, const QString& product) {
  QSqlQuery q = c.select(QStringLiteral("select ID, 原料编码, 原料名称, 单位, 定额数量, 说明 from yldine where ") +
                             db::dialect::rtrimEquals(QStringLiteral("所组编码")) + QStringLiteral(" order by ID"),
                         {product});
  // Codes, names and units lose their surrounding blanks, while the note is returned as stored.
  QList<QuotaRow> rows;
  while (q.next())
    rows << QuotaRow{q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString().trimmed(), q.value(4).toDouble(), q.value(5).toString()};
  return rows;
}

// Inserts without looking for a row with the same material. Exploding a plan sums such rows under
// one material code.
void addQuota(db::Connection& c, const QString& product, const PickedGoods& g) {
  db::Transaction tx(c);
  db::insertRow(c, QStringLiteral("yldine"),
                {{QStringLiteral("所组编码"), product.trimmed()},
                 {QStringLiteral("原料编码"), g.code},
                 {QStringLiteral("原料名称"), g.name},
                 {QStringLiteral("单位"), g.unit},
                 {QStringLiteral("定额数量"), fmt::roundQuantity(g.quantity)},
                 {QStringLiteral("参考单价"), fmt::roundMoney(g.price)},
                 {QStringLiteral("说明"), QStringLiteral("")}});
  tx.commit();
}

// Rounds the way addQuota does, so an edited quantity has the same precision as a new one.
QString setQuotaQuantity(db::Connection& c, qint64 id, double quantity) {
  return changeRow(c, QStringLiteral("保存失败："), [&] {
    return c.execute(QStringLiteral("update yldine set 定额数量 = ? where ID = ?"), {fmt::roundQuantity(quantity), id});
  });
}

QString setQuotaNote(db::Connection& c, qint64 id, const QString& note) {
  return changeRow(c, QStringLiteral("保存失败："), [&] {
    // A note longer than kMaxNote characters is cut to that length, and the change still counts as
    // a success.
    return c.execute(QStringLiteral("update yldine set 说明 = ? where ID = ?"), {note.left(kMaxNote), id});
  });
}

QString deleteQuota(db::Connection& c, qint64 id) {
  return changeRow(c, QStringLiteral("删除失败："),
                   [&] { return c.execute(QStringLiteral("delete from yldine where ID = ?"), {id}); });
}

ListQuery finishedProducts() {
  return {QStringLiteral("货品编码, 品名规格"), QStringLiteral("kuchun"), QStringLiteral("货品属性 = ?"),
          {QStringLiteral("生产产品")}, {QStringLiteral("货品编码")}};
}

ListQuery productSearch(const GoodsFindCriteria& f) {
  ListQuery q{QStringLiteral("货品编码, 品名规格"), QStringLiteral("kuchun"), {}, {}, {QStringLiteral("货品编码")}};
  QStringList where;
  // This entry stands for all categories and adds no condition; other text, even blank, does add
  // one.
  if (f.category != QStringLiteral("<全部货品类别>")) {
    where << db::dialect::rtrimEquals(QStringLiteral("货品类别"));
    q.binds << f.category;
  }
  const QPair<QString, QString> texts[] = {
      {QStringLiteral("货品编码"), f.code}, {QStringLiteral("品名规格"), f.name}, {QStringLiteral("货品属性"), f.attribute}};
  // Conditions and binds must grow in step, because placeholders are filled by position. A code
  // and an attribute with a blank name give two conditions and two binds, code first.
  for (const auto& [column, value] : texts)
    if (!value.trimmed().isEmpty()) {
      where << db::dialect::rtrimEquals(column);
      q.binds << value;
    }
  // Without criteria the condition stays empty and does not narrow the list.
  q.where = where.join(QStringLiteral(" and "));
  return q;
}

}  // namespace production
