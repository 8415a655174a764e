#include "admin/MasterCopy.h"

#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include "db/DatabaseFile.h"
#include "db/Databases.h"
#include "db/RowWrite.h"
#include "db/Schema.h"
#include "db/TableCreation.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"

namespace mastercopy {

const QList<Step>& plan() {
  static const QList<Step> steps{
      {QStringLiteral("kehu"), 10},   {QStringLiteral("gonyin"), 20},  {QStringLiteral("shop"), 25},
      {QStringLiteral("leibie"), 30}, {QStringLiteral("DwHS"), 35},    {QStringLiteral("danwei"), 40},
      {QStringLiteral("kuchun"), 50}, {QStringLiteral("FCkuchun"), 60}, {QStringLiteral("dequ"), 65},
      {QStringLiteral("ygbm"), 70},   {QStringLiteral("yglb"), 75},    {QStringLiteral("ygzl"), 80},
      {QStringLiteral("yldine"), -1}, {QStringLiteral("Gjjgz"), 85},   {QStringLiteral("Gjjgx"), -1},
      {QStringLiteral("gxset"), 90},  {QStringLiteral("gongumx"), 95}, {QStringLiteral("Gjjgz"), 100},
      {QStringLiteral("Gjjgx"), -1}};
  return steps;
}

QStringList tables() {
  QStringList out;
  for (const Step& s : plan())
    if (!out.contains(s.table)) out << s.table;
  return out;
}

QString holdingPath() { return db::dataFolder() + QStringLiteral("/tesp.db"); }

namespace {

QStringList columnsOf(const db::TableDef& t) {
  QStringList names;
  for (const db::ColumnDef& c : t.columns) names << c.name;
  return names;
}

bool hasSerial(const db::TableDef& t) {
  for (const db::ColumnDef& c : t.columns)
    if (c.type == db::Type::Serial) return true;
  return false;
}

// Every row of a table, every column by name. From a holding file the text arrives as its bytes,
// so text that is not UTF-8 is refused instead of being carried over as replacement characters.
QList<QVariantList> readRows(db::Connection& source, const db::TableDef& t, bool bytesOfText) {
  const QStringList names = columnsOf(t);
  QStringList picked;
  for (const QString& n : names)
    picked << (bytesOfText ? QStringLiteral("case when typeof(%1) = 'text' then cast(%1 as blob) else %1 end").arg(n) : n);
  const QString order = hasSerial(t) ? QStringLiteral(" order by ID") : QString();
  QSqlQuery q = source.select(QStringLiteral("select %1 from %2%3").arg(picked.join(QStringLiteral(", ")), t.name, order));
  QList<QVariantList> rows;
  while (q.next()) {
    QVariantList row;
    row.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
      if (q.isNull(i)) {
        row << QVariant();
        continue;
      }
      QVariant v = q.value(i);
      if (v.typeId() == QMetaType::QByteArray) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(v.toByteArray());
        if (utf8.hasError())
          throw db::DbError(QStringLiteral("数据表 %1 第 %2 行的 %3 不是有效的 UTF-8 文字").arg(t.name).arg(rows.size() + 1).arg(names[i]));
        v = text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
      }
      row << v;
    }
    rows << row;
  }
  return rows;
}

// The engine's counter of a table's IDs past the largest one now in it. It never goes back, so a
// counter moved inside a transaction that is then rolled back still hands out unused IDs.
void moveIdCounter(db::Connection& target, const db::TableDef& t) {
  if (!hasSerial(t) || !target.isPostgres()) return;   // SQLite's counter follows the IDs written
  target.scalar(QStringLiteral("select setval(q.s, greatest(coalesce((select max(ID) from %1), 0), "
                               "coalesce(pg_sequence_last_value(q.s), 0), 1)) "
                               "from (select cast(pg_get_serial_sequence(?, 'id') as regclass) as s) q")
                    .arg(t.name),
                {t.name.toLower()});
}

// The plan's tables from `source` in place of those of `target`, inside the caller's transaction.
void copyAll(db::Connection& source, db::Connection& target, bool bytesOfText, const Progress& progress) {
  QSet<QString> done;
  for (const Step& step : plan()) {
    if (!done.contains(step.table)) {
      done.insert(step.table);
      const db::TableDef* t = db::findTable(step.table);
      if (!t) throw db::DbError(QStringLiteral("未知的表：") + step.table);
      const QList<QVariantList> rows = readRows(source, *t, bytesOfText);
      target.execute(QStringLiteral("delete from %1").arg(t->name));
      db::insertRows(target, t->name, columnsOf(*t), rows);
      moveIdCounter(target, *t);
    }
    if (progress && step.percent >= 0) progress(step.percent);
  }
}

}  // namespace

QString ensureHolding(const QString& holdingFile) {
  if (QFileInfo::exists(holdingFile)) return {};
  return db::rebuildFile(holdingFile, [](db::Connection& c) { return db::createTables(c, tables()); });
}

QString exportTo(db::Connection& business, const QString& holdingFile, const Progress& progress) {
  // The new file beside the old one: the old one stays whole until the new one is.
  return db::rebuildFile(holdingFile, [&](db::Connection& holding) {
    const QString reason = db::createTables(holding, tables());
    if (!reason.isEmpty()) return reason;
    db::Transaction read(business);   // one consistent picture of the master data
    db::Transaction write(holding);
    copyAll(business, holding, false, progress);
    write.commit();
    return QString();
  });
}

QString importFrom(db::Connection& business, const QString& holdingFile, const Progress& progress) {
  // The room the copied rows take in a business database of our own folder.
  const QString folder = business.isSqlite() ? QFileInfo(business.target().location).absolutePath() : QString();
  QString reason = db::checkDatabaseFile(holdingFile, tables(), folder, business.isSqlite() ? 1 : 0);
  if (!reason.isEmpty()) return reason;
  try {
    db::Connection holding;
    if (!holding.open({db::Engine::Sqlite, holdingFile, {}, -1}, false)) return holding.lastError();
    db::Transaction tx(business);
    copyAll(holding, business, true, progress);
    tx.commit();
  } catch (const db::DbError& e) {
    return e.text;
  }
  return {};
}

}  // namespace mastercopy
