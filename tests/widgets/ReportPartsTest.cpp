// LORVAN_DB_TEST
// The parts a report window is made with, each over a small report of its own: the filter band
// fills its lists, reads a follower again for the pick it follows, and empties what a Reset button
// after the refresh button clears; the detail grid shows the lines in place of the rows, and while
// it does the export is theirs; a further view is shown by its button, prints and exports itself,
// and keeps its rows when a read fails; paged rows show the first screen, are read to their end
// before a build into their table, and a feed's failing page is told and empties the grid; the
// marks column stores a click at once and shows what is stored when storing fails; the cell editor
// lays its box over its column only and shows the rows as stored; the progress strip shows while a
// build runs, whatever becomes of it; the companion is made as the window loads, before its first
// read; a part made first has its row above the filters and first in the tab order, gives the build
// its period and the export lines its field, and while it shows a result of its own the print and
// export take it and a button on built rows is off.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/QueryModel.h"
#include "widgets/report/ReportDetailGrid.h"
#include "widgets/report/ReportFilterBand.h"
#include "widgets/report/ReportCellEditor.h"
#include "widgets/report/ReportClosings.h"
#include "widgets/report/ReportCompanion.h"
#include "widgets/report/ReportMarks.h"
#include "widgets/report/ReportPagedRows.h"
#include "widgets/report/ReportProgressStrip.h"
#include "widgets/report/ReportViews.h"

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

// Departments, their staff following the department picked, a fixed choice, a filled list and a
// text box; the staff and the text are emptied by Reset, and the build records what it was given.
QVariantMap given;
ReportSpec filtered() {
  ReportSpec s = needs(QStringLiteral("FilteredNeeds"), {});
  const auto list = [](const QString& name, const QString& control, const QString& sql) {
    ReportFilter f{.kind = ReportFilter::Kind::List, .name = name, .control = control, .label = name,
                   .labelName = control + QStringLiteral("L"), .listSql = sql};
    f.resets = true;
    return f;
  };
  ReportFilter department = list(QStringLiteral("部门"), QStringLiteral("Combo1"), QStringLiteral("select 部门名称 from ygbm order by ID"));
  department.resets = false;
  ReportFilter staff = list(QStringLiteral("员工"), QStringLiteral("Combo2"), {});
  s.parts = {ReportFollowingList::part(QStringLiteral("Combo2"), QStringLiteral("Combo1"),
                                       QStringLiteral("select 员工名称 from ygzl where rtrim(部门) = rtrim(?) order by ID"))};
  ReportFilter filled = list(QStringLiteral("填"), QStringLiteral("Combo3"), {});
  filled.fill = [](QComboBox& c) { c.addItems({QStringLiteral("甲"), QStringLiteral("全部")}); };
  filled.preset = QStringLiteral("全部");
  filled.resets = false;
  ReportFilter text = list(QStringLiteral("文"), QStringLiteral("Text1"), {});
  text.kind = ReportFilter::Kind::Text;
  s.filters = {department, staff, filled, text};
  s.build = [](const ReportInput& in) { given = in.values; };
  s.parts << ReportFilterButtons::part({{QStringLiteral("Command5"), QStringLiteral("重填"), ReportButton::Does::Reset}});
  return s;
}

QStringList entries(QWidget* w, const char* name) {
  auto* c = w->findChild<QComboBox*>(QString::fromLatin1(name));
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// Printed and exported rows, and the lines behind them in MSHFlexGrid3.
ReportSpec detailed() {
  ReportSpec s = needs(QStringLiteral("DetailedNeeds"),
                       {ReportDetailGrid::part(QStringLiteral("MSHFlexGrid3"), QStringLiteral("Fwx_TT order by 编码, ID"))});
  s.print.layout = QStringLiteral("DetailedNeedsR");
  s.buttons = {{QStringLiteral("Command1"), QStringLiteral("打印"), ReportButton::Does::Print},
               {QStringLiteral("Command2"), QStringLiteral("导出Excel"), ReportButton::Does::Export}};
  return s;
}

// The needs by code beside them, shown by Command6 and printed and exported as their own.
ReportView byCode() {
  ReportView v;
  v.button = QStringLiteral("Command6");
  v.grid = QStringLiteral("MSHFlexGrid2");
  v.select = QStringLiteral("select 原料编码, count(*) as 行数 from scquehuo group by 原料编码 order by 原料编码");
  v.columns = {ReportColumn{.field = QStringLiteral("原料编码"), .heading = QStringLiteral("原料编码"), .print = 1000},
               ReportColumn{.field = QStringLiteral("行数"), .heading = QStringLiteral("行数"), .print = 1000}};
  v.print.layout = QStringLiteral("ViewedNeedsSumR");
  v.print.title = QStringLiteral("按编码");
  v.exportTitle = QStringLiteral("按编码汇总");
  return v;
}
ReportSpec viewed() {
  ReportSpec s = needs(QStringLiteral("ViewedNeeds"), {ReportViews::part(QStringLiteral("Command7"), {byCode()})});
  s.print.layout = QStringLiteral("ViewedNeedsR");
  s.buttons = {{QStringLiteral("Command1"), QStringLiteral("打印"), ReportButton::Does::Print},
               {QStringLiteral("Command2"), QStringLiteral("导出Excel"), ReportButton::Does::Export},
               {QStringLiteral("Command6"), QStringLiteral("显示汇总"), ReportButton::Does::Nothing},
               {QStringLiteral("Command7"), QStringLiteral("显示明细"), ReportButton::Does::Nothing}};
  return s;
}

// Codes in the work table Fwx_TT read as the grid scrolls; a build of ClearedCodes empties it. With
// a feed, rows of a feed whose second page fails, in place of the build (which says it ran).
bool specBuilt = false;
ReportSpec codes(const QString& form, ReportPagedRows::Feed feed = {}) {
  ReportSpec s;
  s.form = s.caption = form;
  s.workTable = QStringLiteral("Fwx_TT");
  s.rowsFrom = QStringLiteral("Fwx_TT order by ID");
  s.columns = {ReportColumn{.field = QStringLiteral("编码"), .heading = QStringLiteral("编码")},
               ReportColumn{.field = QStringLiteral("ID"), .heading = QStringLiteral("ID")}};
  s.parts = {ReportPagedRows::part(feed)};
  s.build = [](const ReportInput&) { specBuilt = true; };
  return s;
}
ReportSpec pagedCodes() { return codes(QStringLiteral("PagedCodes")); }
ReportSpec clearedCodes() {
  ReportSpec s = codes(QStringLiteral("ClearedCodes"));
  s.build = [](const ReportInput& in) { in.work.execute(QStringLiteral("delete from Fwx_TT")); };
  return s;
}
class FailingFeed : public RowFeed {
public:
  QStringList columns() const override { return {QStringLiteral("编码"), QStringLiteral("ID")}; }
  QList<QVariantList> next(int count) override {
    if (pages_++ > 0) throw db::DbError(QStringLiteral("坏了"));
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i) rows << QVariantList{QStringLiteral("F%1").arg(i), i + 1};
    return rows;
  }
  bool atEnd() const override { return false; }

private:
  int pages_ = 0;
};
ReportSpec fedCodes() {
  return codes(QStringLiteral("FedCodes"), [](const ReportInput&) { return std::make_shared<FailingFeed>(); });
}

// A companion that points the rows at G2's need; how often one was made.
int companionsMade = 0;
ReportSpec accompanied() {
  return needs(QStringLiteral("AccompaniedNeeds"), {ReportCompanion::part([](ReportWindow& w) {
                 ++companionsMade;
                 w.setRowsFrom(QStringLiteral("scquehuo where 原料编码 = ? order by ID"), {QStringLiteral("G2")});
                 return new QObject(&w);
               })});
}

// A part made first: a row above the filters with 显示 (Command9), which shows an earlier result in
// a grid of its own; it gives the build a day of its own and the export lines {mark}.
QDate builtFrom, builtTo;
class EarlierResult : public ReportPart {
public:
  explicit EarlierResult(ReportWindow& w) : ReportPart(w) {
    auto* row = new QHBoxLayout;
    auto* show = new QPushButton(QStringLiteral("显示"), &w);
    show->setObjectName(QStringLiteral("Command9"));
    row->addWidget(show);
    w.placeAboveFilters(row);
    grid_ = new QTableView(&w);
    auto* result = new QStandardItemModel(1, 1, this);
    result->setItem(0, 0, new QStandardItem(QStringLiteral("旧结果")));
    grid_->setModel(result);
    grid_->hide();
    w.placeBesideRows(grid_);
    connect(show, &QPushButton::clicked, this, [this] {
      showing_ = true;
      showAlone(grid_);
      window().enableResultButtons();
    });
  }
  bool showsResult() const override { return showing_; }
  QTableView* shownGrid() const override { return showing_ ? grid_ : nullptr; }
  QStringList fields() const override { return {QStringLiteral("mark")}; }
  QString field(const QString&) const override { return QStringLiteral("记"); }
  void fillInput(ReportInput& in) const override { in.from = in.to = QDate(2020, 1, 2); }

private:
  QTableView* grid_;
  bool showing_ = false;
};
ReportSpec earlier() {
  ReportSpec s = needs(QStringLiteral("EarlierNeeds"), {{.make = [](ReportWindow& w) { return new EarlierResult(w); }, .first = true}});
  s.build = [](const ReportInput& in) {
    builtFrom = in.from;
    builtTo = in.to;
  };
  s.exportLines = {QStringLiteral("{mark}的行")};
  s.buttons = {{QStringLiteral("Command2"), QStringLiteral("导出Excel"), ReportButton::Does::Export},
               {.name = QStringLiteral("Command8"), .caption = QStringLiteral("保存"), .onBuiltRows = true}};
  return s;
}

QStringList exported(testing::ScriptedDriver* driver) {
  QStringList texts;
  for (const auto& c : testing::readCells(driver->opened.last().toLocalFile())) texts << c.value;
  return texts;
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
    ReportWindow::add(filtered);
    ReportWindow::add(detailed);
    ReportWindow::add(viewed);
    ReportWindow::add(pagedCodes);
    ReportWindow::add(clearedCodes);
    ReportWindow::add(fedCodes);
    ReportWindow::add(accompanied);
    ReportWindow::add(earlier);
  }

  void partMadeFirst() {
    QTemporaryDir exports;
    exportgrid::setFolder(exports.path());
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("EarlierNeeds")));
    QCOMPARE(builtFrom, QDate(2020, 1, 2));
    QCOMPARE(builtTo, QDate(2020, 1, 2));
    auto* show = testing::control<QPushButton>(w, "Command9");
    QVERIFY(show->y() < w->grid()->y());
    QWidget* first = w->nextInFocusChain();
    while (first->focusPolicy() == Qt::NoFocus) first = first->nextInFocusChain();
    QCOMPARE(first, show);
    auto* save = testing::control<QPushButton>(w, "Command8");
    QVERIFY(save->isEnabled());
    testing::click(w, "Command2");
    QVERIFY(exported(driver).contains(QStringLiteral("记的行")));
    testing::click(w, "Command9");
    QVERIFY(!w->grid()->isVisibleTo(w));
    QVERIFY(!save->isEnabled() && testing::control<QPushButton>(w, "Command2")->isEnabled());
    testing::click(w, "Command2");
    const QStringList texts = exported(driver);
    QVERIFY2(texts.contains(QStringLiteral("旧结果")) && texts.contains(QStringLiteral("记的行")) && !texts.contains(QStringLiteral("G1")),
             qPrintable(texts.join(' ')));
    // Closings kept anywhere but in a business table are wrong in the definition.
    QCOMPARE(ReportWindow::problems(needs(QStringLiteral("ClosedNeeds"), {ReportClosingsView::part({.table = QStringLiteral("Fwx_TT")})})),
             QStringList{"ClosedNeeds: its closings are in Fwx_TT, not a business table"});
  }

  void views() {
    QTemporaryDir exports;
    exportgrid::setFolder(exports.path());
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("ViewedNeeds")));
    QTableView* sum = w->gridOf(1);
    const auto enabled = [w](const char* name) { return testing::control<QPushButton>(w, name)->isEnabled(); };
    QVERIFY(w->grid()->isVisibleTo(w) && !sum->isVisibleTo(w));
    QVERIFY(enabled("Command6") && !enabled("Command7"));
    testing::click(w, QStringLiteral("Command6"));
    QVERIFY(sum->isVisibleTo(w) && !w->grid()->isVisibleTo(w));
    QVERIFY(!enabled("Command6") && enabled("Command7"));
    QCOMPARE(sum->model()->rowCount(), 2);
    testing::click(w, QStringLiteral("Command1"));
    QVERIFY2(driver->lastReportText.contains(QStringLiteral("按编码")), qPrintable(driver->lastReportText));
    testing::click(w, QStringLiteral("Command2"));
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QStringList texts;
    for (const auto& c : cells) texts << c.value;
    QVERIFY2(texts.contains(QStringLiteral("按编码汇总")) && texts.contains(QStringLiteral("行数")), qPrintable(texts.join(' ')));
    // A read of the view that fails keeps what both grids show.
    dbs->business.execute(QStringLiteral("insert into scquehuo (原料编码, 选择) values ('G3', '')"));
    db::Connection::failMatching(QRegularExpression(QStringLiteral("group by 原料编码")));
    w->Command4_Click();
    QVERIFY(faultShown(QStringLiteral("汇总失败：")));
    QCOMPARE(w->rowCount(), 2);
    QCOMPARE(sum->model()->rowCount(), 2);
    testing::click(w, QStringLiteral("Command7"));
    QVERIFY(w->grid()->isVisibleTo(w) && !sum->isVisibleTo(w));
    // A view shown by a button the report has not is wrong in the definition.
    ReportSpec wrong = viewed();
    wrong.buttons.removeLast();
    QCOMPARE(ReportWindow::problems(wrong), QStringList{"ViewedNeeds: a view is shown by Command7, which is not one of its buttons"});
  }

  // The companion is made once as the window loads, before the first read: the rows it points at
  // are the first shown, and a refresh keeps them. Other windows reach it through the window.
  void companion() {
    companionsMade = 0;
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("AccompaniedNeeds")));
    QCOMPARE(companionsMade, 1);
    QCOMPARE(column(w, 0), QStringList{QStringLiteral("G2")});
    QObject* c = ReportCompanion::of(*w);
    QVERIFY(c && c->parent() == w);
    w->Command4_Click();
    QCOMPARE(companionsMade, 1);
    QCOMPARE(column(w, 0), QStringList{QStringLiteral("G2")});
    QVERIFY(!ReportCompanion::of(*qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("MarkedNeeds")))));
  }

  void pagedRows() {
    for (int i = 0; i < 600; ++i) dbs->work.execute(QStringLiteral("insert into Fwx_TT (编码) values (?)"), {QStringLiteral("C%1").arg(i)});
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("PagedCodes")));
    QVERIFY(w->rowCount() < 600 && w->rowsModel()->canFetchMore());
    // Another build empties the table: the list shown reads its rows to the end first.
    Forms::show(QStringLiteral("ClearedCodes"));
    QCOMPARE(dbs->work.scalar(QStringLiteral("select count(*) from Fwx_TT")).toInt(), 0);
    QCOMPARE(w->rowCount(), 600);
    QCOMPARE(w->cell(599, QStringLiteral("编码")).toString(), QStringLiteral("C599"));
  }

  void feedFails() {
    specBuilt = false;
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("FedCodes")));
    QVERIFY(!specBuilt);
    QVERIFY(w->rowCount() > 0 && w->rowsModel()->canFetchMore());
    QCOMPARE(w->cell(0, QStringLiteral("编码")).toString(), QStringLiteral("F0"));
    w->rowsModel()->fetchMore({});
    QTRY_COMPARE(driver->lastText(), QStringLiteral("汇总失败：坏了"));
    QTRY_COMPARE(w->rowCount(), 0);
  }

  void detailGrid() {
    QTemporaryDir exports;
    exportgrid::setFolder(exports.path());
    dbs->work.execute(QStringLiteral("insert into Fwx_TT (加工单位, 编码, ID) values ('甲厂', 'B2', 1), ('乙厂', 'A1', 2)"));
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("DetailedNeeds")));
    w->part<ReportDetailGrid>()->show();
    auto* lines = w->findChild<QTableView*>(QStringLiteral("MSHFlexGrid3"));
    QVERIFY(lines->isVisibleTo(w) && !w->grid()->isVisibleTo(w));
    QCOMPARE(lines->model()->rowCount(), 2);
    QCOMPARE(lines->model()->index(0, 1).data().toString(), QStringLiteral("A1"));
    const int id = lines->model()->columnCount() - 1;
    QVERIFY(lines->isColumnHidden(id) && !lines->isColumnHidden(0));
    // Nothing printed while the lines are shown; the export is theirs.
    testing::click(w, QStringLiteral("Command1"));
    QVERIFY(driver->lastReportText.isEmpty());
    testing::click(w, QStringLiteral("Command2"));
    QCOMPARE(driver->opened.size(), 1);
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QStringList texts;
    for (const auto& c : cells) texts << c.value;
    QVERIFY2(texts.contains(QStringLiteral("甲厂")) && !texts.contains(QStringLiteral("G1")), qPrintable(texts.join(' ')));
  }

  void filterBand() {
    auto& c = dbs->business;
    for (const char* d : {"一车间", "O'Neil部"}) c.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QString::fromUtf8(d)});
    c.execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 部门) values ('1', '张三', '一车间'), ('2', '李四', 'O''Neil部 ')"));
    auto* w = qobject_cast<ReportWindow*>(Forms::show(QStringLiteral("FilteredNeeds")));
    QCOMPARE(entries(w, "Combo1"), QStringList({"", "一车间", "O'Neil部"}));
    QCOMPARE(entries(w, "Combo2"), QStringList());   // waits for a department
    QCOMPARE(entries(w, "Combo3"), QStringList({"甲", "全部"}));
    testing::choose(w, QStringLiteral("Combo1"), QStringLiteral("O'Neil部"));
    QCOMPARE(entries(w, "Combo2"), QStringList({"李四"}));
    testing::choose(w, QStringLiteral("Combo2"), QStringLiteral("李四"));
    testing::type(w, QStringLiteral("Text1"), QStringLiteral("螺丝"));
    w->Command4_Click();
    QCOMPARE(given.value("部门").toString(), QStringLiteral("O'Neil部"));
    QCOMPARE(given.value("员工").toString(), QStringLiteral("李四"));
    QCOMPARE(given.value("填").toString(), QStringLiteral("全部"));
    QCOMPARE(given.value("文").toString(), QStringLiteral("螺丝"));
    testing::click(w, QStringLiteral("Command5"));
    w->Command4_Click();
    QCOMPARE(given.value("部门").toString(), QStringLiteral("O'Neil部"));   // not one that resets
    QCOMPARE(given.value("员工").toString(), QString());
    QCOMPARE(given.value("文").toString(), QString());
    QVERIFY(driver->messages.isEmpty());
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
