#include "core/DocumentIndex.h"

#include <QSqlQuery>

#include "core/DocumentLine.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace docs {

const int kMaxSerial = 9999;

const QList<DocumentType>& documentTypes() {
  static const QList<DocumentType> types = {
      {"CD", "采购订单", "CgDinDan", "CgddB"},   {"SH", "采购收货", "shouhuo", "Csouhuo"},
      {"TH", "采购退货", "tuihuo", "Ctuihuo"},   {"FK", "采购付款", "FuKuan", "Fukuan"},
      {"XD", "销售订单", "XsDD", "XsDDb"},       {"KD", "销售开单", "XSkaidan", "xskd"},
      {"XK", "现款销售", "XKXS", "XKXSb"},       {"XT", "销售退货", "XSth", "XStuihuo"},
      {"SK", "销售收款", "XSsoukuan", "xsfukuan"}, {"LL", "领料", "linliao", "Clinliao"},
      {"TL", "退料", "tuiliao", "Ctuiliao"},     {"DB", "仓库调拔", "CKdiaobo", "Cdiaobo"},
      {"PD", "库存盘点", "CcPandian", "Kcpd"},   {"SJ", "生产计划", "SenchanJH", "ScJH"},
      {"YL", "用料计划", "SCYLjh", "ScylJH"},    {"WG", "产品完工", "SCcpwgD", "scwgb"},
      {"JC", "入库单", "ChanPinJC", "CPjc"},
  };
  return types;
}

const DocumentType* typeByPrefix(const QString& prefix) {
  for (const DocumentType& t : documentTypes())
    if (t.prefix.compare(prefix.trimmed(), Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

const DocumentType* typeByForm(const QString& form) {
  for (const DocumentType& t : documentTypes())
    if (t.form == form) return &t;
  return nullptr;
}

const DocumentType* typeByKind(const QString& kind) {
  for (const DocumentType& t : documentTypes())
    if (t.kind == kind) return &t;
  return nullptr;
}

QString dayFullMessage() { return QStringLiteral("当日该类单据已满9999张！"); }
QString renumberQuestion() { return QStringLiteral("当前单号已有，现当前单号系统已自动更改，现在是否保存？"); }

QString numberHead(const QString& prefix, const QDate& date) {
  return prefix + '-' + Clock::dateText(date) + '-';
}

int serialOf(const QString& number, const QString& head) {
  const QString n = number.trimmed();
  if (n.size() != head.size() + 4 || !n.startsWith(head)) return 0;
  bool ok = false;
  const int s = n.right(4).toInt(&ok);
  return ok && s > 0 ? s : 0;
}

std::optional<QString> numberAfter(const QString& number) {
  const QString n = number.trimmed();
  if (n.size() < 4) return std::nullopt;
  bool ok = false;
  const int s = n.right(4).toInt(&ok);
  if (!ok || s + 1 > kMaxSerial) return std::nullopt;
  return n.left(n.size() - 4) + QStringLiteral("%1").arg(s + 1, 4, 10, QLatin1Char('0'));
}

namespace {
// Numbers of one type and day, highest first; only those of the well-formed 18-character shape
// count, so a number of another shape never breaks the rule.
QString highest(db::Connection& c, const DocumentType& type, const QDate& date, const QString& from) {
  const QString head = numberHead(type.prefix, date);
  QSqlQuery q = c.select(QStringLiteral("select 单号 from SearchDG where 日期 = ? and 业务类型 = ? and 单号 >= ? "
                                        "and substr(单号, 1, 14) = ? order by 单号 desc"),
                         {Clock::dateText(date), type.kind, from, head});
  while (q.next()) {
    const QString n = q.value(0).toString();
    if (serialOf(n, head) > 0) return n.trimmed();
  }
  return {};
}
// highestFrom after a failed attempt, outside its transaction; empty when it cannot be read either.
QString takenFrom(db::Connection& c, const DocumentType& type, const QDate& date, const QString& number) {
  try {
    return highest(c, type, date, number.trimmed());
  } catch (const db::DbError&) {
    return {};
  }
}
}  // namespace

std::optional<QString> nextNumber(db::Connection& c, const DocumentType& type, const QDate& date) {
  const QString head = numberHead(type.prefix, date);
  const QString top = highest(c, type, date, head);
  if (top.isEmpty()) return head + QStringLiteral("0001");
  return numberAfter(top);
}

QString highestFrom(db::Connection& c, const DocumentType& type, const QDate& date, const QString& number) {
  return highest(c, type, date, number.trimmed());
}

namespace {
// An index row whose document has no stored lines (only data from before atomic saves can hold
// one) is passed over, as if it were not there. The line table comes from the fixed type list.
QString hasLines(const DocumentType& type) {
  return QStringLiteral("exists (select 1 from %1 where %1.单号 = SearchDG.单号)").arg(type.lineTable);
}
}  // namespace

QString previousStored(db::Connection& c, const DocumentType& type, const QDate& date, const QString& number) {
  QSqlQuery q = c.select(QStringLiteral("select 单号 from SearchDG where 日期 <= ? and 单号 < ? and 业务类型 = ? "
                                        "and %1 order by 单号 desc limit 1")
                             .arg(hasLines(type)),
                         {Clock::dateText(date), number, type.kind});
  return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString nextStored(db::Connection& c, const DocumentType& type, const QDate& date, const QString& number) {
  QSqlQuery q = c.select(QStringLiteral("select 单号 from SearchDG where 日期 >= ? and 单号 > ? and 业务类型 = ? "
                                        "and %1 order by 单号 limit 1")
                             .arg(hasLines(type)),
                         {Clock::dateText(date), number, type.kind});
  return q.next() ? q.value(0).toString().trimmed() : QString();
}

void lockNumber(db::Connection& c, const QString& number) {
  db::dialect::lockUntilCommit(c, db::dialect::Lock::DocumentNumber, number.trimmed());
}

SaveOutcome saveNumbered(db::Connection& c, const DocumentType& type, const QDate& date, const QString& number,
                         const std::function<bool(const QString&)>& confirmRenumber,
                         const std::function<void(const QString&)>& write) {
  const QString head = numberHead(type.prefix, date);
  QString current = number.trimmed();
  const auto full = [] { return SaveOutcome{SaveOutcome::Refused, {}, dayFullMessage(), QStringLiteral("保存")}; };
  // Every clash renews the number above the one that clashed, so this ends at the day's last serial.
  for (;;) {
    QString taken;
    try {
      db::Transaction tx(c);
      if (serialOf(current, head) == 0) {
        // No usable number on the form (the day was full when it was drawn): draw one now.
        const auto next = nextNumber(c, type, date);
        if (!next) return full();
        current = *next;
      }
      lockNumber(c, current);
      taken = highestFrom(c, type, date, current);
      if (taken.isEmpty()) {
        write(current);
        tx.commit();
        return {SaveOutcome::Saved, current, {}, {}};
      }
    } catch (const Refusal& r) {
      return {SaveOutcome::Refused, current, r.message, r.title, r.keepForm};
    } catch (const NumberTaken&) {
      // Stored elsewhere between the re-check and the insert; it may even be deleted again by now.
      taken = takenFrom(c, type, date, current);
    } catch (const db::DbError& e) {
      if (e.outcomeUnknown) {
        // COMMIT went out and its answer was lost or given up. Once the connection is back and the
        // session that sent it has ended (the reconnect ends it first: it may still be committing),
        // the index says whether the document stands. Never "failed" for one that is stored, nor
        // "saved" for one that is not.
        try {
          if (isStored(c, current)) return {SaveOutcome::Saved, current, {}, {}};
        } catch (const db::DbError& again) {
          return {SaveOutcome::Unknown, current, unknownOutcome(QStringLiteral("保存"), current, again.text), QStringLiteral("保存")};
        }
        return {SaveOutcome::Failed, current, QStringLiteral("保存失败：") + e.text, QStringLiteral("保存")};
      }
      // A lost connection stored nothing (the server rolls its transaction back) and has nothing to read.
      if (e.connectionLost()) return {SaveOutcome::Failed, current, QStringLiteral("保存失败：") + e.text, QStringLiteral("保存")};
      // Any statement of the save may meet the unique index: that is a clash, even when the number
      // has gone again by now; another failure is one only when its number is not taken now.
      taken = takenFrom(c, type, date, current);
      if (taken.isEmpty() && !e.isUniqueViolation())
        return {SaveOutcome::Failed, current, QStringLiteral("保存失败：") + e.text, QStringLiteral("保存")};
    }
    const auto renewed = numberAfter(taken.isEmpty() ? current : taken);
    if (!renewed) return full();
    current = *renewed;
    if (!confirmRenumber(current)) return {SaveOutcome::Declined, current, {}, {}};
  }
}

bool isStored(db::Connection& c, const QString& number) {
  return c.scalar(QStringLiteral("select 1 from SearchDG where 单号 = ?"), {number.trimmed()}).isValid();
}

QString unknownOutcome(const QString& action, const QString& number, const QString& reason) {
  return QStringLiteral("无法确认单据 %1 是否已%2：%3\n请在与服务器的连接恢复后按单号查看，不要重复录入。")
      .arg(number.trimmed(), action, reason);
}

SaveOutcome saveDocument(db::Connection& c, const DocumentType& type, const DocumentHeader& header,
                         const std::function<bool(const QString&)>& confirmRenumber,
                         const std::function<void(const DocumentHeader&)>& write) {
  return saveHeader(c, type, header, header.number, confirmRenumber, write);
}

}  // namespace docs
