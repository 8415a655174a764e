// The report commands and printed layouts of a partner ledger's book, detail and running
// account. The prints read the work tables, so amounts keep their signs.
#include "platform/Report.h"
#include "widgets/DataEnvironment.h"
#include "widgets/LedgerForms.h"

namespace {

using report::Align;

report::Column amount(const QString& caption, const QString& field, const QString& format, bool total = false) {
  report::Column c = report::column(caption, field, 1300, Align::Right, format);
  c.total = total;
  return c;
}

QList<report::Column> postingColumns(const LedgerKind& k, bool totals, const QString& balanceFormat) {
  const QString money = QStringLiteral("0.00");
  return {report::column(QStringLiteral("记账日期"), QStringLiteral("记帐日期"), 1100),
          report::column(QStringLiteral("业务类别"), QStringLiteral("业务类别"), 1300),
          report::column(QStringLiteral("单号"), QStringLiteral("单号"), 1900),
          amount(k.advance, k.advance, money, totals),
          amount(k.increase, k.increase, money, totals),
          amount(k.settled, k.settled, money, totals),
          amount(QStringLiteral("期末结存金额"), QStringLiteral("期末结存金额"), balanceFormat)};
}

QList<report::Field> periodFields(int line) {
  return {report::Field{QString(), QStringLiteral("tim1"), line}, report::Field{QStringLiteral("至 "), QStringLiteral("tim2"), line}};
}

}  // namespace

void addLedgerReports(const LedgerKind& k) {
  using dataenv::Source;
  dataenv::addCommand(dataenv::plainCommand(k.bookCommand, Source::Work,
                                            QStringLiteral("select * from %1 order by ID").arg(k.bookTable)));
  dataenv::Command detail = dataenv::plainCommand(k.detailCommand, Source::Work,
                                                  QStringLiteral("select * from %1 order by ID").arg(k.detailTable));
  detail.groupBy = QStringList{k.partner, QStringLiteral("tim1"), QStringLiteral("tim2")};
  dataenv::addCommand(detail);
  dataenv::Command running = dataenv::plainCommand(
      k.runningCommand, Source::Work, QStringLiteral("select * from %1 order by %2 desc, ID").arg(k.detailTable, k.partner));
  running.groupBy = QStringList{QStringLiteral("tim1"), QStringLiteral("tim2")};
  dataenv::addCommand(running);

  dataenv::addLayout(k.bookLayout, k.bookCommand, [k] {
    report::Layout l;
    l.name = k.bookLayout;
    l.caption = l.title = k.bookTitle;
    const QString money = QStringLiteral("0.00");
    l.columns = {report::column(k.partner, k.partner, 1800), amount(QStringLiteral("期初结存"), QStringLiteral("期初结存"), money),
                 amount(k.bookIncrease, k.bookIncrease, money), amount(k.bookSettled, k.bookSettled, money),
                 amount(k.bookClosing, k.bookClosing, money)};
    return l;
  });
  dataenv::addLayout(k.detailLayout, k.detailCommand, [k] {
    report::Layout l;
    l.name = k.detailLayout;
    l.caption = k.detailReportCaption;
    l.title = k.detailCaption;
    l.columns = postingColumns(k, true, QStringLiteral("#,##0.00"));
    l.groupHeader = {report::Field{k.partner + QStringLiteral(":"), k.partner, 0}};
    l.groupHeader << periodFields(1);
    l.groupTotalCaption = QStringLiteral("合计:");
    return l;
  });
  dataenv::addLayout(k.runningLayout, k.runningCommand, [k] {
    report::Layout l;
    l.name = k.runningLayout;
    l.caption = k.runningReportCaption;
    l.title = k.runningCaption;
    l.columns = postingColumns(k, false, QStringLiteral("0.00"));
    l.groupHeader = periodFields(0);
    return l;
  });
}
