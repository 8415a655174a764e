// Payroll (business): job types, the piece-rate and time wage lines. The lines are written by the
// payroll lists and, for piece work, by the production documents.
#include "db/Schema.h"
#include "platform/Connection.h"

namespace db {

namespace {
// The pay item slots a new database carries: the wages the sheet sums below slot 3, thirteen free
// other-wage slots, and the three computed totals above slot 15.
void payItemSlots(Connection& c) {
  const QString gross = QStringLiteral("coalesce(基本工资,0)+coalesce(计件工资,0)+coalesce(计时工资,0)");
  const QString insert = QStringLiteral("insert into Gdinyi (工资项目, 公式, 代码, ID) values (?, ?, ?, ?)");
  int id = 0;
  for (const char* name : {"基本工资", "计件工资", "计时工资"}) {
    const QString n = QString::fromUtf8(name);
    c.execute(insert, {n, QStringLiteral(""), n, id++});
  }
  for (int k = 1; k <= 13; ++k) c.execute(insert, {QStringLiteral(""), QStringLiteral(""), QStringLiteral("A%1").arg(k), id++});
  const QList<std::pair<QString, QString>> totals = {
      {QStringLiteral("应发工资"), gross}, {QStringLiteral("应扣工资"), QStringLiteral("0")}, {QStringLiteral("实发工资"), gross}};
  for (const auto& [name, formula] : totals) c.execute(insert, {name, formula, name, id++});
}

TableDef wageLines(const QString& table, const QString& kind) {
  return TableDef{table, Store::Business,
                  {text(QStringLiteral("部门")), text(QStringLiteral("姓名")), text(QStringLiteral("日期")),
                   text(kind + QStringLiteral("工种")), text(kind + QStringLiteral("工序")), number(kind + QStringLiteral("数量")),
                   number(QStringLiteral("工价")), number(QStringLiteral("合计金额")), serial()},
                  {},
                  {{QStringLiteral("日期")}}};
}
}  // namespace

void addPayrollTables(QList<TableDef>& out) {
  out << TableDef{QStringLiteral("Gjjgz"), Store::Business,
                  {text(QStringLiteral("工种")), text(QStringLiteral("类型")), serial()},
                  {},
                  {{QStringLiteral("类型")}}};
  out << wageLines(QStringLiteral("GjjLL"), QStringLiteral("计件"));
  out << wageLines(QStringLiteral("GjsLL"), QStringLiteral("计时"));
  {
    // Other pay items per person and day: thirteen amounts, empty when not entered.
    TableDef t{QStringLiteral("GqitaB"), Store::Business, {serial()}, {}, {{QStringLiteral("日期")}}};
    t.columns << texts(QStringLiteral("部门 姓名 日期"));
    for (int i = 1; i <= 13; ++i) t.columns << number(QStringLiteral("A%1").arg(i), QString());
    out << t;
  }
  {
    TableDef t{QStringLiteral("Gdinyi"), Store::Business,
               {emptyText(QStringLiteral("工资项目")), emptyText(QStringLiteral("公式")), emptyText(QStringLiteral("代码")),
                integer(QStringLiteral("ID"))},
               {{QStringLiteral("ID")}},
               {}};
    t.firstRows = payItemSlots;
    out << t;
  }
  {
    // The pay sheet of this workstation's last run; a cell nothing was written to stays NULL.
    TableDef t{QStringLiteral("Gmain"), Store::Work, texts(QStringLiteral("部门 姓名")), {}, {}};
    for (const char* n : {"基本工资", "计件工资", "计时工资"}) t.columns << number(QString::fromUtf8(n), QString());
    for (int i = 1; i <= 13; ++i) t.columns << number(QStringLiteral("A%1").arg(i), QString());
    for (const char* n : {"应发工资", "应扣工资", "实发工资"}) t.columns << number(QString::fromUtf8(n), QString());
    t.columns << integer(QStringLiteral("ID"));
    out << t;
  }
  {
    // The pay slips of this workstation's last build: per sheet row a caption row (Y) and a value
    // row (X), the cells A…T first, then cells for a sheet wider than nineteen columns.
    TableDef t{QStringLiteral("gmaintemp"), Store::Work, {}, {}, {}};
    for (char c = 'A'; c <= 'T'; ++c) t.columns << text(QString(QLatin1Char(c)));
    t.columns << integer(QStringLiteral("ID")) << integer(QStringLiteral("Y")) << integer(QStringLiteral("X"))
              << text(QStringLiteral("W"));
    for (int k = 21; k <= 30; ++k) t.columns << text(QStringLiteral("C%1").arg(k));
    out << t;
  }
}

}  // namespace db
