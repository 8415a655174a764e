#include "widgets/document/LineBuffer.h"

#include <QSqlQuery>
#include <cmath>
#include <QSqlRecord>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "core/NumberFormat.h"

namespace docs {

// Table and column names below come from the form's own fixed layout, never from input.

QHash<LineRole, QString> goodsLineRoles() {
  return {{LineRole::Code, QStringLiteral("货品编码")},   {LineRole::Name, QStringLiteral("品名规格")},
          {LineRole::Category, QStringLiteral("货品类别")}, {LineRole::Attribute, QStringLiteral("货品属性")},
          {LineRole::Unit, QStringLiteral("单位")},       {LineRole::Count, QStringLiteral("件数")},
          {LineRole::Quantity, QStringLiteral("数量")},   {LineRole::Price, QStringLiteral("单价")},
          {LineRole::Amount, QStringLiteral("金额")},     {LineRole::Remark, QStringLiteral("备注")}};
}

QString plainNumber(double value) {
  QString t = QString::number(value, 'f', 10);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

DocumentLine toDocumentLine(const Line& l, const BufferLayout& b) {
  auto text = [&](LineRole r) { return b.roles.contains(r) ? l.get(b.column(r)) : QString(); };
  DocumentLine d;
  d.id = l.id;
  d.code = text(LineRole::Code);
  d.name = text(LineRole::Name);
  d.category = text(LineRole::Category);
  d.attribute = text(LineRole::Attribute);
  d.unit = text(LineRole::Unit);
  d.count = fmt::parse(text(LineRole::Count));
  const std::optional<double> quantity = fmt::parse(text(LineRole::Quantity));
  d.quantity = quantity.value_or(0);
  d.quantityIsNumber = quantity.has_value();
  d.price = fmt::toNumber(text(LineRole::Price));
  d.amount = fmt::toNumber(text(LineRole::Amount));
  d.process = text(LineRole::Process);
  d.warehouse = text(LineRole::Warehouse);
  d.source = text(LineRole::Source);
  d.sourceLine = text(LineRole::SourceLine).toLongLong();
  d.remark = text(LineRole::Remark);
  return d;
}

QHash<QString, QString> bufferTexts(const DocumentLine& d, const BufferLayout& b) {
  const QList<QPair<LineRole, QString>> texts{
      {LineRole::Code, d.code},
      {LineRole::Name, d.name},
      {LineRole::Category, d.category},
      {LineRole::Attribute, d.attribute},
      {LineRole::Unit, d.unit},
      {LineRole::Count, d.count ? fmt::quantity(*d.count) : QStringLiteral("")},
      {LineRole::Quantity, fmt::quantity(d.quantity)},
      {LineRole::Price, fmt::money(d.price)},
      {LineRole::Amount, fmt::moneyShown(d.amount)},
      {LineRole::Process, d.process},
      {LineRole::Warehouse, d.warehouse},
      {LineRole::Source, d.source},
      {LineRole::SourceLine, d.sourceLine ? QString::number(d.sourceLine) : QStringLiteral("")},
      {LineRole::Remark, d.remark}};
  QHash<QString, QString> out;
  for (const auto& [role, text] : texts)
    if (b.roles.contains(role)) out.insert(b.column(role), text.isNull() ? QStringLiteral("") : text);
  return out;
}

LineBuffer::LineBuffer(db::Connection& work, BufferLayout layout) : work_(work), layout_(std::move(layout)) {
  if (!layout_.columns.isEmpty()) return;
  const QSqlRecord rec = work_.database().record(layout_.table);
  for (int i = 0; i < rec.count(); ++i)
    if (rec.fieldName(i).compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0 &&
        rec.fieldName(i).compare(layout_.orderColumn, Qt::CaseInsensitive) != 0)
      layout_.columns << rec.fieldName(i);
  if (layout_.columns.isEmpty()) throw db::DbError(QStringLiteral("缺少表 ") + layout_.table);
}

const QString& LineBuffer::insertSql() {
  // Written once: a document of many lines inserts them all through the same text.
  if (insertSql_.isEmpty()) {
    const QString ids = layout_.orderColumn.isEmpty() ? QStringLiteral("ID") : QStringLiteral("ID, ") + layout_.orderColumn;
    const QStringList marks(layout_.columns.size() + (layout_.orderColumn.isEmpty() ? 1 : 2), QStringLiteral("?"));
    insertSql_ = QStringLiteral("insert into %1 (%2, %3) values (%4)")
                     .arg(layout_.table, ids, layout_.columns.join(QStringLiteral(", ")), marks.join(','));
  }
  return insertSql_;
}

void LineBuffer::clear() { work_.execute(QStringLiteral("delete from %1").arg(layout_.table)); }

// Each change of several lines is one transaction: it is all there or not at all, and the working
// database commits once instead of once a line.
void LineBuffer::prefill(int blanks) { replace({}, blanks); }

void LineBuffer::topUp(int count) {
  db::Transaction tx(work_);
  for (int i = 0; i < count; ++i) addBlank();
  tx.commit();
}

QList<Line> LineBuffer::replace(const QList<QHash<QString, QString>>& lines, int blanks) {
  db::Transaction tx(work_);
  clear();
  QList<Line> written;
  written.reserve(lines.size() + blanks);
  for (const auto& values : lines) written << insert(values);
  for (int i = 0; i < blanks; ++i) written << insert({});
  tx.commit();
  return written;
}

void LineBuffer::keepOrPrefill(int blanks) {
  if (work_.scalar(QStringLiteral("select count(*) from %1").arg(layout_.table)).toInt() == 0) topUp(blanks);
}

qint64 LineBuffer::addBlank() { return addLine({}); }

qint64 LineBuffer::lastId() {
  // Lines kept from an earlier opening are numbered on from the highest.
  if (nextLineId_ < 0)
    nextLineId_ = work_.scalar(QStringLiteral("select coalesce(max(ID), 0) from %1").arg(layout_.table)).toLongLong();
  return nextLineId_;
}

qint64 LineBuffer::addLine(const QHash<QString, QString>& values) { return insert(values).id; }

Line LineBuffer::insert(const QHash<QString, QString>& values) {
  Line l;
  l.id = lastId() + 1;
  l.values.reserve(layout_.columns.size());
  QVariantList binds{l.id};
  // A new line's place is its first ID.
  if (!layout_.orderColumn.isEmpty()) binds << l.id;
  binds.reserve(layout_.columns.size() + 2);
  for (const QString& c : layout_.columns) {
    const auto v = values.constFind(c);
    QString text = v != values.cend() ? *v : layout_.blanks.value(c, QStringLiteral(""));
    // Text is stored as text, an absent one as empty: the line reads back as written here.
    if (text.isNull()) text = QStringLiteral("");
    binds << text;
    l.values.insert(c, text);
  }
  work_.execute(insertSql(), binds);
  nextLineId_ = l.id;
  return l;
}

QList<Line> LineBuffer::lines() const {
  QList<Line> out;
  QSqlQuery q = work_.select(QStringLiteral("select * from %1 order by %2")
                                 .arg(layout_.table, layout_.orderColumn.isEmpty() ? QStringLiteral("ID") : layout_.orderColumn));
  const QSqlRecord rec = q.record();
  QList<QPair<int, QString>> cols;
  int idCol = -1;
  for (int i = 0; i < rec.count(); ++i) {
    const QString name = rec.fieldName(i);
    if (name.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
      idCol = i;
    else
      for (const QString& c : layout_.columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0) cols << qMakePair(i, c);
  }
  while (q.next()) {
    Line l;
    l.id = q.value(idCol).toLongLong();
    for (const auto& [i, c] : cols) l.values.insert(c, q.value(i).toString());
    out << l;
  }
  return out;
}

QList<DocumentLine> LineBuffer::documentLines() const {
  QList<DocumentLine> out;
  for (const Line& l : lines()) out << toDocumentLine(l, layout_);
  return out;
}

Line LineBuffer::line(qint64 id) const {
  QSqlQuery q = work_.select(QStringLiteral("select * from %1 where ID = ?").arg(layout_.table), {id});
  Line l;
  if (!q.next()) return l;
  l.id = id;
  const QSqlRecord rec = q.record();
  for (const QString& c : layout_.columns) {
    const int i = rec.indexOf(c);
    if (i >= 0) l.values.insert(c, q.value(i).toString());
  }
  return l;
}

qint64 LineBuffer::renumber(qint64 id) {
  const qint64 next = lastId() + 1;
  work_.execute(QStringLiteral("update %1 set ID = ? where ID = ?").arg(layout_.table), {next, id});
  nextLineId_ = next;
  return next;
}

void LineBuffer::set(qint64 id, const QHash<QString, QString>& values) {
  QHash<QString, QString> known;
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    if (layout_.columns.contains(it.key())) known.insert(it.key(), it.value());
  if (!known.isEmpty()) db::updateRow(work_, layout_.table, id, known);
}

int LineBuffer::remove(const QList<qint64>& ids, bool refill) {
  db::Transaction tx(work_);
  int n = 0;
  for (qint64 id : ids) n += work_.execute(QStringLiteral("delete from %1 where ID = ?").arg(layout_.table), {id});
  if (refill)
    for (int i = 0; i < n; ++i) addBlank();
  if (layout_.renumberOnRemove) {
    // In ID order each line takes its rank, never above its own ID, so no two lines meet; new
    // lines still take IDs above every one given before.
    QList<qint64> order;
    QSqlQuery q = work_.select(QStringLiteral("select ID from %1 order by ID").arg(layout_.table));
    while (q.next()) order << q.value(0).toLongLong();
    for (int i = 0; i < order.size(); ++i)
      if (order[i] != i + 1)
        work_.execute(QStringLiteral("update %1 set ID = ? where ID = ?").arg(layout_.table), {i + 1, order[i]});
  }
  tx.commit();
  return n;
}

namespace line {

namespace {
Figures figures(double quantity, double price) {
  const double q = fmt::roundQuantity(quantity);
  const double p = fmt::roundMoney(price);
  return {QString(), fmt::quantity(q), fmt::money(p), fmt::moneyShown(fmt::roundMoney(q * p))};
}
}  // namespace

Figures fromCount(double count, double rate, double price) {
  Figures f = figures(count * rate, price);
  f.count = fmt::quantity(count);
  return f;
}

Figures fromQuantity(double quantity, double price) { return figures(quantity, price); }

Figures fromPrice(double price, double quantity) { return figures(quantity, price); }

bool storable(double value) { return std::isfinite(value) && std::abs(value) < 1e10; }
QString tooLarge() { return QStringLiteral("数字太大！"); }

QString total(const QStringList& amounts) {
  double sum = 0;
  for (const QString& a : amounts) sum += fmt::roundMoney(fmt::toNumber(a));
  return fmt::moneyShown(fmt::roundMoney(sum));
}

}  // namespace line

}  // namespace docs
