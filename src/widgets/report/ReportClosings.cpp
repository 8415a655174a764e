/*
 * Lets a report window swap its rows for a closing saved earlier. The constructor builds the
 * controls and a second, hidden grid and hands both to the window; Command4_Click finds a closing
 * and fills that grid, and Command6_Click goes back to the rows. The switch itself happens in
 * setShowing alone, whose showing_ flag decides what shownGrid, showsResult and field answer. The
 * report date is set in windowLoads and is an invalid date until then.
 */
#include "widgets/report/ReportClosings.h"

#include "widgets/form/DateBox.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include "core/Session.h"
#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/QueryModel.h"
#include "widgets/report/ReportWindow.h"

namespace {
QLabel* closingsLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}
}  // namespace

ReportClosingsView::ReportClosingsView(ReportWindow& window, ReportClosings closings)
    : ReportPart(window), closings_(std::move(closings)) {
  auto* row = new QHBoxLayout;
  row->addWidget(closingsLabel(&window, QStringLiteral("Label5"), QStringLiteral("以前月报表")));
  DTPicker1 = new DateBox(&window, QStringLiteral("DTPicker1"));
  DTPicker1->setDate(Clock::today());
  row->addWidget(DTPicker1);
  auto* show = new QPushButton(QStringLiteral("显示"), &window);
  show->setObjectName(QStringLiteral("Command4"));
  auto* hide = new QPushButton(QStringLiteral("隐藏"), &window);
  hide->setObjectName(QStringLiteral("Command6"));
  row->addWidget(show);
  row->addWidget(hide);
  if (!closings_.dateCaption.isEmpty()) row->addWidget(closingsLabel(&window, QStringLiteral("Label6"), closings_.dateCaption));
  Label4 = closingsLabel(&window, QStringLiteral("Label4"), QString());
  Label3 = closingsLabel(&window, QStringLiteral("Label3"), QString());
  Label3->hide();
  row->addWidget(Label4);
  row->addWidget(Label3);
  row->addStretch();
  window.placeAboveFilters(row);
  connect(show, &QPushButton::clicked, this, &ReportClosingsView::Command4_Click);
  connect(hide, &QPushButton::clicked, this, &ReportClosingsView::Command6_Click);

  grid2_ = new QTableView(&window);
  grid2_->setObjectName(QStringLiteral("MSHFlexGrid2"));
  grid2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid2_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid2_->verticalHeader()->setDefaultSectionSize(px(255));
  rows_ = new QueryModel(this);
  grid2_->setModel(rows_);
  grid2_->hide();
  window.placeBesideRows(grid2_);
}

// Both lambdas hold their own copy of the closings, so the maker does not depend on the argument's
// lifetime. The problems check gives an empty list for a known business table, else one message
// naming the form and the table.
ReportPartMaker ReportClosingsView::part(const ReportClosings& closings) {
  ReportPartMaker m{[closings](ReportWindow& w) { return new ReportClosingsView(w, closings); }};
  m.problems = [closings](const ReportSpec& def) {
    if (db::isKnownTable(closings.table, db::Store::Business)) return QStringList();
    return QStringList{QStringLiteral("%1: its closings are in %2, not a business table").arg(def.form, closings.table)};
  };
  m.first = true;
  return m;
}

void ReportClosingsView::windowLoads() {
  // Taken once per load: a window left open past midnight keeps the date it opened with.
  reportDate_ = Clock::today();
  Label4->setText(Clock::dateText(reportDate_));
}

// A period of one day: both ends are the report date, whatever date the picker holds.
void ReportClosingsView::fillInput(ReportInput& in) const { in.from = in.to = reportDate_; }

// A detail grid shown over the closing hides it, and takes print and export.
QTableView* ReportClosingsView::shownGrid() const { return showing_ && !grid2_->isHidden() ? grid2_ : nullptr; }

// The closing's rows go through the report's own print layout. showing_ is not looked at here; a
// caller learns from showsResult() whether a closing is on show.
bool ReportClosingsView::print(const report::Table& header) {
  dataenv::showRows(window().definition().print.layout, *rows_, header);
  return true;
}

// The closing's date when one is shown, else the report date.
QString ReportClosingsView::field(const QString& name) const {
  // Any other name gets an empty text; "date" is the one name fields() offers.
  if (name != QLatin1String("date")) return {};
  return showing_ ? Label3->text() : Label4->text();
}

void ReportClosingsView::setShowing(bool on) {
  // Set before the grids and buttons are touched, so that whatever they ask of this part is
  // answered for the new state.
  showing_ = on;
  // One grid at a time: a detail grid beside the rows is hidden too.
  showAlone(on ? grid2_ : window().grid());
  Label4->setVisible(!on);
  Label3->setVisible(on);
  window().enableResultButtons();
}

// Works in two statements: the first finds the newest closing date not after the picker's, the
// second reads that closing's rows. With closings of 2024/04/30 and 2024/05/31 and the picker at
// 2024/05/10, the first gives 2024/04/30. Dates written as yyyy/MM/dd sort as text in date order,
// which the comparison and the descending order rely on.
void ReportClosingsView::Command4_Click() {
  const QString table = closings_.table;
  // The table name goes into statement text: only the business database's own tables.
  if (!app::session().hasBusiness() || !db::isKnownTable(table, db::Store::Business)) return;
  db::Connection& c = app::mainConnection();
  try {
    QSqlQuery q = c.select(QStringLiteral("select 结存日期 from %1 where 结存日期 <= ? order by 结存日期 desc limit 1").arg(table),
                            {Clock::dateText(DTPicker1->date())});
    // No closing that early: the view stays as it was, without a message.
    if (!q.next()) return;
    const QString date = q.value(0).toString().trimmed();
    // Ends the first statement before the same connection runs the next one.
    q.finish();
    rows_->setQuery(c, QStringLiteral("select * from %1 where 结存日期 = ? order by ID").arg(table), {date});
    rows_->fetchAll();
    // The picker moves to the date found, so it agrees with the closing rather than with the date
    // asked for.
    DTPicker1->setDate(QDate::fromString(date, QStringLiteral("yyyy/MM/dd")));
    Label3->setText(date);
    // The columns come from "select *" and are known only after the query, so hiding and number
    // patterns are worked out here by field name, ignoring case. Each column's hidden flag is set
    // either way, which also undoes what an earlier closing left.
    for (int i = 0; i < rows_->columnCount(); ++i) {
      grid2_->setColumnHidden(i, closings_.hidden.contains(rows_->columns().at(i), Qt::CaseInsensitive));
      // A closing keeps the report's columns: those that show a number export as numbers.
      for (const ReportColumn& c : window().definition().columns)
        if (c.showsNumber() && c.field.compare(rows_->columns().at(i), Qt::CaseInsensitive) == 0)
          rows_->setNumberColumn(i, c.screenPattern);
    }
    if (rows_->rowCount() > 0) setShowing(true);
  } catch (const db::DbError&) {
    ui::msgBox(QStringLiteral("搜索已往结存失败！"), QStringLiteral("显示"));
  }
}

// The closing's rows stay loaded in rows_; only the grids and the date labels change places.
void ReportClosingsView::Command6_Click() { setShowing(false); }
