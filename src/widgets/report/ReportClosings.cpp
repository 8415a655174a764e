#include "widgets/report/ReportClosings.h"

#include <QDateEdit>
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

ReportClosingsView::ReportClosingsView(QWidget* window, const ReportSpec& def)
    : QObject(window), def_(def), window_(window) {
  row_ = new QHBoxLayout;
  row_->addWidget(closingsLabel(window, QStringLiteral("Label5"), QStringLiteral("以前月报表")));
  DTPicker1 = new QDateEdit(window);
  DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
  DTPicker1->setCalendarPopup(true);
  DTPicker1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  DTPicker1->setDate(Clock::today());
  row_->addWidget(DTPicker1);
  auto* show = new QPushButton(QStringLiteral("显示"), window);
  show->setObjectName(QStringLiteral("Command4"));
  auto* hide = new QPushButton(QStringLiteral("隐藏"), window);
  hide->setObjectName(QStringLiteral("Command6"));
  row_->addWidget(show);
  row_->addWidget(hide);
  if (!def.closings.dateCaption.isEmpty()) row_->addWidget(closingsLabel(window, QStringLiteral("Label6"), def.closings.dateCaption));
  Label4 = closingsLabel(window, QStringLiteral("Label4"), QString());
  Label3 = closingsLabel(window, QStringLiteral("Label3"), QString());
  Label3->hide();
  row_->addWidget(Label4);
  row_->addWidget(Label3);
  row_->addStretch();
  connect(show, &QPushButton::clicked, this, &ReportClosingsView::Command4_Click);
  connect(hide, &QPushButton::clicked, this, &ReportClosingsView::Command6_Click);

  grid2_ = new QTableView(window);
  grid2_->setObjectName(QStringLiteral("MSHFlexGrid2"));
  grid2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid2_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid2_->verticalHeader()->setDefaultSectionSize(px(255));
  rows_ = new QueryModel(this);
  grid2_->setModel(rows_);
  grid2_->hide();
}

void ReportClosingsView::setReportDate(const QDate& date) {
  reportDate_ = date;
  Label4->setText(Clock::dateText(date));
}

bool ReportClosingsView::showing() const { return showing_; }
QString ReportClosingsView::shownDate() const { return showing_ ? Label3->text() : Label4->text(); }

void ReportClosingsView::setShowing(bool on) {
  showing_ = on;
  // One grid at a time: a detail grid beside the rows is hidden too.
  for (QTableView* g : window_->findChildren<QTableView*>(Qt::FindDirectChildrenOnly)) g->hide();
  grid2_->setVisible(on);
  if (rowsGrid_) rowsGrid_->setVisible(!on);
  Label4->setVisible(!on);
  Label3->setVisible(on);
  emit showingChanged();
}

void ReportClosingsView::Command4_Click() {
  const QString table = def_.closings.table;
  // The table name goes into statement text: only the business database's own tables.
  if (!app::session().hasBusiness() || !db::isKnownTable(table, db::Store::Business)) return;
  db::Connection& c = app::mainConnection();
  try {
    QSqlQuery q = c.select(QStringLiteral("select 结存日期 from %1 where 结存日期 <= ? order by 结存日期 desc limit 1").arg(table),
                            {Clock::dateText(DTPicker1->date())});
    if (!q.next()) return;
    const QString date = q.value(0).toString().trimmed();
    q.finish();
    rows_->setQuery(c, QStringLiteral("select * from %1 where 结存日期 = ? order by ID").arg(table), {date});
    rows_->fetchAll();
    DTPicker1->setDate(QDate::fromString(date, QStringLiteral("yyyy/MM/dd")));
    Label3->setText(date);
    for (int i = 0; i < rows_->columnCount(); ++i) {
      grid2_->setColumnHidden(i, def_.closings.hidden.contains(rows_->columns().at(i), Qt::CaseInsensitive));
      // A closing keeps the report's columns: those that show a number export as numbers.
      for (const ReportColumn& c : def_.columns)
        if (c.showsNumber() && c.field.compare(rows_->columns().at(i), Qt::CaseInsensitive) == 0)
          rows_->setNumberColumn(i, c.screenPattern);
    }
    if (rows_->rowCount() > 0) setShowing(true);
  } catch (const db::DbError&) {
    ui::msgBox(QStringLiteral("搜索已往结存失败！"), QStringLiteral("显示"));
  }
}

void ReportClosingsView::Command6_Click() { setShowing(false); }
