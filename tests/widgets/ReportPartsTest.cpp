// LORVAN_DB_TEST
// The parts a report window is made with, each over a small report of its own: the marks column
// stores a click at once and shows what is stored when storing fails; the cell editor lays its box
// over its column only and shows the rows as stored; the progress strip shows while a build runs,
// whatever becomes of it.
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "widgets/report/ReportCellEditor.h"
#include "widgets/report/ReportMarks.h"
#include "widgets/report/ReportProgressStrip.h"

namespace report_parts_test {

namespace {

// The needs of scquehuo: code, mark, ID; `parts` decides the rest.
ReportSpec needs(const QString& form, QList<ReportPartMaker> parts) {
  ReportSpec s;
  s.form = s.caption = form;
  s.rowsFrom = QStringLiteral("scquehuo order by ID");
  s.firstRowCurrent = true;
  for (const char* field : {"原料编码", "选择", "ID"}) s.columns << ReportColumn{.field = QString::fromUtf8(field), .heading = QString::fromUtf8(field)};
  s.parts = std::move(parts);
  return s;
}

ReportSpec marked() {
  return needs(QStringLiteral("MarkedNeeds"),
               {ReportMarksColumn::part({QStringLiteral("选择"), QStringLiteral("ID"), QStringLiteral("scquehuo"), QStringLiteral("选择"),
                                         QStringLiteral("ID")})});
}

// The editor stores what it is given as the row's mark, and refuses "x".
db::Connection* business = nullptr;
ReportSpec edited() {
  return needs(QStringLiteral("EditedNeeds"),
               {ReportCellEditor::part(QStringLiteral("选择"), [](db::Connection&, int id, const QString& text) {
                 if (text == QLatin1String("x")) return false;
                 business->execute(QStringLiteral("update scquehuo set 选择 = ? where ID = ?"), {text, id});
                 return true;
               })});
}

// What the strip showed while the build ran; a build of "fail" fails.
struct Seen {
  bool shown = false;
  QString bar;
};
Seen seen;
bool failBuild = false;
ReportSpec progressing() {
  ReportSpec s = needs(QStringLiteral("BuiltNeeds"), {ReportProgressStrip::part()});
  s.build = [](const ReportInput& in) {
    in.progress(0.5);
    for (QWidget* frame : QApplication::allWidgets())
      if (frame->objectName() == QLatin1String("Frame1") && frame->isVisibleTo(frame->window()))
        seen = {true, frame->findChild<QLabel*>(QStringLiteral("Label17"))->text()};
    if (failBuild) throw db::DbError(QStringLiteral("坏了"));
  };
  return s;
}

QStringList column(ReportWindow* w, int c) {
  QStringList out;
  for (int r = 0; r < w->rowCount(); ++r) out << w->grid()->model()->index(r, c).data().toString();
  return out;
}

}  // namespace

class ReportPartsTest : public testing::FormTest {
  Q_OBJECT

private slots:
  void init() {
    startForms();
    business = &dbs->business;
    for (const char* code : {"G1", "G2"})
      dbs->business.execute(QStringLiteral("insert into scquehuo (原料编码, 选择) values (?, '')"), {QString::fromUtf8(code)});
    ReportWindow::add(marked);
    ReportWindow::add(edited);
    ReportWindow::add(progressing);
  }

  void marksColumn() {
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("MarkedNeeds")));
    QTableView* grid = w->grid();
    emit grid->clicked(grid->model()->index(1, 0));   // not the marks' column
    emit grid->clicked(grid->model()->index(1, 1));
    QCOMPARE(column(w, 1), QStringList({"", "√"}));
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from scquehuo where 选择 = '√'")).toInt(), 1);
    w->part<ReportMarksColumn>()->markAll(true);
    QCOMPARE(column(w, 1), QStringList({"√", "√"}));
    // Storing fails: told, and the cells show the marks as they are stored.
    db::Connection::failMatching(QRegularExpression(QStringLiteral("^update scquehuo")));
    w->part<ReportMarksColumn>()->markAll(false);
    QVERIFY(faultShown(QStringLiteral("保存失败：")));
    QCOMPARE(column(w, 1), QStringList({"√", "√"}));
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from scquehuo where 选择 = '√'")).toInt(), 2);
  }

  void cellEditor() {
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("EditedNeeds")));
    QTableView* grid = w->grid();
    auto* Text1 = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(Text1 && !Text1->isVisibleTo(w));
    const QModelIndex mark = grid->model()->index(1, 1);
    grid->setCurrentIndex(mark);
    emit grid->clicked(mark);
    QVERIFY(Text1->isVisibleTo(w));
    QCOMPARE(Text1->geometry(), grid->visualRect(mark));
    Text1->setText(QStringLiteral("7"));
    emit Text1->returnPressed();
    QCOMPARE(column(w, 1), QStringList({"", "7"}));
    QCOMPARE(grid->currentIndex().row(), 1);
    // Refused: nothing stored, nothing told.
    Text1->setText(QStringLiteral("x"));
    emit Text1->returnPressed();
    QCOMPARE(column(w, 1), QStringList({"", "7"}));
    QVERIFY(driver->messages.isEmpty());
    // Another column takes no edit.
    emit grid->clicked(grid->model()->index(1, 0));
    QVERIFY(!Text1->isVisibleTo(w));
  }

  void progressStrip_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("built") << false;
    QTest::newRow("failed") << true;
  }
  void progressStrip() {
    QFETCH(bool, fails);
    failBuild = fails;
    seen = {};
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("BuiltNeeds")));
    QVERIFY(seen.shown);
    QCOMPARE(seen.bar, QStringLiteral("50%"));
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("Frame1"))->isVisibleTo(w));
    QCOMPARE(driver->lastText(), fails ? QStringLiteral("汇总失败：坏了") : QString());
    failBuild = false;
  }
};

QTEST_MAIN(ReportPartsTest)

}  // namespace report_parts_test

#include "ReportPartsTest.moc"
