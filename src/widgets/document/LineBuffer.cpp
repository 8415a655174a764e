/*
 * Keeps the lines of a document being edited in a table of the working database, with their
 * figures beside them in memory. write turns given values into the texts to store and records each
 * figure's number in held_; insert and set then send those texts to the table. lines and line read
 * the rows back, and attachNumbers joins the held numbers to them, parsing only where the text
 * differs. IDs come from one rising counter, so held_, which is keyed by ID, has to follow
 * whenever a line's ID changes. The functions of the line namespace compute quantities, prices and
 * totals and touch no table.
 */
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
  // With ten decimals there is a point in every finite number's text, so the loop stops there and
  // cannot eat the zeros of 100: "100.0000000000" becomes "100." and then "100". A tiny negative
  // such as -0.00000000001 ends as "-0", which is turned into "0".
  QString t = QString::number(value, 'f', 10);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString figurePattern(LineRole role) {
  switch (role) {
    case LineRole::Price: return QStringLiteral("##0.00");
    case LineRole::Amount: return QStringLiteral("#,##0.00");
    case LineRole::Count:
    case LineRole::Quantity: return QStringLiteral("##0.####");
    default: return {};
  }
}

// A role is a figure exactly when it has a pattern, so a new figure role needs its pattern above
// and its place in kFigures below.
bool isFigure(LineRole role) { return !figurePattern(role).isEmpty(); }

namespace {
constexpr LineRole kFigures[] = {LineRole::Count, LineRole::Quantity, LineRole::Price, LineRole::Amount};

// The decimals a pattern keeps ("#,##0.00": 2).
int decimalsOf(const QString& pattern) {
  const int dot = pattern.indexOf(QLatin1Char('.'));
  // For "##0.####" the point is at index 3 of 8 characters, which gives 8 - 3 - 1 = 4 decimals. A
  // pattern without a point keeps none.
  return dot < 0 ? 0 : int(pattern.size()) - dot - 1;
}
}  // namespace

// A role the layout lacks gives an empty text. Quantity, price and amount fall back to 0 when they
// are not numbers, so quantityIsNumber is what tells a missing quantity from a real 0; the count
// stays optional.
DocumentLine toDocumentLine(const Line& l, const BufferLayout& b) {
  auto text = [&](LineRole r) { return b.roles.contains(r) ? l.get(b.column(r)) : QString(); };
  DocumentLine d;
  d.id = l.id;
  d.code = text(LineRole::Code);
  d.name = text(LineRole::Name);
  d.category = text(LineRole::Category);
  d.attribute = text(LineRole::Attribute);
  d.unit = text(LineRole::Unit);
  d.count = l.number(LineRole::Count);
  const std::optional<double> quantity = l.number(LineRole::Quantity);
  d.quantity = quantity.value_or(0);
  d.quantityIsNumber = quantity.has_value();
  d.price = l.number(LineRole::Price).value_or(0);
  d.amount = l.number(LineRole::Amount).value_or(0);
  d.process = text(LineRole::Process);
  d.warehouse = text(LineRole::Warehouse);
  d.source = text(LineRole::Source);
  d.sourceLine = text(LineRole::SourceLine).toLongLong();
  d.remark = text(LineRole::Remark);
  return d;
}

LineValues lineValues(const DocumentLine& d, const BufferLayout& b) {
  const QList<QPair<LineRole, QString>> texts{
      {LineRole::Code, d.code},
      {LineRole::Name, d.name},
      {LineRole::Category, d.category},
      {LineRole::Attribute, d.attribute},
      {LineRole::Unit, d.unit},
      {LineRole::Process, d.process},
      {LineRole::Warehouse, d.warehouse},
      {LineRole::Source, d.source},
      {LineRole::SourceLine, d.sourceLine ? QString::number(d.sourceLine) : QStringLiteral("")},
      {LineRole::Remark, d.remark}};
  LineValues out;
  for (const auto& [role, text] : texts)
    if (b.roles.contains(role)) out.texts.insert(b.column(role), text.isNull() ? QStringLiteral("") : text);
  if (b.roles.contains(LineRole::Count)) {
    if (d.count)
      out.set(LineRole::Count, *d.count);
    else
      out.texts.insert(b.column(LineRole::Count), QStringLiteral(""));   // an empty count stays empty
  }
  out.set(LineRole::Quantity, d.quantity).set(LineRole::Price, d.price).set(LineRole::Amount, d.amount);
  return out;
}

LineBuffer::LineBuffer(db::Connection& work, BufferLayout layout) : work_(work), layout_(std::move(layout)) {
  // Columns given by the layout are taken as they are. Otherwise they are read from the table,
  // less ID and the order column, which insertSql adds itself and which would appear twice if they
  // stayed in.
  if (!layout_.columns.isEmpty()) return;
  const QSqlRecord rec = work_.database().record(layout_.table);
  for (int i = 0; i < rec.count(); ++i)
    if (rec.fieldName(i).compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0 &&
        rec.fieldName(i).compare(layout_.orderColumn, Qt::CaseInsensitive) != 0)
      layout_.columns << rec.fieldName(i);
  // A table that does not exist yields an empty record, so it is caught here and not at the first
  // insert.
  if (layout_.columns.isEmpty()) throw db::DbError(QStringLiteral("缺少表 ") + layout_.table);
}

const QString& LineBuffer::insertSql() {
  // Written once: a document of many lines inserts them all through the same text.
  if (insertSql_.isEmpty()) {
    const QString ids = layout_.orderColumn.isEmpty() ? QStringLiteral("ID") : QStringLiteral("ID, ") + layout_.orderColumn;
    // One mark for each column and one for the ID, plus one more when there is an order column:
    // two columns without an order column need three marks. insert must bind its values in this
    // same order.
    const QStringList marks(layout_.columns.size() + (layout_.orderColumn.isEmpty() ? 1 : 2), QStringLiteral("?"));
    insertSql_ = QStringLiteral("insert into %1 (%2, %3) values (%4)")
                     .arg(layout_.table, ids, layout_.columns.join(QStringLiteral(", ")), marks.join(','));
  }
  return insertSql_;
}

// The held numbers go with the rows. The ID counter is not set back, so once it has been read,
// lines written after a clear get IDs not used before.
void LineBuffer::clear() {
  work_.execute(QStringLiteral("delete from %1").arg(layout_.table));
  held_.clear();
}

// Each change of several lines is one transaction: it is all there or not at all, and the working
// database commits once instead of once a line.
void LineBuffer::prefill(int blanks) { replace(QList<LineValues>(), blanks); }

void LineBuffer::topUp(int count) {
  db::Transaction tx(work_);
  for (int i = 0; i < count; ++i) addBlank();
  tx.commit();
}

QList<Line> LineBuffer::replace(const QList<QHash<QString, QString>>& lines, int blanks) {
  QList<LineValues> values;
  values.reserve(lines.size());
  for (const auto& texts : lines) values << LineValues(texts);
  return replace(values, blanks);
}

// The filled lines are written before the blanks, so their IDs are the lower ones. The result
// holds the lines in that order, blanks included, with the IDs they were given.
QList<Line> LineBuffer::replace(const QList<LineValues>& lines, int blanks) {
  db::Transaction tx(work_);
  clear();
  QList<Line> written;
  written.reserve(lines.size() + blanks);
  for (const auto& values : lines) written << insert(values);
  for (int i = 0; i < blanks; ++i) written << insert(LineValues());
  tx.commit();
  return written;
}

// A single row is enough to leave the table alone, even a blank one; lines from an earlier opening
// thus survive.
void LineBuffer::keepOrPrefill(int blanks) {
  if (work_.scalar(QStringLiteral("select count(*) from %1").arg(layout_.table)).toInt() == 0) topUp(blanks);
}

qint64 LineBuffer::addBlank() { return addLine(LineValues()); }

// Gives the highest ID handed out so far; callers add 1. A negative counter means the table has
// not been asked yet, and an empty table counts as 0, so its first line gets ID 1.
qint64 LineBuffer::lastId() {
  // Lines kept from an earlier opening are numbered on from the highest.
  if (nextLineId_ < 0)
    nextLineId_ = work_.scalar(QStringLiteral("select coalesce(max(ID), 0) from %1").arg(layout_.table)).toLongLong();
  return nextLineId_;
}

qint64 LineBuffer::addLine(const LineValues& values) { return insert(values).id; }

// Changes held_ and returns the texts to store, but does not touch the table. With whole set,
// every column is returned, those not given taking the layout's blank text; without it only the
// columns named in values are, so that set leaves the others as they are.
QHash<QString, QString> LineBuffer::write(qint64 id, const LineValues& values, bool whole) {
  QHash<QString, QString> out;
  out.reserve(layout_.columns.size());
  for (const QString& c : layout_.columns) {
    const auto t = values.texts.constFind(c);
    // Text is stored as text, an absent one as empty: the line reads back as written here.
    if (t != values.texts.cend())
      out.insert(c, t->isNull() ? QStringLiteral("") : *t);
    else if (whole)
      out.insert(c, layout_.blanks.value(c, QStringLiteral("")));
  }
  QHash<LineRole, Held>& held = held_[id];
  if (whole) held.clear();
  for (const LineRole r : kFigures) {
    const QString c = layout_.column(r);
    if (c.isEmpty() || !layout_.columns.contains(c)) continue;
    const auto f = values.figures.constFind(r);
    // A figure given as a number wins over a text given for the same column, because it is
    // inserted later.
    if (f != values.figures.cend()) {
      // The number is kept as its text stands for it, without reading the text back.
      const QString pattern = f->pattern.isEmpty() ? figurePattern(r) : f->pattern;
      // As typed, the number keeps the ten decimals plainNumber writes; otherwise it keeps those
      // of the pattern. A price of 3.14159 under "##0.00" is stored as "3.14" and held as 3.14, so
      // later sums work with the number that is shown.
      const int decimals = f->asTyped ? 10 : decimalsOf(pattern);
      const QString text = f->asTyped ? plainNumber(f->value) : fmt::format(f->value, pattern);
      const double value = fmt::round(f->value, decimals);
      held.insert(r, Held{text, std::isfinite(value) ? std::optional<double>(value) : std::nullopt});
      out.insert(c, text);
    } else if (const auto t = out.constFind(c); t != out.cend()) {
      // A figure given only as text, or left to its blank, is parsed once. One that is not a
      // number is held as no value, with its text.
      held.insert(r, Held{*t, fmt::parse(*t)});
    }
  }
  return out;
}

void LineBuffer::attachNumbers(Line& l) const {
  const QHash<LineRole, Held> held = held_.value(l.id);
  for (const LineRole r : kFigures) {
    const QString c = layout_.column(r);
    const auto text = l.values.constFind(c);
    if (c.isEmpty() || text == l.values.cend()) continue;
    // A text this buffer did not write (a line kept from an earlier opening) is read once here.
    const auto h = held.constFind(r);
    const std::optional<double> v = h != held.cend() && h->text == *text ? h->value : fmt::parse(*text);
    if (v) l.numbers.insert(r, *v);
  }
}

// The counter moves on only after the insert has gone through, so a failed insert does not use up
// the ID.
Line LineBuffer::insert(const LineValues& values) {
  Line l;
  l.id = lastId() + 1;
  l.values = write(l.id, values, true);
  QVariantList binds{l.id};
  // A new line's place is its first ID.
  if (!layout_.orderColumn.isEmpty()) binds << l.id;
  binds.reserve(layout_.columns.size() + 2);
  for (const QString& c : layout_.columns) binds << l.values.value(c);
  work_.execute(insertSql(), binds);
  nextLineId_ = l.id;
  attachNumbers(l);
  return l;
}

// Rows come in the order column's order, or by ID where there is none. Columns are matched without
// regard to case but stored under the layout's spelling, since later lookups use that spelling.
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
    attachNumbers(l);
    out << l;
  }
  return out;
}

QList<DocumentLine> LineBuffer::documentLines() const {
  QList<DocumentLine> out;
  for (const Line& l : lines()) out << toDocumentLine(l, layout_);
  return out;
}

// An ID that is not in the table gives a default Line without values.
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
  attachNumbers(l);
  return l;
}

qint64 LineBuffer::renumber(qint64 id) {
  const qint64 next = lastId() + 1;
  work_.execute(QStringLiteral("update %1 set ID = ? where ID = ?").arg(layout_.table), {next, id});
  nextLineId_ = next;
  held_.insert(next, held_.take(id));
  return next;
}

void LineBuffer::set(qint64 id, const LineValues& values) {
  const QHash<QString, QString> known = write(id, values, false);
  // When none of the given columns belongs to the layout there is nothing to update, and no
  // statement is run.
  if (!known.isEmpty()) db::updateRow(work_, layout_.table, id, known);
}

// Answers from memory alone. No value comes back for a line or figure this buffer has not written,
// and none for a text that is not a number.
std::optional<double> LineBuffer::heldNumber(qint64 id, LineRole role) const {
  const auto line = held_.constFind(id);
  if (line == held_.cend()) return std::nullopt;
  const auto h = line->constFind(role);
  return h == line->cend() ? std::nullopt : h->value;
}

int LineBuffer::remove(const QList<qint64>& ids, bool refill) {
  db::Transaction tx(work_);
  int n = 0;
  // Counts the rows really deleted and not the IDs passed in, so an ID given twice or not present
  // does not bring an extra blank line. The blanks are added before the renumbering and so receive
  // ranks too.
  for (qint64 id : ids) n += work_.execute(QStringLiteral("delete from %1 where ID = ?").arg(layout_.table), {id});
  for (qint64 id : ids) held_.remove(id);
  if (refill)
    for (int i = 0; i < n; ++i) addBlank();
  if (layout_.renumberOnRemove) {
    // In ID order each line takes its rank, never above its own ID, so no two lines meet; new
    // lines still take IDs above every one given before.
    QList<qint64> order;
    QSqlQuery q = work_.select(QStringLiteral("select ID from %1 order by ID").arg(layout_.table));
    while (q.next()) order << q.value(0).toLongLong();
    for (int i = 0; i < order.size(); ++i)
      if (order[i] != i + 1) {
        work_.execute(QStringLiteral("update %1 set ID = ? where ID = ?").arg(layout_.table), {i + 1, order[i]});
        held_.insert(i + 1, held_.take(order[i]));
      }
  }
  tx.commit();
  return n;
}

namespace line {

// The amount is worked out from the rounded quantity and price, so that it agrees with the figures
// on the line: 3 at 1.256 is 3 × 1.26 = 3.78, where the unrounded price would give 3.77.
Values quantityValues(double quantity, double price) {
  const double q = fmt::roundQuantity(quantity);
  const double p = fmt::roundMoney(price);
  return {std::nullopt, q, p, fmt::roundMoney(q * p)};
}

// A count of 2 at a rate of 12 and a price of 1.5 gives a quantity of 24 and an amount of 36. The
// count itself is kept as given.
Values countValues(double count, double rate, double price) {
  Values v = quantityValues(count * rate, price);
  v.count = count;
  return v;
}

Figures texts(const Values& v) {
  return {v.count ? fmt::quantity(*v.count) : QString(), fmt::quantity(v.quantity), fmt::money(v.price),
          fmt::moneyShown(v.amount)};
}

// Refuses NaN, the infinities and anything from ten thousand million upwards in either direction;
// 9999999999.99 still passes.
bool storable(double value) { return std::isfinite(value) && std::abs(value) < 1e10; }
QString tooLarge() { return QStringLiteral("数字太大！"); }

QString total(const QList<double>& amounts) {
  // Adds whole cents, because sums of doubles drift: 0.10 and 0.20 are 10 + 20 = 30 cents exactly.
  // Each amount is rounded to cents before it is added.
  qint64 cents = 0;
  for (const double a : amounts) cents += fmt::toCents(a);
  return fmt::moneyShown(fmt::fromCents(cents));
}

QString total(const QStringList& amounts) {
  QList<double> values;
  values.reserve(amounts.size());
  for (const QString& a : amounts) values << fmt::toNumber(a);
  return total(values);
}

}  // namespace line

}  // namespace docs
