/*
 * Turns a ReportSpec, a plain description of a report, into a working window with filters, grids,
 * buttons, printing and export. add registers a spec by form name, and the constructor lays out
 * the widgets from it. Command4_Click then collects the filter values, runs the build and lets
 * showRows replace the rows of every grid at once. A click on the main grid stores the row's keys
 * in chosen_, and drill passes them with the period to another window's showFor, which builds in
 * turn. view_ says which grid printing and export work on.
 */
#include "widgets/ReportWindow.h"
#include "widgets/ShadowTitle.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/AppState.h"
#include "core/NumberFormat.h"
#include "core/StatusPanel.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "widgets/DataEnvironment.h"
#include "widgets/ExportGrid.h"
#include "widgets/FormUtils.h"
#include "widgets/Forms.h"
#include "widgets/PeriodShortcutPanel.h"
#include "widgets/QueryModel.h"

// Amount columns show a negative value without its "-" and in red; the edit role keeps the signed
// value (an amount text read as a number), which is what an export writes.
class ReportGridModel : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Positions in the spec's column list, filled by the constructor. They fit the query result
  // because rowsSql selects the fields in that same order.
  QSet<int> amounts;

  QVariant data(const QModelIndex& index, int role) const override {
    const QVariant shown = QIdentityProxyModel::data(index, role);
    if (!amounts.contains(index.column())) return shown;
    // Asked for with the display role even when another role is wanted, so that text and colour
    // follow one test. "-35.5" is painted as a red "35.5".
    const bool negative = QIdentityProxyModel::data(index, Qt::DisplayRole).toString().trimmed().startsWith(QLatin1Char('-'));
    switch (role) {
      case Qt::DisplayRole:
        return negative ? shown.toString().trimmed().mid(1) : shown;
      case Qt::ForegroundRole:
        return negative ? QVariant(QBrush(QColor(255, 0, 0))) : shown;
      case Qt::EditRole:
        // Only text is parsed; a value that is already a number goes out unchanged, and text that
        // does not parse is returned as it is.
        if (shown.typeId() == QMetaType::QString)
          if (const auto n = fmt::parse(shown.toString())) return *n;
        return shown;
      default:
        return shown;
    }
  }
};

namespace {

// AlignCenter covers both directions; the other two get AlignVCenter added, so that the text is
// centred vertically in its row as well. Left leaves the switch and shares the final return.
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

// Shared by all report windows: the function that makes each spec, by form name, and the document
// opener. The constructor reads the opener, so it has to be set before windows are built.
struct Registered {
  QMap<QString, ReportSpec (*)()> makers;
  ReportWindow::DocumentOpener route;
};
Registered& registry() {
  // A static inside a function is made on the first call, so add can be called during start-up
  // without depending on the order in which source files initialise their globals.
  static Registered r;
  return r;
}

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
    f.setPointSize(16);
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

  auto* filters = new QHBoxLayout;
  bool period = false;
  // Boxes are appended in filter order, and resetFilters, fillLists and input later walk the same
  // filters with a running index. Period, List, Text, Choice gives filterBoxes_ three entries
  // (List, Text, Choice) and lists_ two (List, Choice). A new kind with a box must be counted in
  // those loops too.
  for (const ReportFilter& f : def_.filters) {
    switch (f.kind) {
      case ReportFilter::Kind::Period:
        period = true;
        break;
      case ReportFilter::Kind::List:
      case ReportFilter::Kind::Choice: {
        if (!f.label.isEmpty()) filters->addWidget(namedLabel(this, f.labelName, f.label));
        auto* combo = new QComboBox(this);
        combo->setObjectName(f.control);
        // A List can be typed into, while a Choice accepts only its fixed items.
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
      // A key has no box: its value comes in through showFor and is kept in keys_.
      case ReportFilter::Kind::Key:
        break;
    }
  }
  // The pickers are made even when no Period filter exists, because from, to and the shortcut
  // panel use them without a null test.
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
  }
  period_ = period;
  main_->addLayout(filters);

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setDefaultSectionSize(px(255));
  rows_ = new QueryModel(this);
  shown_ = new ReportGridModel(this);
  shown_->setSourceModel(rows_);
  // Only the main grid gets the red, unsigned display of amounts; the extra views below are
  // connected straight to their QueryModel.
  for (int c = 0; c < def_.columns.size(); ++c)
    if (def_.columns.at(c).signedAmount) shown_->amounts.insert(c);
  grid_->setModel(shown_);
  present(rows_, def_.columns);
  main_->addWidget(grid_, 1);
  // Extra views are numbered from 1, since 0 stands for the main grid: views_ entry 0 is view 1.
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
  if (def_.panelClosesOnGrid) panel_->closeOn(grid_->viewport());
  if (def_.panelClosesOnWindow) panel_->closeOn(this);

  auto* buttons = new QHBoxLayout;
  for (const ReportButton& b : def_.buttons) addButton(buttons, b);
  main_->addLayout(buttons);

  // Only the main grid is wired for clicks, so the keys of a drill come from its rows and not from
  // an extra view.
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) { MSHFlexGrid1_Click(i.row()); });
  // The return leaves the handler, so just the first drill marked for double clicks runs. Qt sends
  // clicked for the first press and release, so the row's keys are already stored by then.
  connect(grid_, &QTableView::doubleClicked, this, [this] {
    for (int d = 0; d < def_.drills.size(); ++d)
      if (def_.drills.at(d).onDoubleClick) return drill(d);
  });
  resize(px(def_.widthTwips), px(def_.heightTwips));
  // Comes last because it goes through the finished grids and buttons to set what is visible and
  // enabled.
  showView(0);
}

void ReportWindow::addButton(QHBoxLayout* row, const ReportButton& b) {
  if (b.does == ReportButton::Does::Label) {
    row->addWidget(namedLabel(this, b.name, b.caption));
    return;
  }
  // The stretch pushes the close button, and whatever is added after it, to the right end of the
  // row.
  if (b.does == ReportButton::Does::Close) row->addStretch();
  auto* button = new QPushButton(b.caption, this);
  button->setObjectName(b.name);
  // showView later finds the view buttons by this property; a button without it keeps its enabled
  // state.
  if (b.does == ReportButton::Does::View) button->setProperty("lorvanView", b.view);
  row->addWidget(button);
  // The button description is captured by value, so the handler does not depend on the reference
  // passed in.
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
    // The index moves on before the resets test; otherwise a filter that is not reset would shift
    // the boxes of those after it.
    QWidget* box = filterBoxes_.at(i++);
    if (!f.resets) continue;
    if (auto* combo = qobject_cast<QComboBox*>(box))
      combo->setEditText(QString());
    else if (auto* line = qobject_cast<QLineEdit*>(box))
      line->clear();
  }
}

void ReportWindow::showView(int view) {
  // With two extra views the accepted numbers are 0, 1 and 2; anything else leaves the present
  // view as it is.
  if (view < 0 || view > views_.size()) return;
  view_ = view;
  grid_->setVisible(view == 0);
  for (int i = 0; i < views_.size(); ++i) views_.at(i).grid->setVisible(view == i + 1);
  // The enabled view button names a view that is not shown.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (const QVariant shows = b->property("lorvanView"); shows.isValid()) b->setEnabled(shows.toInt() != view);
}

// A number outside the extra views falls back to the main grid, so callers get a grid in any case.
QTableView* ReportWindow::gridOf(int view) const {
  if (view <= 0 || view > views_.size()) return grid_;
  return views_.at(view - 1).grid;
}

// The period and the lists are set before the first build, since input reads both. With
// buildOnLoad off, the queries run for their columns only, and a report that has a Key filter
// leaves the first build to showFor.
void ReportWindow::Form_Load() {
  if (period_) {
    const QDate today = Clock::today();
    DTPicker2->setDate(today);
    DTPicker1->setDate(QDate(today.year(), today.month(), 1));
  }
  fillLists();
  if (!def_.buildOnLoad) {
    showRows(nullptr, true);   // the headings over empty grids
    return;
  }
  // A report of handed-over keys waits for them.
  for (const ReportFilter& f : def_.filters)
    if (f.kind == ReportFilter::Kind::Key) return;
  Command4_Click();
}

// Fills the List boxes from the database. Each call connects the following lists anew, so a second
// call on the same window would make them read twice for every pick.
void ReportWindow::fillLists() {
  auto& s = app::state();
  int i = 0;
  for (const ReportFilter& f : def_.filters) {
    if (f.kind != ReportFilter::Kind::List && f.kind != ReportFilter::Kind::Choice) continue;
    // The index counts Choice boxes too, although their items come from the spec, because lists_
    // holds both kinds.
    QComboBox* combo = lists_.at(i++);
    if (f.kind != ReportFilter::Kind::List || f.listSql.isEmpty() || !s.MainConn) continue;
    if (!f.listFollows.isEmpty()) {
      // Read again whenever an entry of the filter it follows is picked, not before.
      int j = 0;
      for (const ReportFilter& g : def_.filters) {
        if (g.kind != ReportFilter::Kind::List && g.kind != ReportFilter::Kind::Choice) continue;
        QComboBox* leader = lists_.at(j++);
        if (g.name != f.listFollows) continue;
        // The box being filled is the context object, so the connection ends with it. The
        // activated signal comes from a user's choice, not from text set in code, and the leader's
        // text is the single bind of the list query.
        connect(leader, &QComboBox::activated, combo, [this, f, combo, leader] {
          auto& st = app::state();
          if (!st.MainConn) return;
          try {
            QSqlQuery q = st.MainConn->select(f.listSql, {leader->currentText()});
            combo->clear();
            while (q.next()) combo->addItem(q.value(0).toString());
            // Adding items to an empty box selects the first one; the text is cleared so that no
            // entry looks chosen.
            combo->setEditText(QString());
          } catch (const db::DbError& e) {
            ui::msgBox(QStringLiteral("读取") + f.label + QStringLiteral("失败：") + e.text, windowTitle());
          }
        });
      }
      continue;
    }
    try {
      QSqlQuery q = s.MainConn->select(f.listSql);
      QStringList names;
      while (q.next()) names << q.value(0).toString();
      // The blank entry is added only along with names, so an empty result leaves the box without
      // entries.
      if (!names.isEmpty()) {
        if (f.blankFirst) combo->addItem(QString());
        combo->addItems(names);
      }
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取") + f.label + QStringLiteral("失败：") + e.text, windowTitle());
    }
    combo->setEditText(QString());
  }
}

// Gathers all that a build may read: connections, period, handed-over keys and filter values by
// name. Both connections are dereferenced, so the caller must have checked them, as Command4_Click
// does when a build exists.
ReportInput ReportWindow::input() const {
  auto& s = app::state();
  ReportInput in{*s.MainConn, *s.TempConn, from(), to(), keys_};
  int i = 0;
  for (const ReportFilter& f : def_.filters) {
    // The static casts rely on filterBoxes_ having the order of the filters, with combo boxes for
    // List and Choice and a line edit for Text.
    if (f.kind == ReportFilter::Kind::List || f.kind == ReportFilter::Kind::Choice)
      in.values.insert(f.name, static_cast<QComboBox*>(filterBoxes_.at(i++))->currentText());
    else if (f.kind == ReportFilter::Kind::Text)
      in.values.insert(f.name, static_cast<QLineEdit*>(filterBoxes_.at(i++))->text());
  }
  return in;
}

void ReportWindow::Command4_Click() {
  auto& s = app::state();
  // A plain list needs the main connection alone; a build or a work table needs the work
  // connection too. Without them the click does nothing.
  if (!s.MainConn || ((def_.build || !def_.workTable.isEmpty()) && !s.TempConn)) return;
  // Kept aside now and stored only after success, so the period written on an export belongs to
  // the rows on screen, even if the pickers have been moved since.
  const QDate builtFrom = from(), builtTo = to();
  if (!def_.progress.isEmpty()) status::setText(def_.progress);
  // The build and the reading of its rows stand or fall together: a failure anywhere leaves the
  // work table and every grid as they were, and the progress text unfinished.
  std::optional<db::Transaction> tx;
  try {
    // A transaction is opened only when there is a build and a work table for it to fill. Its
    // commit is in showRows, so each return before that point leaves it uncommitted.
    if (def_.build && !def_.workTable.isEmpty()) tx.emplace(*s.TempConn);
    if (def_.build) def_.build(input());
  } catch (const db::DbError& e) {
    ui::msgBox(def_.failure + e.text, def_.failureTitle.isEmpty() ? windowTitle() : def_.failureTitle);
    return;
  } catch (const ReportNotice& n) {
    // A notice is a build's way to stop with a message of its own. The old rows stay, but unlike
    // after a database error the progress text is brought to its end.
    ui::msgBox(n.text, n.title);
    if (!def_.progress.isEmpty()) status::done();
    return;
  }
  if (!showRows(tx ? &*tx : nullptr)) return;
  if (!def_.progress.isEmpty()) status::done();
  builtFrom_ = builtFrom;
  builtTo_ = builtTo;
}

// Column order here is grid order. Fields a and b with a rowsFrom of "t where c=1" give "select
// a,b from t where c=1", so rowsFrom may hold conditions and ordering as well as the table.
QString ReportWindow::rowsSql() const {
  QStringList fields;
  for (const ReportColumn& c : def_.columns) fields << c.field;
  return QStringLiteral("select ") + fields.join(QLatin1Char(',')) + QStringLiteral(" from ") + def_.rowsFrom;
}

bool ReportWindow::showRows(db::Transaction* tx, bool headingsOnly) {
  auto& s = app::state();
  // Rows of a work table are read over the connection that carries the transaction, so they can be
  // seen before the commit.
  db::Connection* c = def_.workTable.isEmpty() ? s.MainConn : s.TempConn;
  if (!c) return false;
  // The rows are read in full before they replace the old ones: a later build of another window
  // into the same work table cannot change what this grid shows.
  QueryModel* fresh = new QueryModel(this);
  present(fresh, def_.columns);
  QList<QueryModel*> freshViews;
  try {
    QVariantList binds = def_.binds ? def_.binds() : QVariantList{};
    // The two period values go in front of the report's own binds, so the period placeholders must
    // come first in rowsFrom. The extra views run without binds.
    if (def_.periodBinds) binds = QVariantList{from().toString(QStringLiteral("yyyy/MM/dd")), to().toString(QStringLiteral("yyyy/MM/dd"))} + binds;
    // Appended as text to each statement: a report or view loaded for its headings must therefore
    // not end in a limit clause of its own.
    const QString none = headingsOnly ? QStringLiteral(" limit 0") : QString();
    fresh->setQuery(*c, rowsSql() + none, binds);
    fresh->fetchAll();
    for (const ReportView& v : def_.views) {
      // Added to the list before its query runs, so that a failure also deletes the model being
      // filled.
      freshViews << new QueryModel(this);
      present(freshViews.last(), v.columns);
      freshViews.last()->setQuery(*c, v.select + none);
      freshViews.last()->fetchAll();
    }
    // Committed after every read has worked and before a grid is changed; a commit that throws
    // db::DbError is handled like a failed read and the old rows stay.
    if (tx) tx->commit();
  } catch (const db::DbError& e) {
    delete fresh;
    qDeleteAll(freshViews);
    ui::msgBox(def_.failure + e.text, def_.failureTitle.isEmpty() ? windowTitle() : def_.failureTitle);
    return false;
  }
  // From here on nothing is read from the database. Each grid is moved to its new model before the
  // old model is deleted.
  shown_->setSourceModel(fresh);
  delete rows_;
  rows_ = fresh;
  for (int i = 0; i < views_.size(); ++i) {
    views_[i].grid->setModel(freshViews.at(i));
    delete views_.at(i).rows;
    views_[i].rows = freshViews.at(i);
  }
  applyColumns();
  const int n = rows_->rowCount();
  // With 40 rows the current row is 39, or 0 when firstRowCurrent is set. Setting it in code sends
  // no clicked signal, so chosen_ does not change.
  if (n > 0) grid_->setCurrentIndex(shown_->index(def_.firstRowCurrent ? 0 : n - 1, 0));
  return true;
}

void ReportWindow::present(QueryModel* rows, const QList<ReportColumn>& columns) const {
  rows->setNumbers(QueryModel::Numbers::Shortest);
  QStringList headings;
  for (int c = 0; c < columns.size(); ++c) {
    headings << columns.at(c).heading;
    rows->setAlignment(c, qtAlign(columns.at(c).align));
    if (const QString pattern = columns.at(c).screenPattern; !pattern.isEmpty())
      rows->setDisplay(c, [pattern](const QVariant& v) { return v.isNull() ? QString() : fmt::format(v.toDouble(), pattern); });
  }
  rows->setHeaders(headings);
}

void ReportWindow::applyColumns() {
  if (height() * 15 <= 680) return;
  // Widths grow with the window: at 1000 pixels, or 15000 twips, a widthBase of 12000 gives a
  // share of 1.25, and a column of 800 becomes 1000. A fixedWidth column stays at 800.
  const double share = def_.widthBase > 0 ? width() * 15.0 / def_.widthBase : 1.0;
  for (int v = 0; v <= views_.size(); ++v) {
    const QList<ReportColumn>& columns = v == 0 ? def_.columns : def_.views.at(v - 1).columns;
    QTableView* g = gridOf(v);
    QHeaderView* h = g->horizontalHeader();
    // Bounded by the model too, since a model has no columns before its first query.
    for (int c = 0; c < columns.size() && c < g->model()->columnCount(); ++c) {
      const ReportColumn& col = columns.at(c);
      h->setSectionHidden(c, col.width == 0);
      if (col.width == 0) continue;
      const int twips = col.fixedWidth ? col.width : int(std::lround(share * col.width));
      h->resizeSection(c, std::max(1, px(twips)));
    }
  }
}

void ReportWindow::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  applyColumns();
}

QDate ReportWindow::from() const { return DTPicker1->date(); }
QDate ReportWindow::to() const { return DTPicker2->date(); }

QVariant ReportWindow::cell(int row, const QString& field) const { return rows_->value(row, field); }
int ReportWindow::rowCount() const { return rows_->rowCount(); }
int ReportWindow::currentRow() const { return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1; }

QString ReportWindow::key(const QString& name) const { return keys_.value(name).toString().trimmed(); }

namespace {
// A drill-down key "name=field", or a field handed over under its own name.
QString keyName(const QString& key) { return key.section(QLatin1Char('='), 0, 0); }
// "code=F3" has the name "code" and the field "F3"; without "=", both functions return the whole
// text.
QString keyField(const QString& key) { return key.section(QLatin1Char('='), -1); }
}  // namespace

QString ReportWindow::chosenKey() const {
  for (const ReportDrill& d : def_.drills)
    if (d.kind == ReportDrill::Kind::Report && !d.keys.isEmpty()) return chosen_.value(keyName(d.keys.first())).toString();
  return {};
}

// Returns no keys for a row out of range, or when the field named by rowGuard is null in it; such
// a row then opens nothing.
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
    const QString date = cell(row, d.dateField).toString().trimmed();
    if (date.isEmpty()) return;
    const QString number = cell(row, d.numberField).toString().trimmed();
    opener_(number.left(2), QDate::fromString(date, QStringLiteral("yyyy/MM/dd")), number);
    return;
  }
  // A window that is already open comes to the front with the rows it has; it gets neither the new
  // keys nor the period.
  if (d.frontIfOpen && Forms::find(d.report)) {
    Forms::show(d.report);
    return;
  }
  // Unless the drill asks for the clicked row, the keys are taken afresh from the current row,
  // which the keyboard may have moved since the last click.
  if (!d.clickedRow) MSHFlexGrid1_Click(currentRow());
  // The first key decides: when it is missing or blank, no window is loaded.
  if (d.keys.isEmpty() || chosen_.value(keyName(d.keys.first())).toString().trimmed().isEmpty()) return;
  auto* target = qobject_cast<ReportWindow*>(Forms::load(d.report));
  if (!target) return;
  // The target is given its keys and built before it is shown, so it does not appear first with
  // other rows.
  target->showFor(chosen_, from(), to());
  Forms::show(d.report);
}

void ReportWindow::showFor(const QVariantMap& keys, const QDate& from, const QDate& to) {
  // Set first, because the info line and the build both read the keys.
  keys_ = keys;
  if (info_) info_->setText(expand(def_.infoLine));
  DTPicker1->setDate(from);
  DTPicker2->setDate(to);
  Command4_Click();
}

// Replaces each {name} in a text. {info} is the info line, {period} the period of the last
// successful build, or that of the pickers before there is one, and other names are looked up in
// keys_; an unknown name leaves nothing.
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
      value = !period_ ? QString()
              : builtFrom_.isValid()
                  ? QStringLiteral("日期从：") + builtFrom_.toString(DTPicker1->displayFormat()) + QStringLiteral(" 到 ") +
                        builtTo_.toString(DTPicker2->displayFormat())
                  : QStringLiteral("日期从：") + DTPicker1->text() + QStringLiteral(" 到 ") + DTPicker2->text();
    else
      value = keys_.value(what).toString();
    text.replace(m.capturedStart(), m.capturedLength(), value);
    // The search goes on behind the inserted value, so braces inside a value are not expanded:
    // "{a}" with a key a of "x{b}" ends as "x{b}".
    at = m.capturedStart() + value.size();
  }
  return text;
}

void ReportWindow::printRows() {
  // Prints the view on screen from its QueryModel, not through the proxy, so amounts in the main
  // grid keep their sign.
  const QueryModel* rows = view_ == 0 ? rows_ : views_.at(view_ - 1).rows;
  report::Table t;
  t.fields = rows->columns();
  for (int r = 0; r < rows->rowCount(); ++r) {
    QVariantList row;
    for (int c = 0; c < t.fields.size(); ++c) row << rows->cell(r, c);
    t.rows << row;
  }
  dataenv::showData(view_ == 0 ? def_.print.layout : def_.views.at(view_ - 1).print.layout, {report::Section{{}, t}});
}

void ReportWindow::exportRows() {
  exportgrid::clearLines();
  for (int i = 0; i < def_.exportLines.size() && i < 12; ++i) app::state().ExportLines[i + 1] = expand(def_.exportLines.at(i));
  // An extra view uses its own title; the main view uses exportTitle and falls back to the
  // window's title when that is empty.
  const QString title = view_ > 0 ? def_.views.at(view_ - 1).exportTitle : def_.exportTitle.isEmpty() ? def_.title : def_.exportTitle;
  ExportGrid(title, gridOf(view_));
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
  l.groupHeader = print.groupHeader;
  l.groupBy = print.groupBy;
  l.groupTotalCaption = print.groupTotalCaption;
  l.totalCaption = print.totalCaption;
  l.pageFooterTime = print.pageFooterTime;
  QList<const ReportColumn*> printed;
  // A print value of 0 or less keeps a column off the paper, though it may still show in the grid.
  // The pointers lead into the spec, which outlives this call.
  for (const ReportColumn& c : columns)
    if (c.print > 0) printed << &c;
  // The sort is stable, so columns with equal printOrder keep their grid order: orders 1, 1, 0
  // print the third column first, then the first and second.
  std::stable_sort(printed.begin(), printed.end(),
                   [](const ReportColumn* a, const ReportColumn* b) { return a->printOrder < b->printOrder; });
  for (const ReportColumn* c : printed) {
    // A missing print heading falls back to the trimmed grid heading, and a negative printAlign to
    // the column's own alignment.
    report::Column col = report::column(c->printHeading.isEmpty() ? c->heading.trimmed() : c->printHeading, c->field,
                                        c->print, c->printAlign >= 0 ? report::Align(c->printAlign) : c->align, c->pattern);
    col.total = c->total;
    l.columns << col;
  }
  return l;
}

// Registers a report under its form name. The maker is kept, not the spec made here, so each
// window and each layout calls it again for a spec of its own.
void ReportWindow::add(ReportSpec (*make)()) {
  const ReportSpec def = make();
  registry().makers.insert(def.form, make);
  Forms::registerForm(def.form, [make] { return static_cast<QWidget*>(new ReportWindow(make())); });
  // A report without a main layout registers nothing for printing, its extra views included.
  if (def.print.layout.isEmpty()) return;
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
    // The grid name keeps the commands of one report apart: form "sales" with grid "Grid2"
    // registers "sales.Grid2".
    const QString name = def.form + QLatin1Char('.') + view.grid;
    dataenv::addCommand(dataenv::plainCommand(name, command.source, view.select));
    dataenv::addLayout(view.print.layout, name, [make, v] { return layoutOf(make(), v); });
  }
}

QStringList ReportWindow::registered() { return registry().makers.keys(); }

ReportSpec ReportWindow::definitionOf(const QString& form) {
  // A form that is not registered yields a null function pointer, and the caller gets an empty
  // spec.
  const auto make = registry().makers.value(form);
  return make ? make() : ReportSpec{};
}

void ReportWindow::setDocumentRoute(DocumentOpener opener) { registry().route = std::move(opener); }
