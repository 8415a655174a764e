#include "widgets/LineBuffer.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "core/NumberFormat.h"

namespace docs {

// Table and column names below come from the form's own fixed layout, never from input.

void LineBuffer::clear() { work_.execute(QStringLiteral("delete from %1").arg(layout_.table)); }

// Each change of several lines is one transaction: it is all there or not at all, and the working
// database commits once instead of once a line.
void LineBuffer::prefill() { replace({}, kBlankLines); }

void LineBuffer::topUp(int count) {
  db::Transaction tx(work_);
  for (int i = 0; i < count; ++i) addBlank();
  tx.commit();
}

void LineBuffer::replace(const QList<QHash<QString, QString>>& lines, int blanks) {
  db::Transaction tx(work_);
  clear();
  for (const auto& values : lines) addLine(values);
  for (int i = 0; i < blanks; ++i) addBlank();
  tx.commit();
}

qint64 LineBuffer::addBlank() { return addLine({}); }

qint64 LineBuffer::addLine(const QHash<QString, QString>& values) {
  const qint64 id = ++nextLineId_;
  QStringList marks{QStringLiteral("?")};
  QVariantList binds{id};
  for (const QString& c : layout_.columns) {
    marks << QStringLiteral("?");
    binds << (values.contains(c) ? values.value(c) : layout_.blanks.value(c, QString()));
  }
  work_.execute(QStringLiteral("insert into %1 (ID, %2) values (%3)")
                    .arg(layout_.table, layout_.columns.join(QStringLiteral(", ")), marks.join(',')),
                binds);
  return id;
}

QList<Line> LineBuffer::lines() const {
  QList<Line> out;
  QSqlQuery q = work_.select(QStringLiteral("select * from %1 order by ID").arg(layout_.table));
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

QString total(const QStringList& amounts) {
  double sum = 0;
  for (const QString& a : amounts) sum += fmt::roundMoney(fmt::toNumber(a));
  return fmt::moneyShown(fmt::roundMoney(sum));
}

}  // namespace line

}  // namespace docs
