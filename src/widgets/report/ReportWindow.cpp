#include "widgets/report/ReportWindow.h"
#include "widgets/form/ShadowTitle.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMultiHash>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "core/StatusPanel.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "widgets/form/ColumnWidths.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/report/PeriodShortcutPanel.h"
#include "widgets/form/QueryModel.h"
#include "widgets/report/ReportClosings.h"

// Amount columns show a negative value without its "-" and in red; the edit role keeps the signed
// value (an amount text read as a number). An export writes the rows' own number (QueryModel's
// number columns), signed.
class ReportGridModel : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QSet<int> amounts;
  QHash<int, QColor> colours;

  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::ForegroundRole && colours.contains(index.column())) return QBrush(colours.value(index.column()));
    const QVariant shown = QIdentityProxyModel::data(index, role);
    if (!amounts.contains(index.column())) return shown;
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

namespace {

Qt::Alignment qtAlign(report::Align a) {
  switch (a) {
    case report::Align::Center:
      return Qt::AlignCenter;
    case report::Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case report::Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

struct Registered {
  QMap<QString, ReportSpec (*)()> makers;
  ReportWindow::DocumentOpener route;
};
Registered& registry() {
  static Registered r;
  return r;
}

// The paged rows shown from each work table: a build into that table first reads what they have
// not read yet, so no grid shows another build's rows.
QMultiHash<QString, QPointer<QueryModel>>& pagedReads() {
  static QMultiHash<QString, QPointer<QueryModel>> reads;
  return reads;
}
// A window rebuilding its own rows skips them (`except`): they are replaced, or, when the
// rebuild fails, go on as they were.
void readRestOf(const QString& table, QueryModel* except = nullptr) {
  if (table.isEmpty()) return;
  for (const QPointer<QueryModel>& rows : pagedReads().values(table))
    if (rows && rows != except) rows->fetchAll();
  pagedReads().remove(table);
  if (except && except->canFetchMore()) pagedReads().insert(table, except);
}

// The grid's own colours of a report, as a style sheet; empty when it keeps the style's.
QString gridColours(const ReportSpec& d) {
  const auto rgb = [](int c) { return QColor::fromRgb(QRgb(c)).name(); };
  QString css;
  if (d.selectionBack >= 0) css += QStringLiteral("QTableView { selection-background-color: %1; }").arg(rgb(d.selectionBack));
  if (d.selectionText >= 0) css += QStringLiteral("QTableView { selection-color: %1; }").arg(rgb(d.selectionText));
  if (d.headerBack >= 0) css += QStringLiteral("QHeaderView::section { background-color: %1; }").arg(rgb(d.headerBack));
  return css;
}

// A list whose drop-down runs the report's own action in place of showing its entries.
class DropDownCombo : public QComboBox {
public:
  DropDownCombo(std::function<void()> dropped, QWidget* parent) : QComboBox(parent), dropped_(std::move(dropped)) {}
  void showPopup() override { dropped_(); }

private:
  std::function<void()> dropped_;
};

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

ReportWindow::ReportWindow(ReportSpec def) : def_(std::move(def)), opener_(registry().route) {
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

  if (!def_.closings.table.isEmpty()) {
    closings_ = new ReportClosingsView(this, def_);
    main_->addLayout(closings_->topRow());
  }

  auto* filters = new QHBoxLayout;
  bool period = false;
  for (const ReportFilter& f : def_.filters) {
    switch (f.kind) {
      case ReportFilter::Kind::Period:
        period = true;
        break;
      case ReportFilter::Kind::List:
      case ReportFilter::Kind::Choice: {
        if (!f.label.isEmpty()) filters->addWidget(namedLabel(this, f.labelName, f.label));
        QComboBox* combo = f.dropDown ? new DropDownCombo([this, run = f.dropDown] { run(*this); }, this) : new QComboBox(this);
        combo->setObjectName(f.control);
        combo->setEditable(f.kind == ReportFilter::Kind::List);
        combo->setMinimumContentsLength(12);
        combo->addItems(f.items);
        filters->addWidget(combo);
        filters->addSpacing(12);
        lists_ << combo;
        filterBoxes_ << combo;
        break;
      }
      case ReportFilter::Kind::Text: {
        if (!f.label.isEmpty()) filters->addWidget(namedLabel(this, f.labelName, f.label));
        auto* box = new QLineEdit(this);
        box->setObjectName(f.control);
        filters->addWidget(box);
        filters->addSpacing(12);
        filterBoxes_ << box;
        break;
      }
      case ReportFilter::Kind::Key:
        break;
    }
  }
  DTPicker1 = new QDateEdit(this);
  DTPicker2 = new QDateEdit(this);
  DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
  DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
  for (QDateEdit* d : {DTPicker1, DTPicker2}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  }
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
  for (const ReportButton& b : def_.filterButtons) addButton(filters, b);
  if (period) {
    refresh->setObjectName(QStringLiteral("Command4"));
  } else {
    // A list without a period: the pickers, the panel and the refresh button stay hidden, and
    // the name Command4 is free for a button of the report's own.
    for (QWidget* w : std::initializer_list<QWidget*>{fromLabel, toLabel, DTPicker1, DTPicker2, panel_->trigger(), refresh})
      w->hide();
    // The closings' top row has controls of these names.
    if (closings_)
      for (QWidget* w : std::initializer_list<QWidget*>{fromLabel, toLabel, DTPicker1, DTPicker2}) w->setObjectName(QString());
  }
  period_ = period;
  main_->addLayout(filters);

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setDefaultSectionSize(px(255));
  grid_->setStyleSheet(gridColours(def_));
  rows_ = new QueryModel(this);
  shown_ = new ReportGridModel(this);
  shown_->setSourceModel(rows_);
  for (int c = 0; c < def_.columns.size(); ++c) {
    if (def_.columns.at(c).signedAmount) shown_->amounts.insert(c);
    if (const int rgb = def_.columns.at(c).colour; rgb >= 0) shown_->colours.insert(c, QColor::fromRgb(QRgb(rgb)));
  }
  grid_->setModel(shown_);
  present(rows_, def_.columns);
  if (def_.progressStrip) {
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label16 = namedLabel(Frame1, QStringLiteral("Label16"), QString());
    Label16->setFixedSize(px(4455), px(375));
    Label16->setFrameShape(QFrame::Panel);
    Label17 = namedLabel(Label16, QStringLiteral("Label17"), QStringLiteral("1%"));
    Label17->setAlignment(Qt::AlignCenter);
    Label17->setStyleSheet(QStringLiteral("background: #3060c0; color: white;"));
    Label17->setGeometry(0, 0, 1, px(375));
    auto* strip = new QHBoxLayout(Frame1);
    strip->addStretch();
    strip->addWidget(Label16);
    strip->addStretch();
    Frame1->hide();
    main_->addWidget(Frame1);
  }
  main_->addWidget(grid_, 1);
  if (closings_) {
    closings_->setRowsGrid(grid_);
    main_->addWidget(closings_->grid(), 1);
  }
  for (const ReportView& v : def_.views) {
    auto* g = new QTableView(this);
    g->setObjectName(v.grid);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(px(255));
    auto* rows = new QueryModel(this);
    present(rows, v.columns);
    g->setModel(rows);
    g->hide();
    main_->addWidget(g, 1);
    views_ << ExtraView{g, rows};
  }
  if (!def_.detail.name.isEmpty()) {
    detail_ = new QTableView(this);
    detail_->setObjectName(def_.detail.name);
    detail_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detail_->verticalHeader()->setDefaultSectionSize(px(255));
    detailRows_ = new QueryModel(this);
    detail_->setModel(detailRows_);
    detail_->hide();
    main_->addWidget(detail_, 1);
  }
  if (!def_.lossField.isEmpty()) {
    Text1 = new QLineEdit(grid_->viewport());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    connect(Text1, &QLineEdit::returnPressed, this, &ReportWindow::storeLoss);
    connect(grid_, &QTableView::clicked, this, &ReportWindow::editLoss);
  }
  if (!def_.marks.field.isEmpty()) connect(grid_, &QTableView::clicked, this, &ReportWindow::clickMark);
  if (def_.panelClosesOnGrid) panel_->closeOn(grid_->viewport());
  if (def_.panelClosesOnWindow) panel_->closeOn(this);

  auto* buttons = new QHBoxLayout;
  for (const ReportButton& b : def_.buttons) addButton(buttons, b);
  main_->addLayout(buttons);

  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) { MSHFlexGrid1_Click(i.row()); });
  connect(grid_, &QTableView::doubleClicked, this, [this] {
    for (int d = 0; d < def_.drills.size(); ++d)
      if (def_.drills.at(d).onDoubleClick) return drill(d);
  });
  resize(px(def_.widthTwips), px(def_.heightTwips));
  showView(0);
  if (closings_) connect(closings_, &ReportClosingsView::showingChanged, this, &ReportWindow::enableResultButtons);
  enableResultButtons();
}

void ReportWindow::enableResultButtons() {
  const bool closing = closings_ && closings_->showing();
  for (QWidget* b : resultButtons_) b->setEnabled(shownRows_ || closing);
  // The closing's save takes the rows built, and is off while an earlier closing is shown.
  if (!def_.closings.lockedButton.isEmpty())
    if (auto* b = findChild<QPushButton*>(def_.closings.lockedButton)) b->setEnabled(shownRows_ && !closing);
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
  if (b.does == ReportButton::Does::View) button->setProperty("lorvanView", b.view);
  // A print of the work table prints the last build that succeeded, whichever window ran it.
  if (b.does == ReportButton::Does::Export || (b.does == ReportButton::Does::Print && !def_.printsTable)) resultButtons_ << button;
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
        resetFilters();
        break;
      case ReportButton::Does::View:
        showView(b.view);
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

void ReportWindow::resetFilters() {
  int i = 0;
  for (const ReportFilter& f : def_.filters) {
    if (f.kind != ReportFilter::Kind::List && f.kind != ReportFilter::Kind::Choice && f.kind != ReportFilter::Kind::Text) continue;
    QWidget* box = filterBoxes_.at(i++);
    if (!f.resets) continue;
    if (auto* combo = qobject_cast<QComboBox*>(box))
      combo->setEditText(QString());
    else if (auto* line = qobject_cast<QLineEdit*>(box))
      line->clear();
  }
}

void ReportWindow::showView(int view) {
  if (view < 0 || view > views_.size()) return;
  view_ = view;
  grid_->setVisible(view == 0);
  for (int i = 0; i < views_.size(); ++i) views_.at(i).grid->setVisible(view == i + 1);
  // The enabled view button names a view that is not shown.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (const QVariant shows = b->property("lorvanView"); shows.isValid()) b->setEnabled(shows.toInt() != view);
}

QTableView* ReportWindow::gridOf(int view) const {
  if (view <= 0 || view > views_.size()) return grid_;
  return views_.at(view - 1).grid;
}

void ReportWindow::Form_Load() {
  if (def_.leftTwips >= 0) move(px(def_.leftTwips), px(def_.topTwips));
  if (period_) {
    const QDate today = Clock::today();
    DTPicker2->setDate(today);
    DTPicker1->setDate(QDate(today.year(), today.month(), 1));
  }
  if (closings_) closings_->setReportDate(Clock::today());
  fillLists();
  if (def_.companion) companion_ = def_.companion(*this);
  if (!def_.buildOnLoad) {
    showRows(nullptr, true);   // the headings over empty grids
    return;
  }
  // A report of handed-over keys waits for them.
  for (const ReportFilter& f : def_.filters)
    if (f.kind == ReportFilter::Kind::Key) return;
  Command4_Click();
}

void ReportWindow::fillLists() {
  auto& s = app::session();
  int i = 0;
  for (const ReportFilter& f : def_.filters) {
    if (f.kind != ReportFilter::Kind::List && f.kind != ReportFilter::Kind::Choice) continue;
    QComboBox* combo = lists_.at(i++);
    if (f.kind != ReportFilter::Kind::List) continue;
    if (!f.listFollows.isEmpty()) {
      // Read again whenever an entry of the filter it follows is picked, not before.
      int j = 0;
      for (const ReportFilter& g : def_.filters) {
        if (g.kind != ReportFilter::Kind::List && g.kind != ReportFilter::Kind::Choice) continue;
        QComboBox* leader = lists_.at(j++);
        if (g.name != f.listFollows) continue;
        connect(leader, &QComboBox::activated, combo, [this, f, combo, leader] {
          if (!app::session().hasBusiness()) return;
          try {
            QSqlQuery q = app::mainConnection().select(f.listSql, {leader->currentText()});
            combo->clear();
            while (q.next()) combo->addItem(q.value(0).toString());
            combo->setEditText(QString());
          } catch (const db::DbError& e) {
            ui::msgBox(QStringLiteral("读取") + f.label + QStringLiteral("失败：") + e.text, windowTitle());
          }
        });
      }
      continue;
    }
    try {
      if (f.salesmen) {
        FillSalesmanCombo(combo);
      } else if (!f.listSql.isEmpty() && s.hasBusiness()) {
        QSqlQuery q = s.business().select(f.listSql);
        QStringList names;
        while (q.next()) names << q.value(0).toString();
        if (!names.isEmpty()) {
          if (f.blankFirst) combo->addItem(QString());
          combo->addItems(names);
        }
      }
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取") + f.label + QStringLiteral("失败：") + e.text, windowTitle());
    }
    combo->addItems(f.itemsAfter);
    combo->setEditText(f.preset);
  }
}

QVariantMap ReportWindow::filterValues() const {
  QVariantMap values = values_;
  int i = 0;
  for (const ReportFilter& f : def_.filters) {
    if (f.kind == ReportFilter::Kind::List || f.kind == ReportFilter::Kind::Choice)
      values.insert(f.name, static_cast<QComboBox*>(filterBoxes_.at(i++))->currentText());
    else if (f.kind == ReportFilter::Kind::Text)
      values.insert(f.name, static_cast<QLineEdit*>(filterBoxes_.at(i++))->text());
  }
  return values;
}

ReportInput ReportWindow::input() const {
  auto& s = app::session();
  ReportInput in{s.business(), s.working(), from(), to(), keys_};
  in.values.insert(filterValues());
  if (closings_) in.from = in.to = closings_->reportDate();
  if (Frame1) in.progress = [this](double share) { const_cast<ReportWindow*>(this)->setProgress(share); };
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
    source = qobject_cast<ReportWindow*>(Forms::load(def_.rebuildsFirst));
    if (!source) return false;
    source->setPeriod(builtFrom, builtTo);
  }
  if (def_.build && Frame1) {
    setProgress(0);
    Frame1->show();
  }
  // The builds and the reading of their rows stand or fall together: a failure anywhere leaves the
  // work tables and every grid as they were, and the progress text unfinished.
  // Rows a feed has not made yet are not read on: the new build replaces them.
  readRestOf(def_.workTable, rows_->fed() ? rows_ : nullptr);
  if (source) readRestOf(source->def_.workTable);
  std::optional<db::Transaction> tx;
  try {
    if ((def_.build || def_.feed) && (!def_.workTable.isEmpty() || source)) tx.emplace(s.working());
    if (source && source->def_.build) source->def_.build(source->input());
    if (def_.feed)
      feed_ = def_.feed(input());
    else if (def_.build)
      def_.build(input());
  } catch (const db::DbError& e) {
    if (Frame1) Frame1->hide();
    ui::msgBox(def_.failure + e.text, def_.failureTitle.isEmpty() ? windowTitle() : def_.failureTitle);
    return false;
  } catch (const ReportNotice& n) {
    // Nothing to show is no failure: the rows shown stay, and the run is over.
    if (Frame1) Frame1->hide();
    ui::msgBox(n.text, n.title);
    return true;
  }
  if (Frame1) Frame1->hide();
  if (source && !source->showRows(nullptr)) {   // read inside the open transaction
    feed_.reset();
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
  present(fresh, def_.columns);
  QList<QueryModel*> freshViews;
  try {
    QVariantList binds = ownFrom_ ? fromBinds_ : def_.binds ? def_.binds() : QVariantList{};
    if (def_.periodBinds) binds = QVariantList{from().toString(QStringLiteral("yyyy/MM/dd")), to().toString(QStringLiteral("yyyy/MM/dd"))} + binds;
    const QString none = headingsOnly ? QStringLiteral(" limit 0") : QString();
    if (feed_ && !headingsOnly)
      fresh->setFeed(std::exchange(feed_, nullptr), [this](const QString& reason) { feedFailed(reason); });
    else
      fresh->setQuery(c, rowsSql() + none, binds);
    if (!def_.pagedRows) fresh->fetchAll();
    for (const ReportView& v : def_.views) {
      freshViews << new QueryModel(this);
      present(freshViews.last(), v.columns);
      freshViews.last()->setQuery(c, v.select + none);
      freshViews.last()->fetchAll();
    }
    if (tx) tx->commit();
  } catch (const db::DbError& e) {
    delete fresh;
    qDeleteAll(freshViews);
    if (failure)
      ui::msgBox(failure->text, failure->title);
    else
      ui::msgBox(def_.failure + e.text, def_.failureTitle.isEmpty() ? windowTitle() : def_.failureTitle);
    return false;
  }
  shown_->setSourceModel(fresh);
  delete rows_;
  rows_ = fresh;
  for (int i = 0; i < views_.size(); ++i) {
    views_[i].grid->setModel(freshViews.at(i));
    delete views_.at(i).rows;
    views_[i].rows = freshViews.at(i);
  }
  applyColumns();
  shownRows_ = !headingsOnly;
  enableResultButtons();
  if (def_.pagedRows && rows_->canFetchMore() && !def_.workTable.isEmpty()) pagedReads().insert(def_.workTable, rows_);
  // Rows not read yet: the first row is current, since the last would read them all.
  const int n = rows_->rowCount();
  if (n > 0) grid_->setCurrentIndex(shown_->index(def_.firstRowCurrent || rows_->canFetchMore() ? 0 : n - 1, def_.currentColumn));
  return true;
}

// A later page of a feed failed while the grid asked for it: told once the asking is over, and the
// grid emptied as the feed emptied the work table (which another build may have filled since).
void ReportWindow::feedFailed(const QString& reason) {
  QTimer::singleShot(0, this, [this, reason] {
    ui::msgBox(def_.failure + reason, def_.failureTitle.isEmpty() ? windowTitle() : def_.failureTitle);
    showRows(nullptr, true);
  });
}

void ReportWindow::present(QueryModel* rows, const QList<ReportColumn>& columns) const {
  QStringList headings;
  for (int c = 0; c < columns.size(); ++c) {
    headings << columns.at(c).heading;
    rows->setAlignment(c, qtAlign(columns.at(c).align));
    if (columns.at(c).showsNumber())
      rows->setNumberColumn(c, columns.at(c).screenPattern);
  }
  rows->setHeaders(headings);
}

void ReportWindow::applyColumns() {
  // A minimised window keeps its layout.
  if ((def_.widthsOfOuter ? outerHeightTwips() : twips::fromPixels(height())) <= 680) return;
  const double base = def_.widthBase > 0 ? def_.widthBase : 0.0;
  const double share = base > 0 ? double(twips::fromPixels(width())) / base : 1.0;
  const double outer = base > 0 ? outerWidthTwips() / base : 1.0;
  for (int v = 0; v <= views_.size(); ++v) {
    const QList<ReportColumn>& columns = v == 0 ? def_.columns : def_.views.at(v - 1).columns;
    QTableView* g = gridOf(v);
    QHeaderView* h = g->horizontalHeader();
    for (int c = 0; c < columns.size() && c < g->model()->columnCount(); ++c) {
      const ReportColumn& col = columns.at(c);
      h->setSectionHidden(c, col.width == 0);
      if (col.width == 0) continue;
      if (col.width < 0) {   // as wide as its heading
        h->resizeSection(c, h->sectionSizeHint(c));
        continue;
      }
      double width = col.width;
      if (!col.fixedWidth)   // W ÷ base first, then × width; the outer rule rounds halves to even
        width = def_.widthsOfOuter ? std::nearbyint(outer * col.width) : share * col.width;
      h->resizeSection(c, std::max(1, twips::toPixels(width)));
    }
    // The shares never reach past the grid's right edge: a column left outside is a column unread.
    narrowColumnsToFit(g);
  }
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

void ReportWindow::showDetail() {
  if (!detail_) return;
  if (closings_ && closings_->showing()) closings_->grid()->hide();
  grid_->hide();
  detail_->show();
  if (!app::session().hasWorking()) return;
  try {
    detailRows_->setQuery(app::tempConnection(), QStringLiteral("select * from ") + def_.detail.rowsFrom);
    detailRows_->fetchAll();
    // The lines' own numbering is not shown.
    for (int c = 0; c < detailRows_->columnCount(); ++c)
      detail_->setColumnHidden(c, detailRows_->columns().at(c).compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0);
  } catch (const db::DbError& e) {
    ui::msgBox(def_.failure + e.text, def_.failureTitle.isEmpty() ? windowTitle() : def_.failureTitle);
  }
}

void ReportWindow::editLoss(const QModelIndex& cell) {
  Text1->hide();
  if (!cell.isValid() || cell.column() >= def_.columns.size() || def_.columns.at(cell.column()).field != def_.lossField) return;
  Text1->setGeometry(grid_->visualRect(cell));
  Text1->setText(rows_->cell(cell.row(), cell.column()).toString());
  Text1->show();
  Text1->setFocus();
}

void ReportWindow::storeLoss() {
  const QModelIndex at = grid_->currentIndex();
  if (!at.isValid() || !app::session().hasWorking() || !def_.storeLoss || def_.columns.at(at.column()).field != def_.lossField) return;
  try {
    if (!def_.storeLoss(app::tempConnection(), rows_->value(at.row(), QStringLiteral("ID")).toInt(), Text1->text())) return;
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, windowTitle());
    return;
  }
  showRows(nullptr);
  grid_->setCurrentIndex(shown_->index(at.row(), at.column()));
}

namespace {
int columnOf(const QList<ReportColumn>& columns, const QString& field) {
  for (int c = 0; c < columns.size(); ++c)
    if (columns.at(c).field == field) return c;
  return -1;
}
}  // namespace

void ReportWindow::clickMark(const QModelIndex& cell) {
  if (!cell.isValid() || rows_->rowCount() == 0 || cell.column() != columnOf(def_.columns, def_.marks.field)) return;
  storeMarks({cell.row()}, rows_->cell(cell.row(), cell.column()).toString() == def_.marks.mark ? QString(QStringLiteral("")) : def_.marks.mark);
}

void ReportWindow::markAll(bool marked) {
  QList<int> all;
  for (int r = 0; r < rows_->rowCount(); ++r) all << r;
  storeMarks(all, marked ? def_.marks.mark : QString(QStringLiteral("")));
}

void ReportWindow::storeMarks(const QList<int>& rows, const QString& mark) {
  const ReportMarks& m = def_.marks;
  const int markAt = columnOf(def_.columns, m.field), keyAt = columnOf(def_.columns, m.keyField);
  if (rows.isEmpty() || markAt < 0 || keyAt < 0 || !app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  // The keys travel as one value, so marking every row is one statement however many there are.
  const QList<db::dialect::JsonColumn> key{{QStringLiteral("k"), db::dialect::JsonType::Integer}};
  QList<QVariantList> keys;
  for (int r : rows) keys << QVariantList{rows_->cell(r, keyAt)};
  const QString keySet = QStringLiteral("(select d.k from %1)").arg(db::dialect::jsonRows(c, key));
  const QVariant keyArray = db::dialect::jsonArray(c, key, keys);
  try {
    db::Transaction tx(c);
    c.execute(QStringLiteral("update %1 set %2 = ? where %3 in %4").arg(m.table, m.column, m.keyColumn, keySet), {mark, keyArray});
    tx.commit();
    for (int r : rows) rows_->setCell(r, markAt, mark);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, def_.failureTitle.isEmpty() ? windowTitle() : def_.failureTitle);
    // The cells show the marks as stored; when the database is gone they keep what they showed.
    try {
      QHash<QString, QVariant> stored;
      QSqlQuery q = c.select(QStringLiteral("select %3, %2 from %1 where %3 in %4").arg(m.table, m.column, m.keyColumn, keySet),
                             {keyArray});
      while (q.next()) stored.insert(q.value(0).toString(), q.value(1));
      for (int r : rows) rows_->setCell(r, markAt, stored.value(rows_->cell(r, keyAt).toString()));
    } catch (const db::DbError&) {
    }
  }
}

void ReportWindow::setProgress(double share) {
  if (!Label16 || !Label17) return;
  share = std::clamp(share, 0.0, 1.0);
  Label17->setFixedWidth(std::max(1, int(std::lround(share * Label16->width()))));
  Label17->setText(QString::number(int(std::nearbyint(share * 100))) + QLatin1Char('%'));
  Frame1->repaint();
}

QDate ReportWindow::reportDate() const { return closings_ ? closings_->reportDate() : QDate(); }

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
    else if (what == QLatin1String("date"))
      value = closings_ ? closings_->shownDate() : QString();
    else if (what == QLatin1String("period"))
      value = period_ ? QStringLiteral("日期从：") + periodText(builtFrom_.isValid() ? builtFrom_ : from(), builtTo_.isValid() ? builtTo_ : to())
                      : QString();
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
  if (detail_ && detail_->isVisible()) return;
  if (def_.printsTable) {
    dataenv::show(def_.print.layout);
    return;
  }
  // The rows on screen: a closing shown in place of the report's rows prints instead.
  rows_->fetchAll();
  const QueryModel* rows = view_ > 0 ? views_.at(view_ - 1).rows : closings_ && closings_->showing() ? closings_->rows() : rows_;
  // The header row of the print: what the window knows beside the rows.
  report::Table header;
  header.fields << QStringLiteral("period");
  header.rows << QVariantList{expand(QStringLiteral("{period}"))};
  dataenv::showRows(view_ > 0 ? def_.views.at(view_ - 1).print.layout : def_.print.layout, *rows, header);
}

void ReportWindow::exportRows() {
  rows_->fetchAll();
  const bool detail = detail_ && detail_->isVisible();
  ExportLines lines;
  for (int i = 0; i < def_.exportLines.size() && i < 12; ++i)
    lines[i + 1] =
        detail && def_.exportLines.at(i).contains(QStringLiteral("{date}")) ? QString() : expand(def_.exportLines.at(i));
  const QString title = view_ > 0 ? def_.views.at(view_ - 1).exportTitle : def_.exportTitle.isEmpty() ? def_.title : def_.exportTitle;
  ExportGrid(title, detail ? detail_ : view_ > 0 ? gridOf(view_) : closings_ && closings_->showing() ? closings_->grid() : grid_,
             lines);
}

report::Layout ReportWindow::layoutOf(const ReportSpec& def) { return layoutOf(def, 0); }

report::Layout ReportWindow::layoutOf(const ReportSpec& def, int view) {
  const ReportPrint& print = view > 0 ? def.views.at(view - 1).print : def.print;
  const QList<ReportColumn>& columns = view > 0 ? def.views.at(view - 1).columns : def.columns;
  report::Layout l;
  l.name = print.layout;
  l.caption = print.caption;
  l.title = print.title;
  l.topFields = print.topFields;
  l.headerFields = print.headerFields;
  l.groupHeader = print.groupHeader;
  l.groupBy = print.groupBy;
  l.groupTotalCaption = print.groupTotalCaption;
  l.totalCaption = print.totalCaption;
  l.pageFooterTime = print.pageFooterTime;
  l.pageFooterDate = QStringLiteral("yyyy年M月d日");
  QList<const ReportColumn*> printed;
  for (const ReportColumn& c : columns)
    if (c.print > 0) printed << &c;
  std::stable_sort(printed.begin(), printed.end(),
                   [](const ReportColumn* a, const ReportColumn* b) { return a->printOrder < b->printOrder; });
  for (const ReportColumn* c : printed) {
    report::Column col = report::column(c->printHeading.isEmpty() ? c->heading.trimmed() : c->printHeading, c->field,
                                        c->print, c->printAlign >= 0 ? report::Align(c->printAlign) : c->align, c->pattern);
    col.total = c->total;
    l.columns << col;
  }
  return l;
}

void ReportWindow::add(ReportSpec (*make)()) {
  const ReportSpec def = make();
  registry().makers.insert(def.form, make);
  Forms::registerForm(def.form, [make] { return static_cast<QWidget*>(new ReportWindow(make())); });
  if (def.print.layout.isEmpty()) return;
  if (!def.print.command.isEmpty()) {
    dataenv::addLayout(def.print.layout, def.print.command, [make] { return layoutOf(make()); });
    return;
  }
  // The layout also prints from the data environment, over what the rows read now.
  QStringList fields;
  for (const ReportColumn& c : def.columns) fields << c.field;
  dataenv::Command command = dataenv::plainCommand(
      def.form, def.workTable.isEmpty() ? dataenv::Source::Business : dataenv::Source::Work,
      QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QStringLiteral(" from ") + def.rowsFrom);
  command.binds = def.binds;
  // Outside the window the period is not known: no rows until the window points the print at its own.
  if (def.periodBinds)
    command.binds = [binds = def.binds] { return QVariantList{QString(), QString()} + (binds ? binds() : QVariantList{}); };
  dataenv::addCommand(command);
  dataenv::addLayout(def.print.layout, def.form, [make] { return layoutOf(make()); });
  for (int v = 1; v <= def.views.size(); ++v) {
    const ReportView& view = def.views.at(v - 1);
    if (view.print.layout.isEmpty()) continue;
    const QString name = def.form + QLatin1Char('.') + view.grid;
    dataenv::addCommand(dataenv::plainCommand(name, command.source, view.select));
    dataenv::addLayout(view.print.layout, name, [make, v] { return layoutOf(make(), v); });
  }
}

QStringList ReportWindow::registered() { return registry().makers.keys(); }

ReportSpec ReportWindow::definitionOf(const QString& form) {
  const auto make = registry().makers.value(form);
  return make ? make() : ReportSpec{};
}

void ReportWindow::setDocumentRoute(DocumentOpener opener) { registry().route = std::move(opener); }
