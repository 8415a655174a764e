#include "masterdata/Warehouses.h"

#include <QSqlQuery>
#include <optional>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace warehouses {

namespace {

using stockmaster::Outcome;

const QString TitleAdd = QStringLiteral("添加仓库");

QString stockCondition() {
  QString s = QStringLiteral("库存数量 <> 0 or 借出 <> 0");
  for (int i = 1; i <= 40; ++i) s += QStringLiteral(" or A%1 <> 0").arg(i);
  return s;
}

// A warehouse's row as its dialog describes it: a blank type is a plain warehouse.
db::Row described(const QString& name, const QString& location, bool scrap) {
  return {{QStringLiteral("仓库名"), name},
          {QStringLiteral("位置"), location.trimmed()},
          {QStringLiteral("仓库类型"), scrap ? QStringLiteral("废品仓") : QStringLiteral(" ")}};
}

// The name as the user means it, or the refusal of it.
std::optional<Outcome> nameFault(const QString& name) {
  if (name.isEmpty()) return Outcome::refused(QStringLiteral("仓库名不能为空！"), TitleAdd);
  if (name.size() > MaxNameLength)
    return Outcome::refused(QStringLiteral("仓库名不能超过%1个字符！").arg(MaxNameLength), TitleAdd);
  return std::nullopt;
}

// Whether another warehouse (not `except`) bears the name, trailing blanks ignored.
bool nameTaken(db::Connection& c, const QString& name, const QString& except = QString()) {
  QString sql = QStringLiteral("select count(*) from shop where ") + db::dialect::rtrimEquals(QStringLiteral("仓库名"));
  QVariantList binds{name};
  if (!except.isNull()) {
    sql += QStringLiteral(" and 仓库名 <> ?");
    binds << except;
  }
  return c.scalar(sql, binds).toInt() > 0;
}

// Holds the warehouse's stock rows until the transaction ends, so no posting slips in between the
// test for stock and the change, and no goods added meanwhile takes a row under the old name.
void lockRows(db::Connection& c, const QString& name) {
  db::dialect::lockUntilCommit(c, db::dialect::Lock::StockRows);
  if (c.isPostgres()) c.select(QStringLiteral("select 货品编码 from FCkuchun where 分仓库名 = ? for update"), {name});
}

}  // namespace

bool holdsPlainStock(db::Connection& c, const QString& name) {
  return c.scalar(QStringLiteral("select count(*) from FCkuchun where 分仓库名 = ? and 库存数量 <> 0"), {name}).toInt() > 0;
}

bool holdsStock(db::Connection& c, const QString& name) {
  return c.scalar(QStringLiteral("select count(*) from FCkuchun where 分仓库名 = ? and (%1)").arg(stockCondition()), {name})
             .toInt() > 0;
}

Outcome add(db::Connection& c, const QString& enteredName, const QString& location, bool scrap) {
  const QString name = enteredName.trimmed();
  if (auto fault = nameFault(name)) return *fault;
  try {
    db::Transaction tx(c);
    // Goods added at the same moment would miss their row in this warehouse.
    db::dialect::lockUntilCommit(c, db::dialect::Lock::StockRows);
    if (nameTaken(c, name)) return Outcome::refused(QStringLiteral("仓库名重复！"), TitleAdd);
    db::insertRow(c, QStringLiteral("shop"), described(name, location, scrap) + db::Row{{QStringLiteral("期初库存"), QStringLiteral("0")}});
    c.execute(QStringLiteral("insert into FCkuchun (分仓库名, 货品编码, 品名规格, 货品类别, 单价, 单位, 货品属性, 合计数量, 库存数量) "
                             "select cast(? as text), 货品编码, 品名规格, 货品类别, 单价, 单位, 货品属性, 0, 0 from kuchun"),
              {name});
    tx.commit();
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return Outcome::failure(QStringLiteral("保存失败：") + e.text, TitleAdd);
  }
}

Outcome change(db::Connection& c, const QString& oldName, const QString& enteredName, const QString& location,
               bool scrap) {
  const QString name = enteredName.trimmed();
  if (auto fault = nameFault(name)) return *fault;
  try {
    db::Transaction tx(c);
    lockRows(c, oldName);
    if (holdsPlainStock(c, oldName)) return Outcome::refused(QStringLiteral("分仓库已用，不能更改！"), QStringLiteral("提示"));
    // Keeping the name while changing the location or the scrap mark is no clash with itself.
    if (nameTaken(c, name, oldName)) return Outcome::refused(QStringLiteral("仓库名重复！"), TitleAdd);
    if (db::updateRow(c, QStringLiteral("shop"), {{QStringLiteral("仓库名"), oldName}}, described(name, location, scrap)) != 1)
      return Outcome::refused(QStringLiteral("该仓库已不存在！"), QStringLiteral("提示"));
    c.execute(QStringLiteral("update FCkuchun set 分仓库名 = ? where 分仓库名 = ?"), {name, oldName});
    tx.commit();
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return Outcome::failure(QStringLiteral("保存失败：") + e.text, QStringLiteral("修改仓库"));
  }
}

Outcome remove(db::Connection& c, const QString& name) {
  try {
    db::Transaction tx(c);
    lockRows(c, name);
    if (holdsStock(c, name)) return Outcome::refused(QStringLiteral("分仓库已有库存！"), QStringLiteral("不能删除"));
    c.execute(QStringLiteral("delete from shop where 仓库名 = ?"), {name});
    c.execute(QStringLiteral("delete from FCkuchun where 分仓库名 = ?"), {name});
    tx.commit();
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return Outcome::refused(QStringLiteral("删除失败：") + e.text, QStringLiteral("删除"));
  }
}

}  // namespace warehouses
