#include "payroll/PaySheet.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <algorithm>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/NumberFormat.h"
#include "core/PayFormula.h"
#include "db/RowWrite.h"
#include "payroll/PayItems.h"
#include "payroll/WageBook.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/ReadMoment.h"
#include "platform/RowStream.h"
#include "platform/Transaction.h"

namespace payroll {

namespace {

const QString kSheetInService = QStringLiteral("√");
const QString kSheetTotal = QStringLiteral("合   计");
const QString kSheetTotalName = QStringLiteral("　");

std::function<void()>& betweenReads() {
  static std::function<void()> hook;
  return hook;
}

QString sheetOrEmpty(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// The period and the filters, tested on the lines' own department and name.
QString lineFilter(const SheetRequest& r, QVariantList& binds) {
  const ListSql l = periodLines(QString(), r.from, r.to, r.department, r.employee);
  binds << l.binds;
  return l.sql;
}

struct NameSums {
  QString name;
  QVariantList sums;
};

QList<NameSums> readSums(db::Connection& c, const QString& sums, const QString& table, const SheetRequest& r) {
  QVariantList binds;
  const QString where = lineFilter(r, binds);
  QSqlQuery q = c.select(QStringLiteral("select 姓名%1 from %2%3 group by 姓名").arg(sums, table, where), binds);
  QList<NameSums> out;
  while (q.next()) {
    NameSums n{q.value(0).toString(), {}};
    for (int i = 1; i < q.record().count(); ++i) n.sums << q.value(i);
    out << n;
  }
  return out;
}

// The sheet statement's column of the k-th item in use (from 1).
QString itemCell(qsizetype k) { return QStringLiteral("c%1").arg(k); }

bool isEmpty(const QVariant& v) { return !v.isValid() || v.isNull(); }
double money(const QVariant& v) { return fmt::roundMoney(v.toDouble()); }

// The sheet statement over Gmain: one column per item in use, its code's column when that is a
// sheet column, its formula when the grammar rebuilds it, else an empty column. A formula reads
// every amount an employee lacks as 0 and its cells are rounded to cents; the total row shows the
// stored totals of the summed columns and, under a formula, the sum of the cells above it, so
// every total is the sum of the rows shown. `zeroRows` counts the employee rows on which a
// formula's divisor is 0, per such item's name.
QString sheetStatement(const QList<PayItem>& items, QStringList& refused, QList<std::pair<QString, QString>>& zeroRows) {
  const QString employees = QStringLiteral("Gmain where ID < (select max(ID) from Gmain)");
  // The employee rows with each code twice: as stored (v0, v1, …) and as a formula reads it.
  QString seen;
  const QStringList& codes = payformula::sheetCodes();
  for (int k = 0; k < codes.size(); ++k) seen += QStringLiteral(", %1 as v%2, coalesce(%1, 0) as %1").arg(codes[k]).arg(k);
  QString cells, totals;
  int n = 0;
  for (const PayItem& i : items) {
    ++n;
    QString cell = QStringLiteral("null"), total = QStringLiteral("null");
    if (!i.formula.trimmed().isEmpty()) {
      if (const auto sql = payformula::compile(i.formula)) {
        cell = QStringLiteral("round((%1), 2)").arg(sql->expression);
        total = QStringLiteral("(select round(sum(%1), 2) from r)").arg(itemCell(n));
        if (!sql->zeroDivisor.isEmpty())
          zeroRows.append({i.name, QStringLiteral("select count(*) from (select 1 as x%1 from %2) g where %3")
                                       .arg(seen, employees, sql->zeroDivisor)});
      } else {
        refused << i.name;
      }
    } else if (const QString code = payformula::sheetCode(i.code); !code.isEmpty()) {
      cell = QStringLiteral("v%1").arg(codes.indexOf(code));
      total = QStringLiteral("t.") + code;
    }
    cells += QStringLiteral(", %1 as %2").arg(cell, itemCell(n));
    totals += QStringLiteral(", %1").arg(total);
  }
  QString picked;
  for (int k = 1; k <= n; ++k) picked += QStringLiteral(", ") + itemCell(k);
  return QStringLiteral("with r as (select ID, 部门, 姓名%1 from (select ID, 部门, 姓名%2 from %3) g) "
                        "select 部门, 姓名%4, ID from r union all "
                        "select t.部门, t.姓名%5, t.ID from Gmain t where t.ID = (select max(ID) from Gmain) order by ID")
      .arg(cells, seen, employees, picked, totals);
}

QString sheetFormat(const QList<PayItem>& others) {
  QString f = QStringLiteral("<　　部门　|<　姓名　|>　基本工资|>　计件工资|>　计时工资");
  for (const PayItem& i : others) f += QStringLiteral("　|>　") + i.name;
  return f + QStringLiteral("|>　应发工资　|>　应扣工资　|>　实发工资|>　ID");
}

// One row of the sheet as stored; an amount left empty stays null.
struct SheetLine {
  QString department, name;
  QVariant base, piece, time;
  QVariantList others;   // per summed item, its box's amount
  int id = 0;
};

// The amount columns of the other items, by their boxes.
QStringList otherColumns(const QList<int>& boxes) {
  QStringList out;
  for (const int box : boxes) out << QStringLiteral("A%1").arg(box);
  return out;
}

// The stored columns in the order the PostgreSQL statement yields them.
QStringList sheetColumns(const QList<int>& boxes) {
  return QStringList{QStringLiteral("部门"), QStringLiteral("姓名"), QStringLiteral("基本工资"), QStringLiteral("计件工资"),
                     QStringLiteral("计时工资")} +
         otherColumns(boxes) + QStringList{QStringLiteral("ID")};
}

db::Row sheetRow(const SheetLine& l, const QStringList& others) {
  db::Row row{{QStringLiteral("部门"), l.department},
              {QStringLiteral("姓名"), l.name},
              {QStringLiteral("基本工资"), l.base},
              {QStringLiteral("计件工资"), l.piece},
              {QStringLiteral("计时工资"), l.time}};
  for (qsizetype k = 0; k < others.size(); ++k) row.append({others[k], l.others[k]});
  row.append({QStringLiteral("ID"), l.id});
  return row;
}

// The sheet's rows and its total row as stored: the listed staff with their base wages, each
// name's sums on the first row of the name, then the totals. Each amount is rounded to cents by
// the number-format module.
db::RowSet sheetRows(db::Connection& business, const SheetRequest& r, const QList<int>& boxes) {
  QString otherSums;
  for (const int box : boxes) otherSums += QStringLiteral(",sum(A%1)").arg(box);
  const QList<NameSums> piece = readSums(business, QStringLiteral(",sum(合计金额)"), QStringLiteral("GjjLL"), r);
  if (betweenReads()) betweenReads()();
  const QList<NameSums> time = readSums(business, QStringLiteral(",sum(合计金额)"), QStringLiteral("GjsLL"), r);
  const QList<NameSums> other = boxes.isEmpty() ? QList<NameSums>() : readSums(business, otherSums, QStringLiteral("GqitaB"), r);

  QList<SheetLine> lines;
  QHash<QString, int> firstRow;
  double base = 0;
  for (const StaffRow& s : r.staff) {
    const QVariant wage = isEmpty(s.baseWage) ? QVariant() : QVariant(money(s.baseWage));
    SheetLine line{sheetOrEmpty(s.department), sheetOrEmpty(s.name), wage, {}, {}, QVariantList(boxes.size()), int(lines.size()) + 1};
    base += isEmpty(s.baseWage) ? 0 : money(s.baseWage);
    if (!firstRow.contains(line.name)) firstRow.insert(line.name, int(lines.size()));
    lines << line;
  }
  db::RowSet rows;
  if (lines.isEmpty()) return rows;
  SheetLine total{kSheetTotal, kSheetTotalName, fmt::roundMoney(base), {}, {}, QVariantList(boxes.size()), 0};
  // Piece-rate and time: the first row of the name takes the sum; the total row always shows.
  for (const auto& [list, column] : {std::pair{&piece, &SheetLine::piece}, std::pair{&time, &SheetLine::time}}) {
    double sum = 0;
    for (const NameSums& n : *list) {
      const auto at = firstRow.constFind(n.name);
      if (at == firstRow.cend()) continue;
      lines[*at].*column = isEmpty(n.sums.value(0)) ? QVariant() : QVariant(money(n.sums.value(0)));
      sum += money(n.sums.value(0));
    }
    total.*column = fmt::roundMoney(sum);
  }
  // Other items: only sums that hold a value; the total row shows every item, 0 too.
  QList<double> sums(boxes.size(), 0.0);
  for (const NameSums& n : other) {
    const auto at = firstRow.constFind(n.name);
    if (at == firstRow.cend()) continue;
    for (int k = 0; k < boxes.size(); ++k) {
      if (isEmpty(n.sums.value(k))) continue;
      lines[*at].others[k] = money(n.sums.value(k));
      sums[k] += money(n.sums.value(k));
    }
  }
  for (int k = 0; k < boxes.size(); ++k) total.others[k] = fmt::roundMoney(sums[k]);
  total.id = int(lines.size()) + 1;
  lines << total;
  const QStringList others = otherColumns(boxes);
  rows.reserve(lines.size());
  for (const SheetLine& line : lines) rows.add(sheetRow(line, others));
  return rows;
}

// The same rows computed by PostgreSQL in one statement and streamed into Gmain (sheetColumns()):
// the listed staff go to the server as arrays. A sum is rounded on its double's shortest decimal, half
// away from zero, as fmt::roundMoney rounds; the totals add the rounded cents exactly.
void streamSheet(db::Connection& business, db::Connection& work, const SheetRequest& r, const QList<int>& boxes) {
  using db::dialect::JsonType;
  const QList<db::dialect::JsonColumn> staffColumns = {{QStringLiteral("部门"), JsonType::Text},
                                                       {QStringLiteral("姓名"), JsonType::Text},
                                                       {QStringLiteral("基本"), JsonType::Number},
                                                       {QStringLiteral("首"), JsonType::Integer}};
  QList<QVariantList> staff;
  QSet<QString> named;
  for (const StaffRow& s : r.staff) {
    const QString name = sheetOrEmpty(s.name);
    staff << QVariantList{sheetOrEmpty(s.department), name, isEmpty(s.baseWage) ? QVariant() : QVariant(money(s.baseWage)),
                          named.contains(name) ? 0 : 1};
    named.insert(name);
  }
  QVariantList binds = db::dialect::arrayValues(business, staffColumns, staff);
  // Per name, each of `summed` (amount columns) summed as s0, s1, …: the lines grouped by their
  // bare name first (cheaper than grouping an expression), then a line without one under "".
  const auto sums = [&](const QString& alias, const QStringList& summed, const QString& table) {
    QString inner, outer;
    for (int k = 0; k < summed.size(); ++k) {
      inner += QStringLiteral(", sum(%1) as s%2").arg(summed[k]).arg(k);
      outer += QStringLiteral(", sum(s%1) as s%1").arg(k);
    }
    return QStringLiteral(", %1 as (select coalesce(姓名, '') as 名%2 from (select 姓名%3 from %4%5 group by 姓名) x group by 1)")
        .arg(alias, outer, inner, table, lineFilter(r, binds));
  };
  const auto rounded = [](const QString& v) { return QStringLiteral("round(cast(cast(%1 as text) as numeric), 2)").arg(v); };
  // Numbered by the server: cheaper than reading an array of the numbers.
  QString sql = QStringLiteral("with d as (select * from unnest(cast(? as text[]), cast(? as text[]), cast(? as double precision[]), "
                               "cast(? as bigint[])) with ordinality as d(部门, 姓名, 基本, 首, n))") +
                sums(QStringLiteral("p"), {QStringLiteral("合计金额")}, QStringLiteral("GjjLL")) +
                sums(QStringLiteral("t"), {QStringLiteral("合计金额")}, QStringLiteral("GjsLL"));
  QStringList otherSums;
  QString otherRounded, otherPicked, otherTotals;
  for (int k = 0; k < boxes.size(); ++k) {
    otherSums << QStringLiteral("A%1").arg(boxes[k]);
    otherRounded += QStringLiteral(", %1 as x%2").arg(rounded(QStringLiteral("o.s%1").arg(k))).arg(k);
    otherPicked += QStringLiteral(", x%1").arg(k);
    otherTotals += QStringLiteral(", coalesce(sum(x%1), 0)").arg(k);
  }
  if (!boxes.isEmpty()) sql += sums(QStringLiteral("o"), otherSums, QStringLiteral("GqitaB"));
  sql += QStringLiteral(", r as (select d.n, d.部门, d.姓名, d.基本, %1 as 件, %2 as 时%3 from d"
                        " left join p on d.首 = 1 and p.名 = d.姓名 left join t on d.首 = 1 and t.名 = d.姓名%4)")
             .arg(rounded(QStringLiteral("p.s0")), rounded(QStringLiteral("t.s0")), otherRounded,
                  boxes.isEmpty() ? QString() : QStringLiteral(" left join o on d.首 = 1 and o.名 = d.姓名"));
  sql += QStringLiteral(" select 部门, 姓名, 基本, 件, 时%1, n as ID from r union all select cast(? as text), cast(? as text), "
                        "coalesce(sum(cast(cast(基本 as text) as numeric)), 0), coalesce(sum(件), 0), coalesce(sum(时), 0)%2, "
                        "count(*) + 1 from r having count(*) > 0 order by ID")
             .arg(otherPicked, otherTotals);
  binds << kSheetTotal << kSheetTotalName;
  QList<db::StreamColumn> stored;
  for (const QString& c : sheetColumns(boxes)) stored << db::StreamColumn{c};
  db::streamRows(business, sql, binds, work, QStringLiteral("Gmain"), stored);
}

}  // namespace

void setBetweenSheetReads(std::function<void()> hook) { betweenReads() = std::move(hook); }

QList<StaffRow> staffInScope(db::Connection& c, const QString& department, const QString& employee, bool byDepartment) {
  ListSql l{QStringLiteral("select 员工名称, 部门, 基本工资 from ygzl where rtrim(是否在职) = ?"), {kSheetInService}};
  narrowToPeople(l, department, employee, QStringLiteral("员工名称"));
  l.sql += byDepartment ? QStringLiteral(" order by 部门, ID") : QStringLiteral(" order by ID");
  QSqlQuery q = c.select(l.sql, l.binds);
  QList<StaffRow> out;
  while (q.next()) out << StaffRow{q.value(0).toString(), q.value(1).toString(), q.value(2)};
  return out;
}

SheetRun runSheet(db::Connection& business, db::Connection& work, const SheetRequest& r) {
  SheetRun out;
  try {
    // One read moment: items, sums and, on PostgreSQL, the sheet statement see the same lines.
    db::ReadMoment moment(business);
    const QList<PayItem> items = itemsInUse(business);
    QList<PayItem> others;
    QList<int> boxes;   // per summed item, its box
    for (const PayItem& i : items)
      if (i.id > 2 && i.id < 16) {
        others << i;
        if (const int box = boxOf(i.code)) boxes << box;
      }
    out.format = sheetFormat(others);

    std::optional<db::Transaction> tx;
    if (business.isPostgres() && work.isSqlite()) {
      if (betweenReads()) betweenReads()();
      tx.emplace(work);
      work.execute(QStringLiteral("delete from Gmain"));
      streamSheet(business, work, r, boxes);
      moment.end();
    } else {
      const db::RowSet rows = sheetRows(business, r, boxes);
      moment.end();
      tx.emplace(work);
      work.execute(QStringLiteral("delete from Gmain"));
      db::insertRows(work, QStringLiteral("Gmain"), rows);
    }

    QList<std::pair<QString, QString>> zeroRows;
    out.sheet = {sheetStatement(items, out.refused, zeroRows), {}};
    for (int k = 1; k <= items.size(); ++k) out.amounts << itemCell(k);
    // A formula that divides by zero on a row leaves that cell empty and is told like a refused one.
    for (const auto& [name, count] : zeroRows)
      if (work.scalar(count).toInt() > 0) out.refused << name;
    // The sheet statement is prepared before the commit: one the database refuses undoes the run.
    work.select(out.sheet.sql + QStringLiteral(" limit 0"));
    tx->commit();
  } catch (const db::DbError& e) {
    out.error = e.text;
  }
  return out;
}

const QStringList& slipCells() {
  static const QStringList cells = [] {
    QStringList c;
    for (char ch = 'A'; ch <= 'T'; ++ch) c << QString(QLatin1Char(ch));
    for (int k = 21; k <= 30; ++k) c << QStringLiteral("C%1").arg(k);
    return c;
  }();
  return cells;
}

QString buildSlips(db::Connection& work, const QStringList& captions, const QList<QStringList>& rows, const QString& heading) {
  // A cell past the last one the table holds is dropped, never written over another column.
  const int cells = int(std::min<qsizetype>(captions.size() + 1, slipCells().size()));
  db::RowSet out;
  out.reserve(2 * rows.size());
  int n = 0, k = 0;
  for (const QStringList& row : rows) {
    ++k;
    db::Row caption, value;
    caption.reserve(cells + 4);
    value.reserve(cells + 4);
    for (int c = 0; c < cells; ++c) {
      caption.append({slipCells().at(c), c < captions.size() ? captions.at(c) : QStringLiteral("签名")});
      value.append({slipCells().at(c), c < captions.size() ? row.value(c) : QStringLiteral("　")});
    }
    caption << db::Field{QStringLiteral("ID"), ++n} << db::Field{QStringLiteral("Y"), k} << db::Field{QStringLiteral("X"), {}}
            << db::Field{QStringLiteral("W"), heading};
    value << db::Field{QStringLiteral("ID"), ++n} << db::Field{QStringLiteral("Y"), {}} << db::Field{QStringLiteral("X"), k}
          << db::Field{QStringLiteral("W"), {}};
    out.add(caption);
    out.add(value);
  }
  try {
    db::Transaction tx(work);
    work.execute(QStringLiteral("delete from gmaintemp"));
    db::insertRows(work, QStringLiteral("gmaintemp"), out);
    tx.commit();
  } catch (const db::DbError& e) {
    return e.text;
  }
  return {};
}

}  // namespace payroll
