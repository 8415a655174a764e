/*
 * Shows the rows of a query, filtered by period, department and employee, in one of two grids
 * stacked in the same place. runQuery reads into a new model, formats it, puts it under both grids
 * and then drops the old one, so a failed read leaves the shown rows alone. The second grid sees
 * the model through a proxy that can replace its headings. The constructor builds the widgets over
 * an empty model; Form_Load must follow, because it fills the filters and runs emptyQuery, which
 * is pure virtual here and needs the finished subclass.
 */
#include "payroll/PayrollListFrame.h"
#include "widgets/form/ShadowTitle.h"

#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/NumberFormat.h"
#include "core/Session.h"
#include "core/StatusPanel.h"
#include "payroll/ListRead.h"
#include "payroll/WageBook.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/FormatString.h"
#include "widgets/report/PeriodShortcutPanel.h"
#include "widgets/form/QueryModel.h"

// The empty grid heads its columns with the table's own names.
class RawHeadings : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  bool raw = true;
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    // Section 2, for example, is headed by the third column name of the query. Other roles and the
    // vertical header go through to the source model unchanged.
    if (raw && o == Qt::Horizontal && role == Qt::DisplayRole)
      if (auto* rows = qobject_cast<QueryModel*>(sourceModel())) return rows->columns().value(section);
    return QIdentityProxyModel::headerData(section, o, role);
  }
};

namespace {

using controls::named;

QTableView* listGrid(QWidget* parent, const char* name) {
  auto* g = named(new QTableView(parent), name);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->setDefaultSectionSize(px(255));
  return g;
}


}  // namespace

PayrollListFrame::PayrollListFrame(const QString& caption, const QString& title, const QString& progress)
    : progress_(progress) {
  setWindowTitle(caption);
  QFont f = font();
  f.setPointSize(16);
  f.setBold(true);
  QWidget* heading = shadowTitle(this, QStringLiteral("Label1"), QStringLiteral("Label2"), title, f);

  DTPicker1 = new DateBox(this, QStringLiteral("DTPicker1"));
  DTPicker2 = new DateBox(this, QStringLiteral("DTPicker2"));
  Combo1 = named(new QComboBox(this), "Combo1");
  Combo2 = named(new QComboBox(this), "Combo2");
  Combo1->setMinimumContentsLength(8);
  Combo2->setMinimumContentsLength(6);
  Command4 = named(new QPushButton(QStringLiteral("刷 新"), this), "Command4");
  // The callback goes through the virtual Command4_Click, so a list's own override of the refresh
  // runs here too.
  panel_ = new PeriodShortcutPanel(this, DTPicker1, DTPicker2, [this] { Command4_Click(); });

  auto* top = new QHBoxLayout;
  top->addWidget(panel_->trigger());
  top->addWidget(named(new QLabel(QStringLiteral("日期从"), this), "Label4"));
  top->addWidget(DTPicker1);
  top->addWidget(named(new QLabel(QStringLiteral("到"), this), "Label5"));
  top->addWidget(DTPicker2);
  top->addSpacing(8);
  top->addWidget(named(new QLabel(QStringLiteral("部门"), this), "Label16"));
  top->addWidget(Combo1);
  top->addWidget(named(new QLabel(QStringLiteral("姓名"), this), "Label3"));
  top->addWidget(Combo2);
  top->addStretch();
  top->addWidget(Command4);

  rows_ = new QueryModel(this);
  raw_ = new RawHeadings(this);
  raw_->setSourceModel(rows_);
  MSHFlexGrid1 = listGrid(this, "MSHFlexGrid1");
  MSHFlexGrid2 = listGrid(this, "MSHFlexGrid2");
  MSHFlexGrid1->setModel(rows_);
  MSHFlexGrid2->setModel(raw_);
  MSHFlexGrid2->hide();
  panel_->closeOn(MSHFlexGrid1->viewport());
  panel_->closeOn(MSHFlexGrid2->viewport());
  auto* grids = new QGridLayout;
  grids->addWidget(MSHFlexGrid1, 0, 0);
  // The same cell as the first grid: showRows and appendRow show one and hide the other, so they
  // take turns in one place.
  grids->addWidget(MSHFlexGrid2, 0, 0);

  buttons_ = new QHBoxLayout;
  auto* titles = new QHBoxLayout;
  titles->addStretch();
  titles->addWidget(heading);
  titles->addStretch();
  auto* page = new QVBoxLayout(this);
  page->addLayout(titles);
  page->addLayout(top);
  page->addLayout(grids, 1);
  page->addLayout(buttons_);

  connect(Command4, &QPushButton::clicked, this, &PayrollListFrame::Command4_Click);
  // activated is emitted for a user's choice but not for changes made in code, so filling Combo1
  // in loadLists does not read the employees a second time.
  connect(Combo1, &QComboBox::activated, this, &PayrollListFrame::Combo1_Click);
  resize(px(10425), px(6000));
}

void PayrollListFrame::Form_Load() {
  status::run(progress_, [this] { return loadLists(); });
}

bool PayrollListFrame::loadLists() {
  const QDate today = Clock::today();
  DTPicker2->setDate(today);
  // The period opens as the current month so far: on 17 May it runs from 1 May to 17 May.
  DTPicker1->setDate(QDate(today.year(), today.month(), 1));
  try {
    departments_ = payroll::departmentNames(app::mainConnection());
    if (!departments_.isEmpty()) Combo1->addItem(payroll::allDepartments());
    Combo1->addItems(departments_);
    Combo2->addItems(payroll::employeesInService(app::mainConnection(), payroll::allDepartments()));
    // Index -1 leaves the combo's text empty, so employee() starts blank instead of naming the
    // first employee.
    Combo2->setCurrentIndex(-1);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
    // Still tries to give the grid its columns; the answer stays false whatever this returns,
    // because the filters could not be filled.
    runQuery(emptyQuery());
    return false;
  }
  return runQuery(emptyQuery());
}

QDate PayrollListFrame::from() const { return DTPicker1->date(); }
QDate PayrollListFrame::to() const { return DTPicker2->date(); }
QString PayrollListFrame::department() const { return Combo1->currentText(); }
QString PayrollListFrame::employee() const { return Combo2->currentText(); }

int PayrollListFrame::currentRow() const {
  // isHidden tells whether the grid itself was hidden, not whether the window is on screen, so the
  // current row is also found before the window is first shown.
  if (MSHFlexGrid1->isHidden()) return -1;
  const QModelIndex i = MSHFlexGrid1->currentIndex();
  return i.isValid() && i.row() < rows_->rowCount() ? i.row() : -1;
}

QVariant PayrollListFrame::current(const QString& column) const { return rows_->value(currentRow(), column); }

void PayrollListFrame::Command4_Click() {
  status::run(progress_, [this] { return runQuery(refreshQuery()); });
}

void PayrollListFrame::Combo1_Click() {
  try {
    // Read before Combo2 is cleared: if this throws, the previous names and choice remain.
    const QStringList names = payroll::employeesInService(app::mainConnection(), Combo1->currentText());
    Combo2->clear();
    Combo2->addItems(names);
    Combo2->setCurrentIndex(-1);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
  }
}

// With raw off, the proxy hands on the model's own headings, which runQuery sets from the format
// string.
void PayrollListFrame::formatEmptyGrid() { raw_->raw = false; }

bool PayrollListFrame::runQuery(const payroll::ListSql& query) {
  // Null means the read failed. Nothing has been changed at this point, so the rows, both grids
  // and last_ still belong together.
  QueryModel* fresh = readList(this, query, fromWork_);
  if (!fresh) return false;
  applyFormatString(fresh, format_);
  // A money column that this query does not return is skipped, so one list of names can serve
  // queries with different columns.
  for (const QString& column : money_)
    if (const int c = fresh->columnIndex(column); c >= 0) fresh->setNumberColumn(c, fmt::moneyShownPattern());
  // Both the list grid and the proxy must move to the new model before the old one is deleted, and
  // rows_ keeps pointing to the old one until then.
  rebind(MSHFlexGrid1, fresh);
  raw_->setSourceModel(fresh);
  delete rows_;
  rows_ = fresh;
  // Remembered only after a successful read, so requery repeats the query whose rows are shown.
  last_ = query;
  showRows();
  return true;
}

bool PayrollListFrame::requery() { return runQuery(last_); }

// Must follow each change of model, since the hidden columns are worked out afresh from the
// headings the proxy gives at that moment. The comparison ignores case and outer spaces, so " Id "
// is hidden too. When there are rows, the first becomes the current line.
void PayrollListFrame::showRows() {
  const bool any = rows_->rowCount() > 0;
  MSHFlexGrid1->setVisible(any);
  MSHFlexGrid2->setVisible(!any);
  // The empty grid is headed with the table's own columns, but never with its internal key.
  for (int c = 0; c < raw_->columnCount(); ++c)
    MSHFlexGrid2->setColumnHidden(
        c, raw_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed().compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0);
  if (any) MSHFlexGrid1->setCurrentIndex(rows_->index(0, 0));
  layoutPass();
}

// The row goes into the model without a new query. The list may have been empty until now, hence
// the switch of grids. With three rows before, the new one has index 3 and becomes current.
void PayrollListFrame::appendRow(const QVariantList& row) {
  rows_->appendRow(row);
  MSHFlexGrid1->show();
  MSHFlexGrid2->hide();
  MSHFlexGrid1->setCurrentIndex(rows_->index(rows_->rowCount() - 1, 0));
  layoutPass();
}

// Cell c takes row.at(c), so the values must come in the query's column order. Without a current
// line r is -1 and the loop does not run.
void PayrollListFrame::replaceCurrent(const QVariantList& row) {
  const int r = currentRow();
  for (int c = 0; r >= 0 && c < row.size(); ++c) rows_->setCell(r, c, row.at(c));
}

void PayrollListFrame::layoutPass() {
  // Until a list has set its widths function there is nothing to apply. The function works in
  // twips, so the window's pixel width is converted first.
  if (widths_) applyColumnWidths(MSHFlexGrid1, widths_(twips::fromPixels(width())));
}

void PayrollListFrame::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  layoutPass();
}

// Buttons and footer labels share one row and stand in the order of the calls.
QPushButton* PayrollListFrame::addButton(const QString& name, const QString& caption, std::function<void()> handler) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
  buttons_->addWidget(b);
  return b;
}

QLabel* PayrollListFrame::addFooterLabel(const QString& name, const QString& text) {
  auto* l = new QLabel(text, this);
  l->setObjectName(name);
  buttons_->addWidget(l);
  return l;
}

void PayrollListFrame::addCloseButton() {
  // The stretch pushes whatever is added after it to the right, so the list's own buttons and
  // labels have to be added before this call.
  buttons_->addStretch();
  addButton(QStringLiteral("Command3"), QStringLiteral("关闭"), [this] { close(); });
}

void PayrollListFrame::exportRows(const QString& title) {
  ExportLines lines;
  lines[1] = QStringLiteral("部门：") + Combo1->currentText();
  lines[2] = QStringLiteral("姓名：") + Combo2->currentText();
  // Index 0 is left unset here; the title goes to the export as its own argument.
  lines[3] = QStringLiteral("日期从：") + DTPicker1->text() + QStringLiteral(" 到 ") + DTPicker2->text();
  // The shared export leaves its grid on the last cell written; the current line stays where it was.
  const QModelIndex current = MSHFlexGrid1->currentIndex();
  ExportGrid(title, MSHFlexGrid1, lines);
  MSHFlexGrid1->setCurrentIndex(current);
}

void PayrollListFrame::printRows(const QString& layoutName) {
  // Prints from the model in view without querying again, so lines appended or replaced since the
  // last query are included.
  dataenv::showRows(layoutName, *rows_);
}
