/*
 * Moves tools between a warehouse's stock and the people who hold them, and builds the queries
 * that list the result. Both lend and settle parse the typed quantity, post the stock and stop if
 * that is refused, then write the loan in gongumx and its movement in GgMX_M; the commit comes
 * last, so a refusal part-way commits nothing. The loan's stamp 借出时间 ties the two tables together:
 * settle finds the loan by it and loanJournal gathers the movements by it. The query builders only
 * assemble text and binds and leave the reading to the caller.
 */
#include "warehouse/ToolLending.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "core/Protocols.h"
#include "core/Stock.h"
#include "core/TreeCode.h"
#include "masterdata/GoodsService.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace tools {

namespace {

// These texts are matched against stored rows, so a changed spelling would no longer find the rows
// already written.
const QString ToolsCategory = QStringLiteral("工具类");
const QString Lent = QStringLiteral("借出");
const QString Issued = QStringLiteral("领用");
constexpr int MaxDigits = 15;        // whole numbers a double holds exactly
constexpr int MaxSecondsAhead = 3600;

// Trimmed and never null: a null text would be stored as NULL.
QString t(const QString& s) {
  const QString r = s.trimmed();
  return r.isNull() ? QStringLiteral("") : r;
}

Outcome refused(const QString& text, const QString& title) { return {false, text, title}; }

Outcome fromVerdict(const stock::Verdict& v) {
  // value(0) yields an empty notice when the verdict carries none, where indexing would run past
  // the list.
  const stock::Notice n = v.notices.value(0);
  return refused(n.text, n.title);
}

// Who moves which tools, from which warehouse: the columns a loan and its journal line share.
db::Row movedTools(const ToolsDialogValues& v, double qty) {
  // The quantity comes in as the parsed number, not as the dialog's text, so the loan and its
  // journal line hold the same figure.
  return {{QStringLiteral("部门"), t(v.department)}, {QStringLiteral("姓名"), t(v.employee)},
          {QStringLiteral("仓库"), t(v.warehouse)},  {QStringLiteral("货品编码"), t(v.code)},
          {QStringLiteral("工具名"), t(v.name)},     {QStringLiteral("数量"), qty},
          {QStringLiteral("单位"), t(v.unit)}};
}

// Inserts the loan row at the first second from `from` on that no other loan holds; a loan of
// another workstation at that second, committed or not, sends it on to the next. Returns the key.
QString insertLoan(db::Connection& c, const ToolsDialogValues& v, double qty, const QDateTime& from) {
  const bool issue = v.issue;
  // With loans already at 10:00:00 and 10:00:01, a loan begun at 10:00:00 gets 10:00:02. After an
  // hour of taken seconds the search gives up with a DbError, which lend turns into its failure
  // message.
  for (int ahead = 0; ahead < MaxSecondsAhead; ++ahead) {
    const QString at = Clock::stamp(from.addSecs(ahead));
    // An issue is stored with 未还 at 0 because nothing is expected back; that keeps it out of
    // openLoans and of the open-only search.
    const int added = db::insertRowUnlessTaken(c, QStringLiteral("gongumx"),
                                               movedTools(v, qty) + db::Row{{QStringLiteral("借出时间"), at},
                                                                            {QStringLiteral("属性"), issue ? Issued : Lent},
                                                                            {QStringLiteral("未还"), issue ? 0.0 : qty}});
    if (added == 1) return at;
  }
  throw db::DbError(QStringLiteral("没有空闲的借出时间"));
}

// `at` is the moment of this movement and `loanTime` the key of the loan it belongs to; they are
// equal on the line that lend writes.
void insertJournal(db::Connection& c, const ToolsDialogValues& v, double qty, const QString& at, const QString& kind,
                   const QString& loanTime) {
  db::insertRow(c, QStringLiteral("GgMX_M"),
                movedTools(v, qty) + db::Row{{QStringLiteral("时间"), at},
                                             {QStringLiteral("属性"), kind},
                                             {QStringLiteral("借出时间"), loanTime}});
}

// Appends " and <column> = ?" for each non-empty field, trailing blanks of the stored text ignored.
void addFields(Query& q, const QList<QPair<QString, QString>>& fields) {
  for (const auto& [column, value] : fields)
    if (!value.trimmed().isEmpty()) {
      // The column name goes into the SQL text itself, so it must be a constant of this code; only
      // the value is bound. Text and bind are added together to keep the placeholders in step.
      q.rowsFrom += QStringLiteral(" and ") + db::dialect::rtrimEquals(column);
      q.binds << value.trimmed();
    }
}

// The tree code of the tools category, or empty text when there is no such category, which
// isToolCategory reports as nullopt.
QString toolsRoot(db::Connection& c) {
  return c.scalar(QStringLiteral("select tree from leibie where ") + db::dialect::rtrimEquals(QStringLiteral("货品类别")),
                  {ToolsCategory})
      .toString()
      .trimmed();
}

}  // namespace

std::optional<double> wholeQuantity(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  QString s = text.trimmed();
  // At least one digit is required, so empty text, a sign or a decimal point gives nullopt.
  // Leading zeros go before the length is checked: "007" is 7, and "000" keeps its last digit and
  // is 0.
  if (!digits.match(s).hasMatch()) return std::nullopt;
  while (s.size() > 1 && s.startsWith(QLatin1Char('0'))) s.remove(0, 1);
  if (s.size() > MaxDigits) return std::nullopt;
  return s.toDouble();
}

Outcome lend(db::Connection& c, const ToolsDialogValues& v) {
  const auto qty = wholeQuantity(v.quantity);
  if (!qty) return refused(QStringLiteral("请添写完整或正确！"), QStringLiteral("工具"));
  try {
    db::Transaction tx(c);
    const stock::Verdict moved = stock::lendStock(c, t(v.code), *qty, t(v.warehouse));
    if (moved.status != stock::Ok) return fromVerdict(moved);
    // The journal line needs the key that insertLoan really obtained, which may be later than the
    // current second, so the loan is written first.
    const QString at = insertLoan(c, v, *qty, Clock::now());
    insertJournal(c, v, *qty, at, v.issue ? Issued : Lent, at);
    tx.commit();
  } catch (const db::DbError& e) {
    return refused(QStringLiteral("保存失败：") + e.text, QStringLiteral("工具借出"));
  }
  return {true, QStringLiteral("借出成功!"), QStringLiteral("工具借出")};
}

Outcome settle(db::Connection& c, const ToolsDialogValues& v) {
  const auto qty = wholeQuantity(v.quantity);
  if (!qty) return refused(QStringLiteral("请添写完整或正确！"), QStringLiteral("工具"));
  // wholeQuantity accepts "0", so a settlement has to refuse it separately.
  if (*qty <= 0) return refused(QStringLiteral("请输入大于0的值"), QStringLiteral("工具"));
  const QString loanTime = t(v.loanTime);
  try {
    db::Transaction tx(c);
    const stock::Verdict moved =
        stock::settleStock(c, t(v.code), *qty, t(v.warehouse), v.scrap ? stock::Settle::Scrap : stock::Settle::Return);
    // The stock has been posted by now, before the loan is looked at. Each refusal further down
    // therefore has to return ahead of the commit.
    if (moved.status != stock::Ok) return fromVerdict(moved);
    // Two loans can never share a key; an issue (领用) is no loan to settle.
    QSqlQuery loan = c.select(QStringLiteral("select ID, 未还 from gongumx where 借出时间 = ? and 属性 = ?") +
                                  db::dialect::forUpdate(c),
                              {loanTime, Lent});
    int found = 0;
    qlonglong id = 0;
    double open = 0;
    while (loan.next()) {
      ++found;
      id = loan.value(0).toLongLong();
      open = loan.value(1).toDouble();
    }
    // Exactly one lent row must carry the key. None means a wrong key or an issue; several would
    // leave it unclear which loan to reduce.
    if (found != 1) return refused(QStringLiteral("借出记录中没有找到或出错！"), QStringLiteral("工具"));
    // The stored remainder is a double, so it is rounded before the comparison; a tiny binary
    // residue would otherwise refuse the return of the last piece.
    if (*qty > fmt::roundQuantity(open))
      return refused(QStringLiteral("还入的数量大于未还的数量 [") + QString::number(open, 'f', QLocale::FloatingPointShortest) +
                         QStringLiteral("]"),
                     QStringLiteral("工具"));
    // The database does the subtraction, so part returns add up: a loan of 5 with 2 returned stays
    // open at 3, and leaves the open list when it reaches 0.
    c.execute(QStringLiteral("update gongumx set 未还 = 未还 - ? where ID = ?"), {*qty, id});
    // A loan pushed to a later second by a clash is never settled before it was made.
    const QString now = Clock::stamp(Clock::now());
    // The stamps have fixed width and run from year to second, so the greater text is also the
    // later time.
    insertJournal(c, v, *qty, std::max(now, loanTime), v.scrap ? QStringLiteral("报废") : QStringLiteral("还入"), loanTime);
    tx.commit();
  } catch (const db::DbError& e) {
    return refused(QStringLiteral("还入失败！") + e.text, QStringLiteral("工具还入"));
  }
  return {true, QStringLiteral("还入成功!"), QStringLiteral("工具")};
}

std::optional<QString> toolsCondition(db::Connection& c, QVariantList& binds) {
  const QString condition = goods::categorySubtreeCondition(c, ToolsCategory, binds);
  // An empty condition means there is no tools category. Passing it on would leave a dangling
  // "and" in stockList.
  if (condition.isEmpty()) return std::nullopt;
  return condition;
}

std::optional<bool> isToolCategory(db::Connection& c, const QString& category) {
  const QString root = toolsRoot(c);
  if (root.isEmpty()) return std::nullopt;
  // Counts the rows that have this name and also lie in the tools subtree. The binds follow the
  // placeholders: name first, then subtree.
  const int found = c.scalar(QStringLiteral("select count(*) from leibie where ") +
                                 db::dialect::rtrimEquals(QStringLiteral("货品类别")) + QStringLiteral(" and ") +
                                 treecode::subtreeCondition(QStringLiteral("tree"), root),
                             {category.trimmed(), treecode::subtreeBind(root)})
                        .toInt();
  return found == 1;
}

Query stockList(const QString& toolsCondition, const QVariantList& toolsBinds, const QString& code, const QString& name) {
  // The goods attribute is bound ahead of toolsBinds because its placeholder comes first in the
  // text.
  Query q{QStringLiteral("FCkuchun where rtrim(货品属性) = ? and 库存数量 > 0 and ") +
              toolsCondition,
          QVariantList{QStringLiteral("辅助材料")} + toolsBinds};
  // A code takes precedence: with both code and name given, the name is ignored. With neither,
  // addFields adds nothing and the whole stock on hand is listed.
  if (!code.trimmed().isEmpty())
    addFields(q, {{QStringLiteral("货品编码"), code}});
  else
    addFields(q, {{QStringLiteral("品名规格"), name}});
  q.rowsFrom += QStringLiteral(" order by 分仓库名, 货品编码");
  return q;
}

Query openLoans() {
  return {QStringLiteral("gongumx where 未还 > 0 order by 部门, 姓名, 货品编码, 借出时间"), {}};
}

Query loanSearch(const ToolsDialogValues& v) {
  // The fixed first condition lets every later one start with " and ". It also leaves out rows
  // with an empty department.
  Query q{QStringLiteral("gongumx where 部门 <> ''"), {}};
  addFields(q, {{QStringLiteral("部门"), v.department},
                {QStringLiteral("姓名"), v.employee},
                {QStringLiteral("仓库"), v.warehouse},
                {QStringLiteral("货品编码"), v.code},
                {QStringLiteral("工具名"), v.name}});
  if (!v.allLoans) {
    q.rowsFrom += QStringLiteral(" and 属性 = ?");
    q.binds << (v.issue ? Issued : Lent);
    // Open-only applies to loans alone; issues are stored with nothing open, so the filter would
    // empty their list.
    if (!v.issue && v.openOnly) q.rowsFrom += QStringLiteral(" and 未还 > 0");
  }
  q.rowsFrom += QStringLiteral(" order by 部门, 姓名, 货品编码, 借出时间");
  return q;
}

Query loanJournal(const QString& loanTime) {
  // ID comes last in the order so that movements within the same second keep a fixed sequence.
  return {QStringLiteral("GgMX_M where 借出时间 = ? order by 部门, 姓名, 货品编码, 时间, ID"), {loanTime}};
}

Query journalSearch(const ToolsDialogValues& v) {
  Query q{QStringLiteral("GgMX_M where 部门 <> ''"), {}};
  addFields(q, {{QStringLiteral("部门"), v.department},
                {QStringLiteral("姓名"), v.employee},
                {QStringLiteral("仓库"), v.warehouse},
                {QStringLiteral("货品编码"), v.code}});
  // An empty kind means all movements; otherwise it must be spelled as the journal stores it.
  if (!v.kind.isEmpty()) {
    q.rowsFrom += QStringLiteral(" and 属性 = ?");
    q.binds << v.kind;
  }
  if (v.dateRange) {
    // 时间 is "yyyy/mm/dd hh:mm:ss": the upper bound "<date> 24" takes in the whole last day.
    q.rowsFrom += QStringLiteral(" and 时间 >= ? and 时间 <= ?");
    // As text, "2024/03/01" sorts before every time on that day, and "2024/03/31 24" after
    // "2024/03/31 23:59:59".
    q.binds << Clock::dateText(v.from) << Clock::dateText(v.to) + QStringLiteral(" 24");
  }
  q.rowsFrom += QStringLiteral(" order by 部门, 姓名, 货品编码, 时间, ID");
  return q;
}

}  // namespace tools
