// LORVAN_DB_TEST
// Every window that builds (each registered report, the monthly summaries among them, the pay sheet
// and the progress view) with a statement of its build failing: exactly one message, which tells
// the fault, no 完成 in the status bar, and nothing on that acts on a result (print, export, the
// closing's save, the pay slips). A first build that fails leaves those off; a rebuild that fails
// after one that succeeded leaves them as that one left them.
#include <QtTest>

#include <QPushButton>
#include <QRegularExpression>

#include "core/StatusPanel.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "shell/MenuTable.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "widgets/form/Forms.h"

namespace {

struct BuildingWindow {
  QString form;
  QStringList needResult;                   // the buttons that act on a built result
  std::function<QWidget*()> firstBuild;     // opens the window as a person does, up to its first build
  std::function<void(QWidget*)> rebuild;
};

const QDate kFrom(2024, 5, 1), kTo(2024, 5, 31);

// As the menu opens the report when it has an item, else as a drill-down does; a report that waits
// for its first query gets it.
QWidget* openReport(const QString& form) {
  const MenuItem* item = nullptr;
  for (const MenuItem& m : menuItems())
    if (m.form == form && (m.how == MenuOpen::Report || m.how == MenuOpen::ReportNoFocus)) item = &m;
  if (item)
    openMenuItem(*item);
  else
    Forms::show(form);
  auto* w = testing::loadedReport(form);
  if (!w) return nullptr;
  const ReportSpec& def = w->definition();
  bool keys = false;
  for (const ReportFilter& f : def.filters) keys = keys || f.kind == ReportFilter::Kind::Key;
  if (keys)
    w->showFor({{QStringLiteral("客户"), QStringLiteral("宏达")}, {QStringLiteral("供应商"), QStringLiteral("宏达")}}, kFrom, kTo);
  else if (!def.buildOnLoad)
    w->Command4_Click();
  return w;
}

QList<BuildingWindow> buildingWindows() {
  QList<BuildingWindow> out;
  for (const QString& name : ReportWindow::registered()) {
    const ReportSpec def = ReportWindow::definitionOf(name);
    BuildingWindow b{name, {}, [name] { return openReport(name); },
                     [](QWidget* w) { static_cast<ReportWindow*>(w)->Command4_Click(); }};
    for (const ReportButton& button : def.buttons)
      // A print of the work table prints the last build that succeeded, as it stands.
      if (button.does == ReportButton::Does::Export || (button.does == ReportButton::Does::Print && !def.printsTable) ||
          button.onBuiltRows)
        b.needResult << button.name;
    out << b;
  }
  const auto refresh = [](QWidget* w) { testing::click(w, QStringLiteral("Command4")); };
  out << BuildingWindow{QStringLiteral("JGzGL"), {QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command5")},
                        [refresh] {
                          QWidget* w = Forms::show(QStringLiteral("JGzGL"));
                          refresh(w);
                          return w;
                        },
                        refresh};
  out << BuildingWindow{QStringLiteral("SCJd"), {QStringLiteral("Command1")}, [] { return Forms::show(QStringLiteral("SCJd")); }, refresh};
  return out;
}

// The enabled state of each button, as "name on" or "name off".
QStringList states(QWidget* w, const QStringList& buttons) {
  QStringList out;
  for (const QString& b : buttons)
    out << b + (testing::control<QPushButton>(w, b)->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
  return out;
}

}  // namespace

class FailedBuildsTest : public testing::FormTest {
  Q_OBJECT
  QStringList statusTexts;

  // Statements counted over `act` (the transaction's own begin and end aside, whose failure the
  // guard handles): the index (from 1) of the last, and of the first of the last transaction, the
  // build's own (0 for none).
  std::pair<int, int> statementsOf(const std::function<void()>& act) {
    db::Connection::countStatements();
    act();
    db::Connection::disarmFaults();
    static const QRegularExpression control(QStringLiteral("^\\s*(begin|commit|rollback|savepoint|release|end)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QList<db::Connection::TracedStatement> trace = db::Connection::statementTrace();
    QList<int> aims;
    for (int i = 0; i < trace.size(); ++i)
      if (!control.match(trace.at(i).sql).hasMatch()) aims << i;
    if (aims.isEmpty()) return {0, 0};
    qsizetype k = aims.size() - 1;
    while (k >= 0 && trace.at(aims.at(k)).depth == 0) --k;
    while (k > 0 && trace.at(aims.at(k - 1)).depth > 0) --k;
    return {aims.last() + 1, k >= 0 ? aims.at(k) + 1 : 0};
  }

  // Runs `act` with statement `n` failing; an empty string, or what went wrong.
  QString failing(int n, const std::function<void()>& act) {
    driver->clear();
    statusTexts.clear();
    db::Connection::failStatement(n);
    act();
    db::Connection::disarmFaults();
    if (!db::Connection::faultFired()) return QStringLiteral("statement %1 never ran").arg(n);
    if (driver->messages.size() != 1) return QStringLiteral("told %1 times: ").arg(driver->messages.size()) + driver->texts().join(" / ");
    if (!driver->lastText().contains(QStringLiteral("模拟故障"))) return QStringLiteral("told: ") + driver->lastText();
    // The texts of the last run (each begins with a blank text): an earlier one may have finished.
    const QStringList last = statusTexts.mid(statusTexts.lastIndexOf(QString(29, QLatin1Char(' '))) + 1);
    if (last.contains(QStringLiteral("完成"))) return QStringLiteral("the status bar said 完成 after: ") + statusTexts.join(" / ");
    return {};
  }

private slots:
  void init() {
    startForms();
    Clock::setFixed(QDateTime(kTo, QTime(9, 0)));
    // The tools category, without which the tool lists open with a warning.
    dbs->business.execute(QStringLiteral("insert into leibie (货品类别, tree) values ('工具类', '1003')"));
    status::setSink([this](const QString& t) { statusTexts << t; });
  }
  void cleanup() {
    status::setSink(nullptr);
    db::Connection::disarmFaults();
    Clock::setFixed(QDateTime());
    endForms();
  }

  void aFailedBuildSaysSoOnly_data() {
    QTest::addColumn<int>("index");
    const QList<BuildingWindow> all = buildingWindows();
    for (int i = 0; i < all.size(); ++i) QTest::newRow(qPrintable(all.at(i).form)) << i;
  }
  void aFailedBuildSaysSoOnly() {
    QFETCH(int, index);
    const BuildingWindow b = buildingWindows().at(index);

    // A build that succeeded, then a rebuild failing in its transaction: the buttons stay as
    // the good build left them.
    QPointer<QWidget> w = b.firstBuild();
    QVERIFY(w);
    const QStringList built = states(w, b.needResult);
    const auto [rebuildStatements, rebuildTransaction] = statementsOf([&] { b.rebuild(w); });
    QVERIFY2(rebuildStatements > 0, "the rebuild runs no statement");
    const QString rebuildFault = failing(rebuildTransaction > 0 ? rebuildTransaction : rebuildStatements, [&] { b.rebuild(w); });
    QVERIFY2(rebuildFault.isEmpty(), qPrintable(QStringLiteral("rebuild: ") + rebuildFault));
    QCOMPARE(states(w, b.needResult), built);
    Forms::unloadAll();

    // The first build failing at the first statement of its transaction and at its last: nothing
    // that acts on a result comes on.
    const auto [count, inTransaction] = statementsOf([&] { w = b.firstBuild(); });
    Forms::unloadAll();
    QList<int> aims{count};
    if (inTransaction > 0 && inTransaction != count) aims << inTransaction;
    QStringList off;
    for (const QString& button : b.needResult) off << button + QStringLiteral(" off");
    for (int n : aims) {
      const QString fault = failing(n, [&] { w = b.firstBuild(); });
      QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("first build, statement %1: ").arg(n) + fault));
      QVERIFY(w);
      QCOMPARE(states(w, b.needResult), off);
      Forms::unloadAll();
    }
  }
};

QTEST_MAIN(FailedBuildsTest)
#include "FailedBuildsTest.moc"
