/*
 * Carries out a search on a monthly summary by rewriting the mh marks of its work table in one
 * transaction, after which the window reads its rows again. The dialog's criteria arrive trimmed
 * through FindGoods and end in one update whose conditions are joined with "and".
 */
#include "reports/MonthlyReportFind.h"

#include "core/Session.h"
#include "db/Schema.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "widgets/report/ReportWindow.h"

// The window is also the QObject parent, so this object is deleted with it.
MonthlyReportFind::MonthlyReportFind(ReportWindow* window, const QString& workTable, bool byProcessor)
    : QObject(window), window_(window), table_(workTable), byProcessor_(byProcessor) {}

OutsourcedReportFind::OutsourcedReportFind(ReportWindow* window)
    : MonthlyReportFind(window, QStringLiteral("FwxJS_T"), true) {}

// The warehouse text counts as the processor only when byProcessor_ is set; otherwise an empty one
// is passed and sets no condition.
void MonthlyReportFind::FindGoods(const GoodsFindCriteria& c) {
  CaYclZm(c.code.trimmed(), c.name.trimmed(), c.attribute.trimmed(), c.category.trimmed(),
          byProcessor_ ? c.warehouse.trimmed() : QString());
}

void MonthlyReportFind::CaYclZm(const QString& code, const QString& name, const QString& attribute,
                                const QString& category, const QString& processor) {
  // The table name goes into the statement text, so a name the schema does not know ends here.
  if (!app::session().hasWorking() || !db::isKnownTable(table_, db::Store::Work)) return;
  db::Connection& work = app::tempConnection();
  bool found = false;
  const bool byText = !code.isEmpty() || !name.isEmpty();
  try {
    db::Transaction tx(work);
    // Hiding the whole table first makes each search start afresh instead of narrowing the one
    // before.
    work.execute(QStringLiteral("update %1 set mh = 1").arg(table_));
    QString sql = QStringLiteral("update %1 set mh = 0 where 1=1").arg(table_);
    QVariantList binds;
    // Each condition adds its placeholder and its value together, which keeps the two in the same
    // order.
    if (!processor.isEmpty()) {
      sql += QStringLiteral(" and 加工单位 = ?");
      binds << processor;
    }
    if (!attribute.isEmpty()) {
      sql += QStringLiteral(" and 货品属性 = ?");
      binds << attribute;
    }
    if (!category.isEmpty() && category != QStringLiteral("<全部货品类别>")) {
      sql += QStringLiteral(" and 货品类别 = ?");
      binds << category;
    }
    if (byText) {
      sql += QStringLiteral(" and ") + db::dialect::contains(work, code.isEmpty() ? QStringLiteral("品名规格") : QStringLiteral("编码"));
      binds << (code.isEmpty() ? name : code);
    }
    // A miss by attribute, category or processor alone leaves the list empty, without a message.
    found = work.execute(sql, binds) > 0;
    // A search by code or name that finds nothing shows every row.
    if (!found && byText) work.execute(QStringLiteral("update %1 set mh = 0").arg(table_));
    tx.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("查找失败：") + e.text, QStringLiteral("查找"));
    return;
  }
  window_->reread();
  if (!found && byText) ui::msgBox(QStringLiteral("没找到！"), QStringLiteral("查找"));
}
