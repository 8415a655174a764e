/*
 * Supplies grid views with rows from one of three sources: a plain statement read forward through
 * query_, a list whose pages are separate statements, or a RowFeed. setQuery, setList and setFeed
 * open a model reset, drop the old state with reset(), store their source and leave start() to
 * read the first page and close the reset. Later pages pass through fetchMore() to fetch(), which
 * picks the source from feed_ and paged_. more_ decides whether reading goes on, and lastKey_
 * carries a list's position from one page to the next.
 */
#include "widgets/form/QueryModel.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>

#include "core/NumberFormat.h"
#include "widgets/form/ExportGrid.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Xlsx.h"

namespace {
// Lists and feeds start here and double with each further page: 256, 512, 1024 and so on up to
// LargestPage. A plain query keeps to this step, since its one statement stays open between reads.
constexpr int FirstPage = 256;
// Pages grow as the user reads on, so reading a whole list (an export) takes a few statements.
constexpr int LargestPage = 16384;
}  // namespace

// The ? marks stay in the text, so whoever runs it must bind `binds` in the same order.
QString ListQuery::sql() const {
  QString s = QStringLiteral("select ") + columns + QStringLiteral(" from ") + from;
  if (!where.isEmpty()) s += QStringLiteral(" where ") + where;
  if (!orderBy.isEmpty()) s += QStringLiteral(" order by ") + orderBy.join(QLatin1Char(','));
  return s;
}

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

// Call it only between beginResetModel() and start(). It leaves sql_, binds_ and list_ alone
// because requery() passes those very members back in by reference.
void QueryModel::reset(db::Connection* connection) {
  query_ = QSqlQuery();
  feed_.reset();
  failed_ = {};
  rows_.clear();
  columns_.clear();
  lastKey_.clear();
  shownColumns_ = 0;
  more_ = false;
  conn_ = connection;
  pageSize_ = FirstPage;
}

void QueryModel::setQuery(db::Connection& connection, const QString& sql, const QVariantList& binds) {
  beginResetModel();
  reset(&connection);
  paged_ = false;
  sql_ = sql;
  binds_ = binds;
  start();
}

void QueryModel::setList(db::Connection& connection, const ListQuery& list) {
  beginResetModel();
  reset(&connection);
  paged_ = true;
  list_ = list;
  start();
}

void QueryModel::setFeed(std::shared_ptr<RowFeed> feed, std::function<void(const QString&)> failed) {
  beginResetModel();
  reset(nullptr);
  paged_ = false;
  feed_ = std::move(feed);
  failed_ = std::move(failed);
  start();
}

// Runs the first read inside the reset, so the views see the first rows at once.
void QueryModel::start() {
  QString error;
  try {
    if (feed_) {
      columns_ = feed_->columns();
      shownColumns_ = columns_.size();
      more_ = true;
      error = fetch(pageSize_);
    } else if (paged_) {
      error = fetchPage(pageSize_);
    } else {
      query_ = conn_->select(sql_, binds_);
      const QSqlRecord rec = query_.record();
      for (int i = 0; i < rec.count(); ++i) columns_ << rec.fieldName(i);
      shownColumns_ = columns_.size();
      more_ = true;
      error = fetch(pageSize_);
    }
  } catch (const db::DbError& e) {
    error = e.text;
  }
  // A first read that fails leaves no partial rows behind. conn_ stays set, so requery() can still
  // repeat a failed query or list.
  if (!error.isEmpty()) {
    rows_.clear();
    columns_.clear();
    shownColumns_ = 0;
    more_ = false;
    feed_.reset();
  }
  // The reset is closed before the throw: views that were told it began must also be told it
  // ended.
  endResetModel();
  if (!error.isEmpty()) throw db::DbError(error);
}

void QueryModel::requery() {
  // setFeed() leaves conn_ null, so a feed that failed and was dropped is not repeated either.
  if (!conn_ || feed_) return;
  if (paged_)
    setList(*conn_, list_);
  else
    setQuery(*conn_, sql_, binds_);
}

void QueryModel::clear() {
  beginResetModel();
  query_ = QSqlQuery();
  conn_ = nullptr;
  feed_.reset();
  paged_ = false;
  more_ = false;
  rows_.clear();
  columns_.clear();
  lastKey_.clear();
  shownColumns_ = 0;
  endResetModel();
}

// Appends up to `count` rows, each with every column of the record, including a list's hidden sort
// keys. more_ turns false only when next() finds no row; rows appended before an error stay in
// rows_.
QString QueryModel::readRows(QSqlQuery& query, int count) {
  const int cols = query.record().count();
  for (int n = 0; n < count; ++n) {
    if (!query.next()) {
      more_ = false;
      // A result cut short is an error, never the end of the rows.
      const QSqlError error = query.lastError();
      query.finish();
      return error.isValid() ? error.text() : QString();
    }
    QVariantList row;
    row.reserve(cols);
    for (int i = 0; i < cols; ++i) row << query.value(i);
    rows_ << row;
  }
  return {};
}

QString QueryModel::fetch(int count) {
  if (!more_) return {};
  if (feed_) {
    // Remembered so that fetchMore() can double it for the next page.
    pageSize_ = count;
    rows_ << feed_->next(count);
    more_ = !feed_->atEnd();
    return {};
  }
  return paged_ ? fetchPage(count) : readRows(query_, count);
}

// Rows after the last one read, in key order. Row values compare in one index-friendly step; a
// NULL in the last row's key takes the long form (NULLs sort first on both engines).
QString QueryModel::pageSql(QVariantList& binds) const {
  const QStringList& k = list_.orderBy;
  const QString nullsFirst = conn_->isPostgres() ? QStringLiteral(" nulls first") : QString();
  QStringList order;
  for (const QString& key : k) order << key + nullsFirst;
  QStringList conditions;
  // The brackets keep an "or" inside the list's own condition from escaping the "and" that joins
  // the key condition.
  if (!list_.where.isEmpty()) conditions << QLatin1Char('(') + list_.where + QLatin1Char(')');
  // The list's values go first, as its condition stands before the key condition in the statement.
  binds = list_.binds;
  if (!lastKey_.isEmpty()) {
    bool anyNull = false;
    for (const QVariant& v : lastKey_) anyNull = anyNull || v.isNull();
    if (!anyNull && k.size() == 1) {
      conditions << k.first() + QStringLiteral(" > ?");
      binds << lastKey_;
    } else if (!anyNull) {
      const QStringList marks(k.size(), QStringLiteral("?"));
      conditions << QLatin1Char('(') + k.join(QLatin1Char(',')) + QStringLiteral(") > (") + marks.join(QLatin1Char(',')) +
                        QLatin1Char(')');
      binds << lastKey_;
    } else {
      // After (v1, v2, ...): some key i is greater while the keys before it are equal.
      QStringList alternatives;
      // With keys a, b and a last row of (NULL, 5) this gives ((a is not null) or (a is null and b
      // > ?)) with 5 bound. With (3, NULL) it gives ((a > ?) or (a = ? and b is not null)) with 3
      // bound twice. A NULL adds no mark, so it must add no bound value.
      for (int i = 0; i < k.size(); ++i) {
        QStringList parts;
        for (int j = 0; j <= i; ++j) {
          const bool isNull = lastKey_.at(j).isNull();
          if (j < i)
            parts << k.at(j) + (isNull ? QStringLiteral(" is null") : QStringLiteral(" = ?"));
          else
            parts << k.at(j) + (isNull ? QStringLiteral(" is not null") : QStringLiteral(" > ?"));
          if (!isNull) binds << lastKey_.at(j);
        }
        alternatives << QLatin1Char('(') + parts.join(QStringLiteral(" and ")) + QLatin1Char(')');
      }
      conditions << QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
  }
  // The sort keys are read once more after the list's own columns, hidden from the views.
  return QStringLiteral("select ") + list_.columns + QLatin1Char(',') + k.join(QLatin1Char(',')) + QStringLiteral(" from ") +
         list_.from +
         (conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "))) +
         QStringLiteral(" order by ") + order.join(QLatin1Char(',')) + QStringLiteral(" limit %1").arg(pageSize_);
}

QString QueryModel::fetchPage(int count) {
  // Must be set before pageSql(), which takes the statement's limit from it.
  pageSize_ = count;
  QVariantList binds;
  const QString sql = pageSql(binds);
  QSqlQuery page = conn_->select(sql, binds);
  if (columns_.isEmpty()) {
    const QSqlRecord rec = page.record();
    // A record of five fields under a two-key order shows three; the last two are the keys
    // pageSql() added.
    shownColumns_ = rec.count() - int(list_.orderBy.size());
    for (int i = 0; i < shownColumns_; ++i) columns_ << rec.fieldName(i);
  }
  const int before = rows_.size();
  more_ = true;
  const QString error = readRows(page, count);
  if (!error.isEmpty()) return error;
  // readRows() stops at `count` without seeing the end, so a short page is what marks it. A table
  // of exactly 256 rows fills the first page and costs one more statement, which returns nothing.
  more_ = rows_.size() - before == count;
  // Fields past the shown ones are the keys. setCell() cannot reach them, so editing a shown cell
  // does not move the point where the next page starts.
  if (rows_.size() > before) lastKey_ = rows_.last().mid(shownColumns_);
  return {};
}

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }
int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownColumns_; }

// NULL gives no number, so such a cell stays blank instead of showing zero. Text is parsed only in
// columns declared with setNumberColumn(); elsewhere a code made of digits stays text.
std::optional<double> QueryModel::number(int row, int column) const {
  const QVariant v = cell(row, column);
  if (v.isNull()) return std::nullopt;
  if (xlsx::isNumber(v)) return v.toDouble();
  if (numberColumns_.contains(column) && v.typeId() == QMetaType::QString) return fmt::parse(v.toString());
  return std::nullopt;
}

QString QueryModel::patternOf(int column) const {
  const QString declared = numberColumns_.value(column);
  return declared.isEmpty() ? fmt::columnPattern(headerData(column, Qt::Horizontal).toString()) : declared;
}

// Undeclared columns are judged by their first non-NULL value among the rows fetched so far; with
// none, the pattern is empty.
QString QueryModel::numberPattern(int column) const {
  if (numberColumns_.contains(column)) return patternOf(column);
  for (const QVariantList& row : rows_) {
    const QVariant v = row.value(column);
    if (!v.isNull()) return xlsx::isNumber(v) ? patternOf(column) : QString();
  }
  return {};
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int r = index.row(), c = index.column();
  switch (role) {
    case Qt::TextAlignmentRole:
      if (number(r, c)) return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      return alignments_.contains(c) ? QVariant::fromValue(alignments_.value(c)) : QVariant();
    case exportgrid::ValueRole:
    case exportgrid::PatternRole: {
      const std::optional<double> n = number(r, c);
      if (!n) return {};
      return role == exportgrid::ValueRole ? QVariant(*n) : QVariant(patternOf(c));
    }
    case Qt::DisplayRole: {
      const QVariant v = cell(r, c);
      // A display function comes before number formatting and gets the raw value, NULL included.
      // Alignment and the export roles still follow number().
      if (displays_.contains(c)) return displays_.value(c)(v);
      if (const std::optional<double> n = number(r, c)) return fmt::format(*n, patternOf(c));
      return v;
    }
    case Qt::EditRole:
      return cell(r, c);
    default:
      return {};
  }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  const QString caption = captions_.value(section);
  return caption.isEmpty() ? columns_.value(section) : caption;
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && more_; }

// Reads one more page and announces it. Exceptions stop here, since the views call this
// themselves; a failure goes to failed_ or a delayed message instead.
void QueryModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || !more_) return;
  const int before = rows_.size();
  QString error;
  try {
    error = fetch(paged_ || feed_ ? std::min(pageSize_ * 2, LargestPage) : FirstPage);
  } catch (const db::DbError& e) {
    more_ = false;
    error = e.text;
  }
  // The view asks for rows while it paints: the user is told once the painting is over.
  if (!error.isEmpty()) {
    // Without this, canFetchMore() would stay true and the views would ask for the failing page
    // again.
    more_ = false;
    if (failed_)
      failed_(error);
    else
      QTimer::singleShot(0, [error] { ui::msgBox(QStringLiteral("读取失败：") + error, QStringLiteral("提示")); });
  }
  // An empty page has no valid range to announce. Rows read before an error are announced like any
  // others.
  if (rows_.size() == before) return;
  // The views are told of the rows fetched just now.
  beginInsertRows({}, before, rows_.size() - 1);
  endInsertRows();
}

// Ends on the last row or on the first failure, as both clear more_. A failure is reported by
// fetchMore(), not thrown to the caller.
void QueryModel::fetchAll() {
  while (canFetchMore()) fetchMore();
}

// Looks through the query's own field names, not the captions; of duplicate names the first wins.
int QueryModel::columnIndex(const QString& name) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant QueryModel::value(int row, const QString& column) const {
  const int c = columnIndex(column);
  return c < 0 ? QVariant() : cell(row, c);
}

// Bounded by shownColumns_ rather than the row's length, so the hidden sort keys cannot be read
// from outside.
QVariant QueryModel::cell(int row, int column) const {
  if (row < 0 || row >= rows_.size() || column < 0 || column >= shownColumns_) return {};
  return rows_.at(row).value(column);
}

void QueryModel::setCell(int row, int column, const QVariant& value) {
  if (row < 0 || row >= rows_.size() || column < 0 || column >= shownColumns_) return;
  rows_[row][column] = value;
  emit dataChanged(index(row, column), index(row, column));
}

void QueryModel::appendRow(const QVariantList& row) {
  // While more_ is set the row is dropped without notice, so call fetchAll() first.
  if (more_) return;
  beginInsertRows({}, int(rows_.size()), int(rows_.size()));
  rows_ << row;
  endInsertRows();
}

// Columns skipped over are padded with empty captions, which headerData() replaces with the field
// name.
void QueryModel::setHeader(int column, const QString& caption) {
  if (column < 0) return;
  while (captions_.size() <= column) captions_ << QString();
  captions_[column] = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueryModel::setHeaders(const QStringList& captions) {
  captions_ = captions;
  if (shownColumns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, shownColumns_ - 1);
}
