#include "widgets/report/ReportWindow.h"
#include "widgets/form/ShadowTitle.h"

#include "widgets/form/DateBox.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/Session.h"
#include "core/StatusPanel.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "widgets/form/ColumnWidths.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/report/PeriodShortcutPanel.h"
#include "widgets/form/QueryModel.h"
#include "widgets/report/ReportFilterBand.h"
#include "widgets/report/ReportGrid.h"
#include "widgets/report/ReportPagedRows.h"
#include "widgets/report/ReportViews.h"

namespace {

// Set while a drill-down loads the report it rebuilds first: that report is built at once inside
// the drill-down's transaction, so building it on load too would be work thrown away, and a failure
// told for a window nobody opened.
bool loadingDrillSource = false;

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

ReportWindow::ReportWindow(ReportSpec def) : def_(std::move(def)), opener_(documentRoute()) {
  setWindowTitle(def_.caption);
  main_ = new QVBoxLayout(this);

  if (!def_.title.isEmpty()) {
    auto* titles = new QHBoxLayout;
    titles->addStretch();
    QFont f = font();
    if (!def_.titleFamily.isEmpty()) f.setFamily(def_.titleFamily);
    f.setPointSize(def_.titlePoints);
    f.setBold(true);
    if (def_.shadowName.isEmpty()) {
      QLabel* title = namedLabel(this, def_.titleName, def_.title);
      title->setFont(f);
      titles->addWidget(title);
    } else {
      QWidget* box = shadowTitle(this, def_.titleName, def_.shadowName, def_.title, f);
      titles->addWidget(box);
    }
    titles->addStretch();
    main_->addLayout(titles);
  }
  if (!def_.infoName.isEmpty()) {
    info_ = namedLabel(this, def_.infoName, QString());
    main_->addWidget(info_);
  }

  for (const ReportPartMaker& part : def_.parts)
    if (part.first) parts_ << part.make(*this);

  auto* filters = filterRow_ = new QHBoxLayout;
  band_ = new ReportFilterBand(*this, def_.filters, filters);
  const bool period = band_->hasPeriod();
  DTPicker1 = new DateBox(this, QStringLiteral("DTPicker1"));
  DTPicker2 = new DateBox(this, QStringLiteral("DTPicker2"));
  auto* refresh = new QPushButton(def_.queryCaption.isEmpty() ? QStringLiteral("刷 新") : def_.queryCaption, this);
  connect(refresh, &QPushButton::clicked, this, [this] { Command4_Click(); });
  panel_ = new PeriodShortcutPanel(this, DTPicker1, DTPicker2, [this] { Command4_Click(); }, def_.panelClickOpens);
  QLabel* fromLabel = namedLabel(this, QStringLiteral("Label4"), QStringLiteral("日期从"));
  QLabel* toLabel = namedLabel(this, QStringLiteral("Label5"), QStringLiteral("到"));
  filters->addWidget(fromLabel);
  filters->addWidget(DTPicker1);
  filters->addWidget(toLabel);
  filters->addWidget(DTPicker2);
  filters->addSpacing(12);
  filters->addWidget(panel_->trigger());
  filters->addStretch();
  filters->addWidget(refresh);
  if (period) {
    refresh->setObjectName(QStringLiteral("Command4"));
  } else {
    // A list without a period: the pickers, the panel and the refresh button stay hidden, and
    // the name Command4 is free for a button of the report's own.
    for (QWidget* w : std::initializer_list<QWidget*>{fromLabel, toLabel, DTPicker1, DTPicker2, panel_->trigger(), refresh})
      w->hide();
    // A part made first has controls of these names in its row above.
    if (!parts_.isEmpty())
      for (QWidget* w : std::initializer_list<QWidget*>{fromLabel, toLabel, DTPicker1, DTPicker2}) w->setObjectName(QString());
  }
  period_ = period;
  main_->addLayout(filters);

  grid_ = reportgrid::grid(this, QStringLiteral("MSHFlexGrid1"));
  grid_->setStyleSheet(reportgrid::colours(def_));
  rows_ = new QueryModel(this);
  shown_ = new ReportGridModel(this);
  shown_->setSourceModel(rows_);
  shown_->setColumns(def_.columns);
  grid_->setModel(shown_);
  reportgrid::present(rows_, def_.columns);
  main_->addWidget(grid_, 1);
  for (QWidget* g : std::as_const(besideRows_)) main_->addWidget(g, 1);
  if (def_.panelClosesOnGrid) panel_->closeOn(grid_->viewport());
  if (def_.panelClosesOnWindow) panel_->closeOn(this);

  auto* buttons = new QHBoxLayout;
  for (const ReportButton& b : def_.buttons) addButton(buttons, b);
  main_->addLayout(buttons);
  for (const ReportPartMaker& part : def_.parts)
    if (!part.first) parts_ << part.make(*this);

  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) { MSHFlexGrid1_Click(i.row()); });
  connect(grid_, &QTableView::doubleClicked, this, [this] {
    for (int d = 0; d < def_.drills.size(); ++d)
      if (def_.drills.at(d).onDoubleClick) return drill(d);
  });
  resize(px(def_.widthTwips), px(def_.heightTwips));
  enableResultButtons();
}

void ReportWindow::enableResultButtons() {
  const bool result = std::any_of(parts_.begin(), parts_.end(), [](ReportPart* p) { return p->showsResult(); });
  for (QWidget* b : resultButtons_) b->setEnabled(shownRows_ || result);
  for (QWidget* b : builtRowsButtons_) b->setEnabled(shownRows_ && !result);
}

void ReportWindow::addButton(QHBoxLayout* row, const ReportButton& b) {
  if (b.does == ReportButton::Does::Label) {
    // A caption, not a button: it stands apart from the button after it by a character's width
    // more than the buttons stand apart, so its end never reads as running into that button.
    QLabel* label = namedLabel(this, b.name, b.caption);
    row->addWidget(label);
    row->addSpacing(label->fontMetrics().horizontalAdvance(QStringLiteral("汉")));
    return;
  }
  if (b.does == ReportButton::Does::Close) row->addStretch();
  auto* button = new QPushButton(b.caption, this);
  button->setObjectName(b.name);
  // A print of the work table prints the last build that succeeded, whichever window ran it.
  if (b.does == ReportButton::Does::Export || (b.does == ReportButton::Does::Print && !def_.printsTable)) resultButtons_ << button;
  if (b.onBuiltRows) builtRowsButtons_ << button;
  row->addWidget(button);
  connect(button, &QPushButton::clicked, this, [this, b] {
    switch (b.does) {
      case ReportButton::Does::Print:
        printRows();
        break;
      case ReportButton::Does::Export:
        exportRows();
        break;
      case ReportButton::Does::Drill:
        drill(b.drill);
        break;
      case ReportButton::Does::Close:
        close();
        break;
      case ReportButton::Does::Reset:
        band_->reset();
        break;
      case ReportButton::Does::Run:
        if (b.run) b.run(*this);
        break;
      case ReportButton::Does::Label:
      case ReportButton::Does::Nothing:
        break;
    }
  });
}

void ReportWindow::addAfterQuery(const ReportButton& b) { addButton(filterRow_, b); }
void ReportWindow::setFilterBox(const QString& control, QWidget* box) { band_->replace(control, box); }

QTableView* ReportWindow::gridOf(int view) const {
  const auto* views = part<ReportViews>();
  return views ? views->grid(view) : grid_;
}

void ReportWindow::Form_Load() {
  if (def_.leftTwips >= 0) move(px(def_.leftTwips), px(def_.topTwips));
  if (period_) {
    const QDate today = Clock::today();
    DTPicker2->setDate(today);
    DTPicker1->setDate(QDate(today.year(), today.month(), 1));
  }
  band_->fill();
  for (ReportPart* p : parts_) p->windowLoads();
  if (!def_.buildOnLoad || loadingDrillSource) {
    showRows(nullptr, true);   // the headings over empty grids
    return;
  }
  // A report of handed-over keys waits for them.
  for (const ReportFilter& f : def_.filters)
    if (f.kind == ReportFilter::Kind::Key) return;
  Command4_Click();
}

QVariantMap ReportWindow::filterValues() const {
  QVariantMap values = values_;
  values.insert(band_->values());
  return values;
}

ReportInput ReportWindow::input() const {
  auto& s = app::session();
  ReportInput in{s.business(), s.working(), from(), to(), keys_};
  in.values.insert(filterValues());
  for (ReportPart* p : parts_) p->fillInput(in);
  if (!parts_.isEmpty())
    in.progress = [parts = parts_](double share) {
      for (ReportPart* p : parts) p->progress(share);
    };
  return in;
}

void ReportWindow::Command4_Click() {
  auto& s = app::session();
  if (!s.hasBusiness() || ((def_.build || !def_.workTable.isEmpty()) && !s.hasWorking())) return;
  status::run(def_.progress, [this] { return rebuild(); });
}

bool ReportWindow::rebuild() {
  auto& s = app::session();
  const QDate builtFrom = from(), builtTo = to();
  // A drill-down that rebuilds its source report first takes this window's period there.
  ReportWindow* source = nullptr;
  if (def_.build && !def_.rebuildsFirst.isEmpty()) {
    const QScopedValueRollback loading(loadingDrillSource, true);
    source = qobject_cast<ReportWindow*>(Forms::load(def_.rebuildsFirst));
    if (!source) return false;
    source->setPeriod(builtFrom, builtTo);
  }
  if (def_.build)
    for (ReportPart* p : parts_) p->buildStarts();
  const auto buildEnds = [this] {
    for (ReportPart* p : parts_) p->buildEnds();
  };
  // The builds and the reading of their rows stand or fall together: a failure anywhere leaves the
  // work tables and every grid as they were, and the progress text unfinished.
  // Rows a feed has not made yet are not read on: the new build replaces them.
  pagedrows::readRestOf(def_.workTable, rows_->fed() ? rows_ : nullptr);
  if (source) pagedrows::readRestOf(source->def_.workTable);
  std::optional<db::Transaction> tx;
  try {
    if (def_.build && (!def_.workTable.isEmpty() || source)) tx.emplace(s.working());
    if (source && source->def_.build) source->def_.build(source->input());
    if (def_.build && std::none_of(parts_.begin(), parts_.end(), [in = input()](ReportPart* p) { return p->build(in); }))
      def_.build(input());
  } catch (const db::DbError& e) {
    buildEnds();
    ui::msgBox(def_.failure + e.text, failureTitle());
    return false;
  } catch (const ReportNotice& n) {
    // Nothing to show is no failure: the rows shown stay, and the run is over.
    buildEnds();
    ui::msgBox(n.text, n.title);
    return true;
  }
  buildEnds();
  if (source && !source->showRows(nullptr)) {   // read inside the open transaction
    for (ReportPart* p : parts_) p->keepRead(false);
    return false;
  }
  if (!showRows(tx ? &*tx : nullptr)) return false;
  if (source) {
    source->builtFrom_ = builtFrom;
    source->builtTo_ = builtTo;
  }
  builtFrom_ = builtFrom;
  builtTo_ = builtTo;
  return true;
}

QString ReportWindow::rowsSql() const {
  QStringList fields;
  for (const ReportColumn& c : def_.columns) fields << c.field;
  return QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QStringLiteral(" from ") + (ownFrom_ ? from_ : def_.rowsFrom);
}

void ReportWindow::setRowsFrom(const QString& rowsFrom, const QVariantList& binds) {
  ownFrom_ = true;
  from_ = rowsFrom;
  fromBinds_ = binds;
}

bool ReportWindow::showFrom(const QString& rowsFrom, const QVariantList& binds, const ReportNotice& failure) {
  const bool had = ownFrom_;
  const QString was = from_;
  const QVariantList wasBinds = fromBinds_;
  setRowsFrom(rowsFrom, binds);
  if (showRows(nullptr, false, failure.text.isEmpty() ? nullptr : &failure)) return true;
  ownFrom_ = had;
  from_ = was;
  fromBinds_ = wasBinds;
  return false;
}

bool ReportWindow::showRows(db::Transaction* tx, bool headingsOnly, const ReportNotice* failure) {
  auto& s = app::session();
  if (!(def_.workTable.isEmpty() ? s.hasBusiness() : s.hasWorking())) return false;
  db::Connection& c = def_.workTable.isEmpty() ? s.business() : s.working();
  // The rows are read in full before they replace the old ones: a later build of another window
  // into the same work table cannot change what this grid shows.
  QueryModel* fresh = new QueryModel(this);
  reportgrid::present(fresh, def_.columns);
  try {
    const QVariantList binds = ownFrom_ ? fromBinds_ : def_.binds ? def_.binds(from(), to()) : QVariantList{};
    // A part may read the rows its own way (as the grid scrolls); headings alone are read at once.
    if (headingsOnly || std::none_of(parts_.begin(), parts_.end(), [&](ReportPart* p) { return p->readRows(*fresh, c, rowsSql(), binds); })) {
      fresh->setQuery(c, rowsSql() + (headingsOnly ? QStringLiteral(" limit 0") : QString()), binds);
      fresh->fetchAll();
    }
    for (ReportPart* p : parts_) p->readBeside(c, headingsOnly);
    if (tx) tx->commit();
  } catch (const db::DbError& e) {
    delete fresh;
    for (ReportPart* p : parts_) p->keepRead(false);
    if (failure)
      ui::msgBox(failure->text, failure->title);
    else
      ui::msgBox(def_.failure + e.text, failureTitle());
    return false;
  }
  shown_->setSourceModel(fresh);
  // The rows shown before are freed once the new ones show: a year of them takes a while to free.
  QueryModel* before = std::exchange(rows_, fresh);
  pagedrows::forget(before);
  before->deleteLater();
  for (ReportPart* p : parts_) p->keepRead(true);
  applyColumns();
  shownRows_ = !headingsOnly;
  enableResultButtons();
  for (ReportPart* p : parts_) p->rowsShown(*rows_);
  // Rows not read yet: the first row is current, since the last would read them all.
  const int n = rows_->rowCount();
  if (n > 0) grid_->setCurrentIndex(shown_->index(def_.firstRowCurrent || rows_->canFetchMore() ? 0 : n - 1, def_.currentColumn));
  return true;
}

void ReportWindow::applyColumns() {
  // A minimised window keeps its layout.
  if ((def_.widthsOfOuter ? outerHeightTwips() : twips::fromPixels(height())) <= 680) return;
  const double base = def_.widthBase > 0 ? def_.widthBase : 0.0;
  const double share = base > 0 ? double(twips::fromPixels(width())) / base : 1.0;
  const double outer = base > 0 ? outerWidthTwips() / base : 1.0;
  const double scale = def_.widthsOfOuter ? outer : share;
  reportgrid::sizeColumns(grid_, def_.columns, scale, def_.widthsOfOuter);
  for (ReportPart* p : parts_) p->sizeColumns(scale, def_.widthsOfOuter);
}

namespace {
// The frame around a child window of the work area, else the window's own frame.
const QWidget* outerFrame(const QWidget* w) {
  QWidget* p = w->parentWidget();
  return p && p->inherits("QMdiSubWindow") ? p : w;
}
}  // namespace

int ReportWindow::outerWidthTwips() const { return twips::fromPixels(outerFrame(this)->frameGeometry().width()); }
int ReportWindow::outerHeightTwips() const { return twips::fromPixels(outerFrame(this)->frameGeometry().height()); }

void ReportWindow::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  applyColumns();
}

int ReportWindow::columnOf(const QString& field) const {
  for (int c = 0; c < def_.columns.size(); ++c)
    if (def_.columns.at(c).field == field) return c;
  return -1;
}

void ReportWindow::placeAboveFilters(QLayout* row) { main_->insertLayout(filterRow_ ? main_->indexOf(filterRow_) : -1, row); }
void ReportWindow::placeAboveRows(QWidget* band) { main_->insertWidget(main_->indexOf(grid_), band); }
void ReportWindow::placeBesideRows(QWidget* grid) {
  grid_ ? main_->insertWidget(main_->indexOf(grid_) + 1, grid, 1) : besideRows_.append(grid);
}

ReportPart* ReportWindow::partShown() const {
  for (ReportPart* p : parts_)
    if (p->shownGrid()) return p;
  return nullptr;
}

QString ReportWindow::failureTitle() const { return def_.failureTitle.isEmpty() ? windowTitle() : def_.failureTitle; }

QDate ReportWindow::from() const { return DTPicker1->date(); }
QDate ReportWindow::to() const { return DTPicker2->date(); }
void ReportWindow::setPeriod(const QDate& from, const QDate& to) {
  DTPicker1->setDate(from);
  DTPicker2->setDate(to);
}

QVariant ReportWindow::cell(int row, const QString& field) const { return rows_->value(row, field); }
int ReportWindow::rowCount() const { return rows_->rowCount(); }
int ReportWindow::currentRow() const { return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1; }

QString ReportWindow::key(const QString& name) const { return keys_.value(name).toString().trimmed(); }

namespace {
QString periodText(const QDate& from, const QDate& to) {
  return from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 到 ") + to.toString(QStringLiteral("yyyy/MM/dd"));
}
// A drill-down key "name=field", or a field handed over under its own name.
QString keyName(const QString& key) { return key.section(QLatin1Char('='), 0, 0); }
QString keyField(const QString& key) { return key.section(QLatin1Char('='), -1); }
}  // namespace

QString ReportWindow::chosenKey() const {
  for (const ReportDrill& d : def_.drills)
    if (d.kind == ReportDrill::Kind::Report && !d.keys.isEmpty()) return chosen_.value(keyName(d.keys.first())).toString();
  return {};
}

QVariantMap ReportWindow::keysOf(const ReportDrill& d, int row) const {
  if (row < 0 || row >= rowCount()) return {};
  if (!d.rowGuard.isEmpty() && cell(row, d.rowGuard).isNull()) return {};
  QVariantMap keys;
  for (const QString& k : d.keys) keys.insert(keyName(k), cell(row, keyField(k)));
  return keys;
}

void ReportWindow::MSHFlexGrid1_Click(int row) {
  if (row < 0 || row >= rowCount()) return;
  for (const ReportDrill& d : def_.drills)
    if (d.kind == ReportDrill::Kind::Report) chosen_ = keysOf(d, row);
}

void ReportWindow::drill(int index) {
  if (index < 0 || index >= def_.drills.size()) return;
  const ReportDrill& d = def_.drills.at(index);
  if (d.kind == ReportDrill::Kind::Document) {
    const int row = currentRow();
    if (row < 0 || !opener_) return;
    QString date = cell(row, d.dateField).toString().trimmed();
    if (date.isEmpty()) return;
    const QString number = cell(row, d.numberField).toString().trimmed();
    if (d.dateInNumber >= 0) date = number.mid(d.dateInNumber, 10);
    opener_(number.left(2), QDate::fromString(date, QStringLiteral("yyyy/MM/dd")), number);
    return;
  }
  if (d.frontIfOpen && Forms::find(d.report)) {
    Forms::show(d.report);
    return;
  }
  if (!d.clickedRow) MSHFlexGrid1_Click(currentRow());
  if (d.keys.isEmpty() || chosen_.value(keyName(d.keys.first())).toString().trimmed().isEmpty()) return;
  auto* target = qobject_cast<ReportWindow*>(Forms::load(d.report));
  if (!target) return;
  target->showFor(chosen_, from(), to());
  Forms::show(d.report);
}

void ReportWindow::showFor(const QVariantMap& keys, const QDate& from, const QDate& to) {
  keys_ = keys;
  if (info_) info_->setText(expand(def_.infoLine));
  DTPicker1->setDate(from);
  DTPicker2->setDate(to);
  Command4_Click();
}

QString ReportWindow::expand(QString text) const {
  static const QRegularExpression name(QStringLiteral("\\{([^}]*)\\}"));
  QRegularExpressionMatch m;
  int at = 0;
  while ((m = name.match(text, at)).hasMatch()) {
    const QString what = m.captured(1);
    QString value;
    if (what == QLatin1String("info"))
      value = info_ ? info_->text() : QString();
    else if (what == QLatin1String("period"))
      value = period_ ? QStringLiteral("日期从：") + periodText(builtFrom_.isValid() ? builtFrom_ : from(), builtTo_.isValid() ? builtTo_ : to())
                      : QString();
    else if (auto p = std::find_if(parts_.begin(), parts_.end(), [&](ReportPart* p) { return p->fields().contains(what); });
             p != parts_.end())
      value = (*p)->field(what);
    else if (keys_.contains(what))
      value = keys_.value(what).toString();
    else
      value = filterValues().value(what).toString();
    text.replace(m.capturedStart(), m.capturedLength(), value);
    at = m.capturedStart() + value.size();
  }
  return text;
}

void ReportWindow::printRows() {
  // The header row of the print: what the window knows beside the rows.
  report::Table header;
  header.fields << QStringLiteral("period");
  header.rows << QVariantList{expand(QStringLiteral("{period}"))};
  if (ReportPart* p = partShown()) {
    p->print(header);
    return;
  }
  if (def_.printsTable) {
    dataenv::show(def_.print.layout);
    return;
  }
  rows_->fetchAll();
  dataenv::showRows(def_.print.layout, *rows_, header);
}

void ReportWindow::exportRows() {
  rows_->fetchAll();
  const ReportPart* part = partShown();
  ExportLines lines;
  // Over a part's grid, a line naming another part's field (which tells of the rows) stays empty.
  const auto aside = [&](const QString& line) {
    return std::any_of(parts_.begin(), parts_.end(), [&](ReportPart* p) { return p != part && p->names(line); });
  };
  for (int i = 0; i < def_.exportLines.size() && i < 12; ++i)
    lines[i + 1] = part && aside(def_.exportLines.at(i)) ? QString() : expand(def_.exportLines.at(i));
  QString title = part ? part->exportTitle() : QString();
  if (title.isEmpty()) title = def_.exportTitle.isEmpty() ? def_.title : def_.exportTitle;
  ExportGrid(title, part ? part->shownGrid() : grid_, lines);
}
