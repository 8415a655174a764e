#pragma once
// The material quota (yldine): the materials one unit of a product consumes. Every change goes to
// one row by its ID in a transaction of its own; a row another workstation removed meanwhile is
// reported, nothing else is touched.
#include <QList>
#include <QString>
#include <QVariantList>

#include "core/GoodsFind.h"

namespace db {
class Connection;
}
struct PickedGoods;
struct ListQuery;

namespace production {

struct QuotaRow {
  qint64 id = 0;
  QString material, name, unit;   // 原料编码, 原料名称, 单位
  double quantity = 0;            // 定额数量 per unit of product
  QString note;                   // 说明
};

// The quota rows of a product in ID order. Throws db::DbError.
QList<QuotaRow> quotaOf(db::Connection& c, const QString& product);
// Adds a row for the picked goods to the product (trimmed). Throws db::DbError.
void addQuota(db::Connection& c, const QString& product, const PickedGoods& goods);

// The outcome of a change to one row: empty, or the message to show.
QString setQuotaQuantity(db::Connection& c, qint64 id, double quantity);
QString setQuotaNote(db::Connection& c, qint64 id, const QString& note);
QString deleteQuota(db::Connection& c, qint64 id);

// The products listed at first: the finished goods by code.
ListQuery finishedProducts();
// The goods a search lists: the find's category, code, name and attribute, each bound and matched
// without trailing blanks; the warehouse filters nothing.
ListQuery productSearch(const GoodsFindCriteria& criteria);

QString rowGone();            // "该记录已被删除！"
constexpr double kMaxQuota = 999999999;
constexpr int kMaxNote = 100;

}  // namespace production
