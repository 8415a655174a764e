#include "db/Schema.h"
#include "db/TableCreation.h"

#include <QHash>
#include <QSet>

#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace db {

const QList<TableDef>& allTables() {
  static const QList<TableDef> tables = [] {
    QList<TableDef> t;
    addAllTables(t);
    return t;
  }();
  return tables;
}

const TableDef* findTable(const QString& name) {
  for (const TableDef& t : allTables())
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

bool isKnownTable(const QString& name, Store store) {
  // A working copy may carry a business table's name: each database has its own.
  for (const TableDef& t : allTables())
    if (t.store == store && t.name.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList existingColumns(Connection& c, const QString& table) {
  QStringList cols;
  if (c.isSqlite()) {
    // pragma arguments cannot be bound; the name is checked against our own list first.
    if (!findTable(table)) return cols;
    QSqlQuery q = c.select(QStringLiteral("pragma table_info(%1)").arg(table));
    while (q.next()) cols << q.value(1).toString();
  } else {
    QSqlQuery q = c.select(QStringLiteral("select column_name from information_schema.columns "
                                          "where table_schema = current_schema() and table_name = ? "
                                          "order by ordinal_position"),
                           {table.toLower()});
    while (q.next()) cols << q.value(0).toString();
  }
  return cols;
}

namespace {

QString columnSql(const Connection& c, const ColumnDef& col) {
  QString s = col.name + ' ';
  switch (col.type) {
    case Type::Text: s += dialect::textType(c); break;
    case Type::Integer: s += dialect::integerType(c); break;
    case Type::Number: s += dialect::numberType(c); break;
    case Type::Serial: s += dialect::serialKey(c); break;
  }
  if (!col.defaultSql.isEmpty()) s += QStringLiteral(" default ") + col.defaultSql;
  return s;
}

QString indexName(const TableDef& t, const QStringList& cols, bool unique) {
  QString n = (unique ? QStringLiteral("ux_") : QStringLiteral("ix_")) + t.name;
  for (const QString& c : cols) n += '_' + c;
  return n;
}

// What a database holds already, read in two catalog queries, so that a database that lacks
// nothing is left alone: no statement that would change it, and no notice of one skipped.
struct Existing {
  QHash<QString, QStringList> columns;   // by lower-case table name, in their physical order
  QHash<QString, QString> options;       // PostgreSQL: a table's storage options, "fillfactor=80,..."
  QSet<QString> indexes;                 // lower-case names
};

// A name as the database keeps it: PostgreSQL cuts identifiers to 63 bytes, at a character's end.
QString storedName(const Connection& c, const QString& name) {
  QString n = name.toLower();
  if (c.isSqlite()) return n;
  while (n.toUtf8().size() > 63) n.chop(n.back().isLowSurrogate() ? 2 : 1);
  return n;
}

Existing readExisting(Connection& c) {
  Existing e;
  QSqlQuery q = c.isSqlite()
                    ? c.select(QStringLiteral("select m.name, p.name, '' from sqlite_master m join pragma_table_info(m.name) p "
                                              "where m.type = 'table' order by m.name, p.cid"))
                    : c.select(QStringLiteral("select t.relname, a.attname, coalesce(array_to_string(t.reloptions, ','), '') "
                                              "from pg_catalog.pg_class t "
                                              "join pg_catalog.pg_namespace n on n.oid = t.relnamespace "
                                              "join pg_catalog.pg_attribute a on a.attrelid = t.oid "
                                              "where n.nspname = current_schema() and t.relkind in ('r', 'p') "
                                              "and a.attnum > 0 and not a.attisdropped order by t.relname, a.attnum"));
  while (q.next()) {
    const QString table = q.value(0).toString().toLower();
    e.columns[table] << q.value(1).toString();
    e.options[table] = q.value(2).toString();
  }
  QSqlQuery ix = c.isSqlite()
                     ? c.select(QStringLiteral("select name from sqlite_master where type = 'index'"))
                     : c.select(QStringLiteral("select i.relname from pg_catalog.pg_class i "
                                               "join pg_catalog.pg_namespace n on n.oid = i.relnamespace "
                                               "where n.nspname = current_schema() and i.relkind in ('i', 'I')"));
  while (ix.next()) e.indexes.insert(ix.value(0).toString().toLower());
  return e;
}

// Creates an index unless the database has one of that name.
void createIndex(Connection& c, Existing& e, const QString& name, const QString& sql) {
  const QString stored = storedName(c, name);
  if (e.indexes.contains(stored)) return;
  c.execute(sql);
  e.indexes.insert(stored);
}

void createTable(Connection& c, Existing& e, const TableDef& t) {
  const QString key = storedName(c, t.name);
  QStringList& have = e.columns[key];
  if (have.isEmpty()) {
    QStringList cols;
    for (const ColumnDef& col : t.columns) cols << columnSql(c, col);
    c.execute(QStringLiteral("create table if not exists %1 (%2)").arg(t.name, cols.join(QStringLiteral(", "))));
    for (const ColumnDef& col : t.columns) have << col.name;
  } else {
    // A table from an older file gets the columns added since.
    for (const ColumnDef& col : t.columns) {
      bool found = false;
      for (const QString& h : have) found = found || h.compare(col.name, Qt::CaseInsensitive) == 0;
      if (!found && col.type != Type::Serial) {
        c.execute(QStringLiteral("alter table %1 add column %2").arg(t.name, columnSql(c, col)));
        have << col.name;
      }
    }
  }
  // Set on an older table too: its pages written from now on keep the room.
  if (t.fillFactor && c.isPostgres()) {
    const QString option = QStringLiteral("fillfactor=%1").arg(t.fillFactor);
    if (!e.options.value(key).split(QLatin1Char(',')).contains(option)) {
      c.execute(QStringLiteral("alter table %1 set (fillfactor = %2)").arg(t.name).arg(t.fillFactor));
      e.options[key] = option;
    }
  }
  for (const QStringList& cols : t.uniqueKeys) {
    const QString name = indexName(t, cols, true);
    createIndex(c, e, name, QStringLiteral("create unique index if not exists %1 on %2 (%3)").arg(name, t.name, cols.join(',')));
  }
  for (const QStringList& cols : t.indexes) {
    const QString name = indexName(t, cols, false);
    createIndex(c, e, name, QStringLiteral("create index if not exists %1 on %2 (%3)").arg(name, t.name, cols.join(',')));
  }
  for (const QStringList& cols : t.trimmedIndexes) {
    QStringList exprs;
    for (const QString& col : cols) exprs << QStringLiteral("rtrim(%1)").arg(col);
    const QString name = indexName(t, QStringList{QStringLiteral("rtrim")} + cols, false);
    createIndex(c, e, name, QStringLiteral("create index if not exists %1 on %2 (%3)").arg(name, t.name, exprs.join(',')));
  }
  for (const QStringList& cols : t.pagingKeys) {
    // SQLite's indexes keep NULLs first already; PostgreSQL's must be told.
    const QString nullsFirst = c.isPostgres() ? QStringLiteral(" nulls first") : QString();
    const QString name = indexName(t, QStringList{QStringLiteral("page")} + cols, false);
    createIndex(c, e, name,
                QStringLiteral("create index if not exists %1 on %2 (%3)")
                    .arg(name, t.name, cols.join(nullsFirst + QLatin1Char(',')) + nullsFirst));
  }
  for (const OrderIndex& ix : t.orderIndexes) {
    const QString name = indexName(t, {ix.name}, false);
    createIndex(c, e, name,
                QStringLiteral("create index if not exists %1 on %2 (%3)").arg(name, t.name, ix.terms.join(QLatin1Char(','))));
  }
  if (t.firstRows && c.scalar(QStringLiteral("select count(*) from %1").arg(t.name)).toInt() == 0) t.firstRows(c);
  if (t.singleRow) {
    const int n = c.scalar(QStringLiteral("select count(*) from %1").arg(t.name)).toInt();
    if (n == 0) {
      // The row starts with every text column empty and every other column at its default.
      QStringList cols;
      QVariantList binds;
      for (const ColumnDef& col : t.columns)
        if (col.type == Type::Text) {
          cols << col.name;
          binds << QString();
        }
      if (cols.isEmpty())
        c.execute(QStringLiteral("insert into %1 default values").arg(t.name));
      else
        c.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(t.name, cols.join(QStringLiteral(", ")), QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  binds);
    }
  }
}

}  // namespace

namespace {
QString createAll(Connection& c, const QList<const TableDef*>& tables) {
  try {
    Transaction tx(c);
    Existing existing = readExisting(c);
    for (const TableDef* t : tables) createTable(c, existing, *t);
    tx.commit();
    return {};
  } catch (const DbError& e) {
    return e.text;
  }
}
}  // namespace

QString createDatabase(Connection& c, Store store) {
  // Work tables are emptied and refilled all day and hold nothing to hide: freed pages are not
  // overwritten with zeros (this connection only; Debian's SQLite does so by default).
  if (store == Store::Work && c.isSqlite()) c.tryExecute(QStringLiteral("pragma secure_delete=fast"));
  QList<const TableDef*> tables;
  for (const TableDef& t : allTables())
    if (t.store == store) tables << &t;
  return createAll(c, tables);
}

QString createTables(Connection& c, const QStringList& names) {
  QList<const TableDef*> tables;
  for (const QString& name : names) {
    const TableDef* t = findTable(name);
    if (!t) return QStringLiteral("未知的表：") + name;
    tables << t;
  }
  return createAll(c, tables);
}

}  // namespace db
