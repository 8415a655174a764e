/*
 * Builds the common frame of a report form and brings query rows into its grid. A derived form
 * sets headings, widths and amount columns; its Command4_Click, reached from the refresh button or
 * a period shortcut, can then run a build through runBuild and load the result with showRows. The
 * rows sit in rows_, and shown_ lies between them and the grid to change how amounts look. Reading
 * a cell or printing goes to rows_ and so keeps the sign, while an export is handed the grid.
 * Column widths are worked out again after each load and each resize.
 */
#include "widgets/ReportForm.h"

#include <QBrush>
#include <QColor>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/NumberFormat.h"
#include "core/StatusPanel.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/DataEnvironment.h"
#include "widgets/ExportGrid.h"
#include "widgets/FormUtils.h"
#include "widgets/PeriodShortcutPanel.h"
#include "widgets/QueryModel.h"

// Amount columns show a negative value without its "-" and in red; the edit role keeps the signed
// value (an amount text read as a number), which is what an export writes.
class ReportGridModel : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Column positions, the same in the source and in the grid because the proxy maps them one to
  // one. Changing the set sends no signal to the views.
  QSet<int> amounts;

  QVariant data(const QModelIndex& index, int role) const override {
    const QVariant shown = QIdentityProxyModel::data(index, role);
    if (!amounts.contains(index.column())) return shown;
    // The sign is judged from the display text whatever role is asked for, so colour and text
    // agree: "-12.50" shows as "12.50" in red, and the edit role still gives -12.5 if the text
    // parses.
    const bool negative = QIdentityProxyModel::data(index, Qt::DisplayRole).toString().trimmed().startsWith(QLatin1Char('-'));
    switch (role) {
      case Qt::DisplayRole:
        return negative ? shown.toString().trimmed().mid(1) : shown;
      case Qt::ForegroundRole:
        return negative ? QVariant(QBrush(QColor(255, 0, 0))) : shown;
      case Qt::EditRole:
        if (shown.typeId() == QMetaType::QString)
          if (const auto n = fmt::parse(shown.toString())) return *n;
        return shown;
      default:
        return shown;
    }
  }
};

ReportForm::ReportForm(const QString& caption, const QString& refreshCaption) {
  setWindowTitle(caption);
  main_ = new QVBoxLayout(this);
  titles_ = new QHBoxLayout;
  // The two stretches keep the titles centred; addTitle inserts at index 1, between them.
  titles_->addStretch();
  titles_->addStretch();
  main_->addLayout(titles_);

  auto* period = new QHBoxLayout;
  filters_ = new QHBoxLayout;
  period->addLayout(filters_);
  auto* fromLabel = new QLabel(QStringLiteral("日期从"), this);
  fromLabel->setObjectName(QStringLiteral("Label4"));
  auto* toLabel = new QLabel(QStringLiteral("到"), this);
  toLabel->setObjectName(QStringLiteral("Label5"));
  DTPicker1 = new QDateEdit(this);
  DTPicker2 = new QDateEdit(this);
  DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
  DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
  for (QDateEdit* d : {DTPicker1, DTPicker2}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  }
  Command4 = new QPushButton(refreshCaption, this);
  Command4->setObjectName(QStringLiteral("Command4"));
  // The virtual call sits inside a lambda, so it runs on a click, when the derived form exists;
  // calling it straight from this constructor would reach a pure virtual.
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  panel_ = new PeriodShortcutPanel(this, DTPicker1, DTPicker2, [this] { Command4_Click(); });
  period->addWidget(fromLabel);
  period->addWidget(DTPicker1);
  period->addWidget(toLabel);
  period->addWidget(DTPicker2);
  period->addSpacing(12);
  period->addWidget(panel_->trigger());
  period->addStretch();
  period->addWidget(Command4);
  main_->addLayout(period);

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setDefaultSectionSize(px(255));
  rows_ = new QueryModel(this);
  shown_ = new ReportGridModel(this);
  shown_->setSourceModel(rows_);
  grid_->setModel(shown_);
  main_->addWidget(grid_, 1);

  buttons_ = new QHBoxLayout;
  main_->addLayout(buttons_);
  resize(px(11000), px(6800));
}

QDate ReportForm::from() const { return DTPicker1->date(); }
QDate ReportForm::to() const { return DTPicker2->date(); }

void ReportForm::addTitle(const QString& name, const QString& shadowName, const QString& text) {
  auto* box = new QWidget(this);
  auto* shadow = new QLabel(text, box);
  auto* title = new QLabel(text, box);
  title->setObjectName(name);
  shadow->setObjectName(shadowName);
  QFont f = title->font();
  f.setPointSize(16);
  f.setBold(true);
  for (QLabel* l : {shadow, title}) {
    l->setFont(f);
    l->adjustSize();
  }
  title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128)"));
  shadow->setStyleSheet(QStringLiteral("color: rgb(192, 192, 192)"));
  shadow->move(1, 1);
  // Two pixels more than the title leave room for the shadow, which is moved one pixel right and
  // down.
  box->setFixedSize(title->width() + 2, title->height() + 2);
  titles_->insertWidget(1, box);
}

QLabel* ReportForm::addInfoLine(const QString& name) {
  auto* line = new QLabel(this);
  line->setObjectName(name);
  // Index 0 holds the titles, so the line lands right under them; a second call puts its line
  // above the first.
  main_->insertWidget(1, line);
  return line;
}

QPushButton* ReportForm::addButton(const QString& name, const QString& caption, std::function<void()> handler) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
  buttons_->addWidget(b);
  return b;
}

QLabel* ReportForm::addFooterLabel(const QString& name, const QString& text) {
  auto* l = new QLabel(text, this);
  l->setObjectName(name);
  buttons_->addWidget(l);
  return l;
}

void ReportForm::addCloseButton() {
  buttons_->addStretch();
  addButton(QStringLiteral("Command3"), QStringLiteral("关闭"), [this] { close(); });
}

void ReportForm::setGridFormat(const QString& format) {
  headings_.clear();
  aligns_.clear();
  // Empty sections are kept, so "<A||>B" gives three entries and B stays with column 2, counted
  // from 0.
  for (const QString& section : format.split(QLatin1Char('|'))) {
    const GridHeading h = gridHeading(section);
    headings_ << h.text;
    aligns_ << (h.align | Qt::AlignVCenter);
  }
  present(rows_);
}

void ReportForm::present(QueryModel* rows) const {
  rows->setNumbers(QueryModel::Numbers::Shortest);
  rows->setHeaders(headings_);
  for (int c = 0; c < aligns_.size(); ++c) rows->setAlignment(c, aligns_.at(c));
}

void ReportForm::setColumnWidths(std::function<QList<int>(int)> widths) { widths_ = std::move(widths); }

void ReportForm::setAmountColumns(const QList<int>& columns) { shown_->amounts = QSet<int>(columns.begin(), columns.end()); }

void ReportForm::setThisMonth() {
  const QDate today = Clock::today();
  DTPicker2->setDate(today);
  DTPicker1->setDate(QDate(today.year(), today.month(), 1));
}

// A db::DbError ends here as a message and a false result; other exceptions pass to the caller. On
// that failure status::done is not reached, and the caller has to test the result before it loads
// rows.
bool ReportForm::runBuild(const std::function<void()>& build, const QString& progress) {
  if (!progress.isEmpty()) status::setText(progress);
  try {
    build();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("汇总失败：") + e.text, windowTitle());
    return false;
  }
  if (!progress.isEmpty()) status::done();
  return true;
}

bool ReportForm::showRows(db::Connection& connection, const QString& sql, const QVariantList& binds) {
  // The rows are read in full before they replace the old ones: a later build of another form
  // into the same work table cannot change what this grid shows.
  QueryModel* fresh = new QueryModel(this);
  present(fresh);
  try {
    fresh->setQuery(connection, sql, binds);
    fresh->fetchAll();
  } catch (const db::DbError& e) {
    delete fresh;
    ui::msgBox(QStringLiteral("汇总失败：") + e.text, windowTitle());
    return false;
  }
  // The proxy is pointed at the new model before the old one is deleted, so the grid is not left
  // reading from a dead model.
  shown_->setSourceModel(fresh);
  delete rows_;
  rows_ = fresh;
  applyColumns();
  if (rows_->rowCount() > 0) grid_->setCurrentIndex(shown_->index(rows_->rowCount() - 1, 0));
  return true;
}

QVariant ReportForm::cell(int row, const QString& column) const { return rows_->value(row, column); }
int ReportForm::rowCount() const { return rows_->rowCount(); }
int ReportForm::currentRow() const { return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1; }

void ReportForm::exportGrid(const QString& title, const QStringList& headerLines) {
  exportgrid::clearLines();
  // ExportLines is filled from index 1, so the first header line goes to entry 1; a thirteenth
  // line would be dropped.
  for (int i = 0; i < headerLines.size() && i < 12; ++i) app::state().ExportLines[i + 1] = headerLines.at(i);
  ExportGrid(title, grid_);
}

void ReportForm::printLayout(const QString& layoutName) { dataenv::show(layoutName); }

void ReportForm::printShownRows(const QString& layoutName) {
  report::Table t;
  t.fields = rows_->columns();
  for (int r = 0; r < rows_->rowCount(); ++r) {
    QVariantList row;
    for (int c = 0; c < t.fields.size(); ++c) row << rows_->cell(r, c);
    t.rows << row;
  }
  dataenv::showData(layoutName, {report::Section{{}, t}});
}

void ReportForm::withoutPeriod() {
  for (const char* name : {"Label4", "Label5"})
    if (auto* l = findChild<QLabel*>(QLatin1String(name), Qt::FindDirectChildrenOnly)) l->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{DTPicker1, DTPicker2, panel_->trigger(),
                                                   Command4})
    w->hide();
  // Lookups by object name have to find the form's own Command4, not this hidden button.
  Command4->setObjectName(QString());
}

void ReportForm::openDocumentOfCurrentRow(const QString& dateColumn, const QString& numberColumn) {
  const int row = currentRow();
  if (row < 0 || !opener_) return;
  const QString date = cell(row, dateColumn).toString().trimmed();
  if (date.isEmpty()) return;
  const QString number = cell(row, numberColumn).toString().trimmed();
  // The prefix is the first two characters of the number: "AB0042" is opened with "AB". Date text
  // in another shape than yyyy/MM/dd arrives as an invalid QDate.
  opener_(number.left(2), QDate::fromString(date, QStringLiteral("yyyy/MM/dd")), number);
}

QString ReportForm::periodLine() const {
  return QStringLiteral("日期从：") + DTPicker1->text() + QStringLiteral(" 到 ") + DTPicker2->text();
}

void ReportForm::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  applyColumns();
}

void ReportForm::applyColumns() {
  // A form 45 pixels high or less comes to at most 675 twips and is left alone, so a collapsed
  // window does not squeeze its columns.
  if (!widths_ || height() * 15 <= 680) return;
  const QList<int> twips = widths_(width() * 15);
  QHeaderView* h = grid_->horizontalHeader();
  for (int c = 0; c < shown_->columnCount(); ++c) {
    // A column past the end of the list gets -1 and keeps its present width and visibility; 0
    // hides it, and a positive width is kept to at least one pixel.
    const int w = c < twips.size() ? twips.at(c) : -1;
    if (w < 0) continue;
    h->setSectionHidden(c, w == 0);
    if (w > 0) h->resizeSection(c, std::max(1, px(w)));
  }
}
