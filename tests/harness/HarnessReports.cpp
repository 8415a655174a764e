/*
 * Builds the data and the action with which a test can run a report's build. Seeding goes through
 * the schema rather than a fixed list of columns, so a row is made up for whatever table it meets.
 * The action is a copy of the registered one with its seed and prepare steps wrapped; seed has to
 * run before prepare, whose build reads the seeded rows.
 */
#include "harness/HarnessReports.h"

#include <QHash>

#include "core/DocumentIndex.h"
#include "db/Schema.h"
#include "platform/Clock.h"

namespace harness {

namespace {

// One row of today in `table`, its columns filled by what their names hold, so that every build
// reads and writes rows.
void insertTodaysRow(db::Connection& c, const db::TableDef& t, const QString& customer, int line) {
  static const QStringList names{QStringLiteral("螺丝 M6"), QStringLiteral("垫片"), QStringLiteral("钢板 2mm"), QStringLiteral("胶水")};
  const QString code = QStringLiteral("G%1").arg(line % 4 + 1), name = line == 0 ? QStringLiteral("货品一") : names.at(line % 4);
  const QHash<QString, QString> known{
      {QStringLiteral("货品编码"), code}, {QStringLiteral("产品编码"), code}, {QStringLiteral("原料编码"), code},
      {QStringLiteral("品名规格"), name}, {QStringLiteral("产品名称"), name}, {QStringLiteral("原料名称"), name},
      {QStringLiteral("单位"), QStringLiteral("个")},      {QStringLiteral("供应商"), QStringLiteral("华丰五金")},
      {QStringLiteral("部门"), QStringLiteral("销售部")},
      {QStringLiteral("业务员"), QStringLiteral("李四")},   {QStringLiteral("货品类别"), QStringLiteral("五金")}};
  const QString today = Clock::today().toString(QStringLiteral("yyyy/MM/dd"));
  QStringList columns, marks;
  QVariantList values;
  for (const db::ColumnDef& col : t.columns) {
    // Left out of the insert, so the database numbers the row itself.
    if (col.type == db::Type::Serial) continue;
    QVariant v;
    // Type is tested before name: a column that isn't text gets 1.0 even if its name contains 日期.
    if (col.type != db::Type::Text) v = 1.0;
    else if (col.name.contains(QStringLiteral("日期"))) v = today;
    else if (col.name == QLatin1String("单号")) v = QStringLiteral("N-") + t.name + (line ? QStringLiteral("-%1").arg(line) : QString());
    else if (col.name.endsWith(QStringLiteral("仓"))) v = QStringLiteral("原料仓");
    else if (col.name == QLatin1String("客户")) v = customer;
    else v = known.value(col.name, QStringLiteral(""));
    columns << col.name;
    marks << QStringLiteral("?");
    values << v;
  }
  // Our own table and column names; the values are bound.
  c.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(t.name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
}

}  // namespace

void seedReportLines(Session& s, int first, int count) {
  // Listed by hand, then joined by the documents' tables; the caseless check keeps a table from
  // being seeded twice.
  QStringList tables{QStringLiteral("YSKminxi"), QStringLiteral("YFKminxi")};
  for (const docs::DocumentType& t : docs::documentTypes())
    if (!tables.contains(t.lineTable, Qt::CaseInsensitive)) tables << t.lineTable;
  for (const QString& name : tables)
    if (const db::TableDef* t = db::findTable(name); t && t->store == db::Store::Business)
      for (int line = first; line < first + count; ++line) {
        insertTodaysRow(s.business(), *t, QStringLiteral("东方机械"), line);
        // Same 单号 as the row before, since the number comes from table and line alone.
        insertTodaysRow(s.business(), *t, QStringLiteral("华丰五金"), line);
      }
}

Action reportBuildOf(const QString& report) {
  // The report must have a registered 汇总 action, as the result of find is dereferenced unchecked.
  Action a = *Registry::instance().find(report + QStringLiteral(" 汇总"));
  // The capture copies the old seed before the assignment replaces it.
  a.seed = [own = a.seed](Session& s) {
    seedReportLines(s);
    if (own) own(s);
  };
  // a.act itself stays as it was, so running it after prepare is a second build.
  a.prepare = [open = a.prepare, build = a.act](Session& s) {
    open(s);
    build(s);
  };
  return a;
}

}  // namespace harness
