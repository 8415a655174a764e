/*
 * Turns clicks on one column into stored marks. click toggles a single row and markAll takes every
 * row, and both go through store, which updates the table in one transaction and only then changes
 * the cells. After a failed save the cells are read back from the table.
 */
#include "widgets/report/ReportMarks.h"

#include <QHash>
#include <QSqlQuery>
#include <QTableView>

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "widgets/form/QueryModel.h"
#include "widgets/report/ReportWindow.h"

ReportMarksColumn::ReportMarksColumn(ReportWindow& window, ReportMarks marks) : ReportPart(window), marks_(std::move(marks)) {
  connect(window.grid(), &QTableView::clicked, this, &ReportMarksColumn::click);
}

ReportPartMaker ReportMarksColumn::part(const ReportMarks& marks) {
  return {[marks](ReportWindow& w) { return new ReportMarksColumn(w, marks); }};
}

void ReportMarksColumn::click(const QModelIndex& cell) {
  const QueryModel* rows = window().rowsModel();
  if (!cell.isValid() || rows->rowCount() == 0 || cell.column() != window().columnOf(marks_.field)) return;
  // Only a cell equal to the mark is cleared; a cell with any other text gets the mark.
  store({cell.row()}, rows->cell(cell.row(), cell.column()).toString() == marks_.mark ? QString(QStringLiteral("")) : marks_.mark);
}

void ReportMarksColumn::markAll(bool marked) {
  QList<int> all;
  for (int r = 0; r < window().rowsModel()->rowCount(); ++r) all << r;
  store(all, marked ? marks_.mark : QString(QStringLiteral("")));
}

void ReportMarksColumn::store(const QList<int>& rows, const QString& mark) {
  const ReportMarks& m = marks_;
  QueryModel* shown = window().rowsModel();
  const int markAt = window().columnOf(m.field), keyAt = window().columnOf(m.keyField);
  // Both columns must be among the rows' columns, as the keys are taken from the shown cells;
  // otherwise nothing is written.
  if (rows.isEmpty() || markAt < 0 || keyAt < 0 || !app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  // The keys travel as one value, so marking every row is one statement however many there are.
  const QList<db::dialect::JsonColumn> key{{QStringLiteral("k"), db::dialect::JsonType::Integer}};
  QList<QVariantList> keys;
  for (int r : rows) keys << QVariantList{shown->cell(r, keyAt)};
  const QString keySet = QStringLiteral("(select d.k from %1)").arg(db::dialect::jsonRows(c, key));
  const QVariant keyArray = db::dialect::jsonArray(c, key, keys);
  try {
    db::Transaction tx(c);
    // The binds follow the order of the placeholders: the mark for the set clause, then the one
    // array for the key set.
    c.execute(QStringLiteral("update %1 set %2 = ? where %3 in %4").arg(m.table, m.column, m.keyColumn, keySet), {mark, keyArray});
    tx.commit();
    // Cells change only after the commit, so they never show a mark that was rolled back.
    for (int r : rows) shown->setCell(r, markAt, mark);
  } catch (const db::DbError& e) {
    // The transaction object has already gone out of scope here, so the read below runs outside
    // the failed update.
    ui::msgBox(QStringLiteral("保存失败：") + e.text, window().failureTitle());
    // The cells show the marks as stored; when the database is gone they keep what they showed.
    try {
      // Keys are compared as text, so a key 42 read from the table matches a cell holding "42"
      // whatever type each has. A key the table no longer has yields an invalid value, which goes
      // into its cell.
      QHash<QString, QVariant> stored;
      QSqlQuery q = c.select(QStringLiteral("select %3, %2 from %1 where %3 in %4").arg(m.table, m.column, m.keyColumn, keySet),
                             {keyArray});
      while (q.next()) stored.insert(q.value(0).toString(), q.value(1));
      for (int r : rows) shown->setCell(r, markAt, stored.value(shown->cell(r, keyAt).toString()));
    } catch (const db::DbError&) {
    }
  }
}
