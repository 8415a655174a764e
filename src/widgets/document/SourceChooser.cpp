/*
 * Lets the user pick one of a partner's documents and copies what is left of it into the window
 * that asked. A caller is set by Form_Load or chooseFor, loadList then reads the index for that
 * partner and the dates shown, and viewCurrent reads the chosen document's lines into the lower
 * grid. Confirming reads those lines once more and hands each one with a remainder to the caller's
 * AddG_O. The caller, the dates last listed and the number last viewed are the state these steps
 * share.
 */
#include "widgets/document/SourceChooser.h"

#include "widgets/form/DateBox.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/DialogKeys.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

namespace choosers {

namespace {
const QString kTip = QStringLiteral("提示");

// The index row's sixteen columns in their stored order.
const QString kIndexColumns =
    QStringLiteral("日期, 业务类型, 单号, 名称, 金额, 备注, 表, 业务员, 仓库, 已付金额, 已退金额, 未付款, 合同号, 收款期限, 执行完毕, ID");

QTableView* grid(QWidget* parent, const QString& name) {
  auto* g = new QTableView(parent);
  g->setObjectName(name);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->setDefaultSectionSize(22);
  return g;
}

// An empty column name stands for a field the chooser's settings do not have; it reads as empty
// text here and as 0 in numberAt.
QString text(const QueryModel* m, int row, const QString& column) {
  return column.isEmpty() ? QString() : m->value(row, column).toString();
}
// A NULL reads as 0.
double numberAt(const QueryModel* m, int row, const QString& column) {
  return column.isEmpty() ? 0 : m->value(row, column).toDouble();
}
}  // namespace

// What may still be taken of a line: 10 with 4 taken gives 6, 10 with 12 taken gives 0, not -2.
// The difference is rounded before it is compared, so a tiny floating-point residue does not count
// as something left.
double offeredQuantity(double quantity, double taken) {
  const double left = fmt::roundQuantity(quantity - taken);
  return left > 0 ? left : 0;
}

// The argument is moved into settings_, so the body must read settings_ and not the parameter.
SourceChooser::SourceChooser(ChooserSettings settings) : settings_(std::move(settings)) {
  setWindowTitle(settings_.caption);
  auto* outer = new QVBoxLayout(this);
  auto* dates = new QHBoxLayout;
  auto* l1 = new QLabel(QStringLiteral("单据时间从："), this);
  l1->setObjectName(QStringLiteral("Label1"));
  DTPicker1 = new DateBox(this, QStringLiteral("DTPicker1"));
  DTPicker1->setDate(settings_.periodStart);
  auto* l2 = new QLabel(QStringLiteral("至"), this);
  l2->setObjectName(QStringLiteral("Label2"));
  DTPicker2 = new DateBox(this, QStringLiteral("DTPicker2"));
  Command1 = new QPushButton(QStringLiteral("刷新"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  dates->addWidget(l1);
  dates->addWidget(DTPicker1);
  dates->addWidget(l2);
  dates->addWidget(DTPicker2);
  dates->addStretch(1);
  dates->addWidget(Command1);
  outer->addLayout(dates);

  MSHFlexGrid1 = grid(this, QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->setMinimumSize(560, 190);
  outer->addWidget(MSHFlexGrid1);

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  Command4 = button(QStringLiteral("Command4"), QStringLiteral("查看单据"));
  Command5 = button(QStringLiteral("Command5"), QStringLiteral("▼"));
  buttons->addStretch(1);
  Command2 = button(QStringLiteral("Command2"), QStringLiteral("确定"));
  Command3 = button(QStringLiteral("Command3"), QStringLiteral("取消"));
  Command2->setDefault(true);
  outer->addLayout(buttons);

  MSHFlexGrid2 = grid(this, QStringLiteral("MSHFlexGrid2"));
  MSHFlexGrid2->setMinimumSize(560, 130);
  MSHFlexGrid2->hide();   // collapsed until a document is looked at
  outer->addWidget(MSHFlexGrid2);

  // lines_ is kept and queried again for each document, while list_ is replaced by a new model on
  // every successful loadList.
  list_ = new QueryModel(this);
  lines_ = new QueryModel(this);
  MSHFlexGrid1->setModel(list_);
  MSHFlexGrid2->setModel(lines_);

  connect(Command1, &QPushButton::clicked, this, &SourceChooser::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &SourceChooser::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &SourceChooser::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &SourceChooser::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &SourceChooser::Command5_Click);
  connect(MSHFlexGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) { MSHFlexGrid1_Click(i.row()); });
  // A double click also sends clicked first, so the document is already shown when this confirms
  // it.
  connect(MSHFlexGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex&) { Command2_Click(); });
  // Enter in a date lists the documents of the dates shown and goes on to 至, then to the list.
  dialogkeys::periodEnter(DTPicker1, DTPicker2, [this] { loadList(); }, MSHFlexGrid1);
}

void SourceChooser::Form_Load() {
  DTPicker2->setDate(Clock::today());
  // Opened on its own: it serves its target form when that is open.
  if (!caller() && !settings_.targetForm.isEmpty())
    if (auto* target = dynamic_cast<SourceDocumentChooser*>(Forms::find(settings_.targetForm))) {
      caller_ = target;
      callerObject_ = dynamic_cast<QObject*>(target);
    }
  // Without a caller there is no partner to list for, so the grid stays empty until chooseFor or a
  // refresh.
  if (caller()) loadList();
}

// Lists at once, with whatever dates the two boxes hold at that moment.
void SourceChooser::chooseFor(SourceDocumentChooser* caller) {
  caller_ = caller;
  callerObject_ = dynamic_cast<QObject*>(caller);
  loadList();
}

// caller_ is handed out only while callerObject_ is set, so the two must be assigned together. A
// caller that is not also a QObject counts as none.
SourceDocumentChooser* SourceChooser::caller() const { return callerObject_ ? caller_ : nullptr; }

// Needs a model whose query has run, since it goes by the model's columns. Columns appear in the
// query's order, not in that of `shown`, and a name the query lacks is skipped. Hidden columns
// stay readable through the model, so viewCurrent can use the number and type even where they are
// not displayed.
void SourceChooser::showColumns(QTableView* view, QueryModel* model, const QList<ShownColumn>& shown) {
  for (int c = 0; c < model->columnCount(); ++c) view->setColumnHidden(c, true);
  for (const ShownColumn& s : shown) {
    const int c = model->columnIndex(s.name);
    if (c < 0) continue;
    view->setColumnHidden(c, false);
    view->setColumnWidth(c, px(s.width));
    if (s.money) model->setNumberColumn(c, fmt::moneyShownPattern());   // also where the index keeps the figure as text
    if (!s.heading.isEmpty()) model->setHeader(c, s.heading);
    if (s.right) model->setAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
}

// False means nothing new was listed and the earlier list still stands. Where finished documents
// are left out, coalesce keeps those whose 执行完毕 is NULL, which a bare <> would drop.
bool SourceChooser::loadList() {
  if (!app::session().hasBusiness()) return false;
  db::Connection& business = app::mainConnection();
  QStringList marks;
  QVariantList binds{caller() ? caller()->chooserPartner() : QString(), Clock::dateText(DTPicker1->date()),
                     Clock::dateText(DTPicker2->date())};
  // One mark and one bound value are added per type, after the partner and the two dates: two
  // types give "?,?" and five values in all. The binds must keep the order of the marks in the
  // statement.
  for (const ListedKind& k : settings_.kinds) {
    marks << QStringLiteral("?");
    binds << k.kind;
  }
  // The partner, dates and types are bound; the order is the chooser's own fixed text.
  const QString sql = QStringLiteral("select ") + kIndexColumns +
                      QStringLiteral(" from SearchDG where rtrim(名称) = rtrim(?) and 日期 >= ? and 日期 <= ? and 业务类型 in (") +
                      marks.join(QLatin1Char(',')) + QStringLiteral(")") +
                      (settings_.markDoneWhenNothingLeft ? QStringLiteral(" and coalesce(执行完毕, '') <> '是'") : QString()) +
                      QStringLiteral(" order by ") + settings_.listOrder;
  // The query runs in a new model, so a failure leaves the shown list and its recorded dates
  // untouched.
  auto* fresh = new QueryModel(this);
  try {
    fresh->setQuery(business, sql, binds);
  } catch (const db::DbError& e) {
    delete fresh;
    ui::msgBox(e.text, kTip);
    return false;
  }
  // The view is given the new model before the old one is deleted, so it never points at a
  // destroyed model.
  MSHFlexGrid1->setModel(fresh);
  delete list_;
  list_ = fresh;
  // Remembered so that Command2_Click can tell whether the dates were changed after listing.
  listed_ = {DTPicker1->date(), DTPicker2->date()};
  showColumns(MSHFlexGrid1, list_, settings_.listColumns);
  // The first row becomes current, so confirming without a click takes the first document.
  if (list_->rowCount() > 0) MSHFlexGrid1->setCurrentIndex(list_->index(0, list_->columnIndex(QStringLiteral("单号"))));
  return true;
}

// Falls back to the first row when no cell is current; callers check first that the list has rows.
QString SourceChooser::currentValue(const QString& column) const {
  const QModelIndex i = MSHFlexGrid1->currentIndex();
  return list_->value(i.isValid() ? i.row() : 0, column).toString();
}

void SourceChooser::Command1_Click() { loadList(); }

void SourceChooser::MSHFlexGrid1_Click(int row) {
  if (!list_->hasRows() || row < 0 || row >= list_->rowCount()) return;
  MSHFlexGrid1->setCurrentIndex(list_->index(row, list_->columnIndex(QStringLiteral("单号"))));
  viewCurrent();
}

void SourceChooser::Command4_Click() { viewCurrent(); }

// True means the lines were read, even if marking the document done fails afterwards;
// Command2_Click copies nothing on false.
bool SourceChooser::viewCurrent() {
  if (!list_->hasRows()) return false;
  if (!app::session().hasBusiness()) return false;
  db::Connection& business = app::mainConnection();
  const QString number = currentValue(QStringLiteral("单号"));
  const QString kind = currentValue(QStringLiteral("业务类型"));
  QString table;
  for (const ListedKind& k : settings_.kinds)
    if (k.kind == kind) table = k.lineTable;
  // A table name cannot be bound, so it is taken from the settings by the row's type; a type not
  // listed there is not read.
  if (table.isEmpty()) return false;
  MSHFlexGrid2->show();
  try {
    // The table and its order come from the chooser's fixed settings; the number is bound.
    lines_->setQuery(business,
                     QStringLiteral("select * from ") + table + QStringLiteral(" where 单号 = ? order by ") + settings_.lineOrder,
                     {number});
    // All rows are needed here: the check for a remainder below and the copying in Command2_Click
    // both run up to rowCount.
    lines_->fetchAll();
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
    return false;
  }
  // Set only after a successful read, so it names the document whose lines are in lines_;
  // Command2_Click writes it into each copied line.
  shownNumber_ = number;
  showColumns(MSHFlexGrid2, lines_, settings_.lineColumns);
  // A document without lines is not marked done.
  if (!settings_.markDoneWhenNothingLeft || !lines_->hasRows()) return true;
  const LineFields& f = settings_.fields;
  for (int r = 0; r < lines_->rowCount(); ++r)
    if (offeredQuantity(numberAt(lines_, r, f.quantity), numberAt(lines_, r, f.taken)) > 0) return true;
  // Nothing is left of it: it is done and leaves the list.
  try {
    business.execute(QStringLiteral("update SearchDG set 执行完毕 = ? where 单号 = ? and 业务类型 = ?"),
                      {QStringLiteral("是"), number, kind});
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
    return true;
  }
  // Relisting makes the first row current, while lines_ and shownNumber_ still hold the finished
  // document. Code that runs after this must use those two and not the list's current row.
  loadList();
  return true;
}

void SourceChooser::Command2_Click() {
  // A list of other dates than those shown is never taken from: it is listed anew for the person
  // to choose from.
  if (list_->hasRows() && listed_ != std::pair{DTPicker1->date(), DTPicker2->date()}) {
    if (loadList()) MSHFlexGrid1->setFocus();
    return;
  }
  if (list_->hasRows()) {
    if (!viewCurrent()) return;   // a failed read was told; nothing is copied and the chooser stays
    SourceDocumentChooser* target = caller();
    const LineFields& f = settings_.fields;
    // The salesman is read from the first line and given to every copied line.
    const QString salesman = lines_->hasRows() ? text(lines_, 0, f.salesman).trimmed() : QString();
    for (int r = 0; target && r < lines_->rowCount(); ++r) {
      const double offered = offeredQuantity(numberAt(lines_, r, f.quantity), numberAt(lines_, r, f.taken));
      // A line already taken in full is skipped, so a finished document adds nothing and the
      // window simply closes.
      if (offered <= 0) continue;
      SourceLine s;
      s.salesman = salesman;
      s.line.code = text(lines_, r, f.code).trimmed();
      s.line.name = text(lines_, r, f.name).trimmed();
      s.line.category = text(lines_, r, f.category).trimmed();
      s.line.attribute = text(lines_, r, f.attribute).trimmed();
      s.line.unit = text(lines_, r, f.unit).trimmed();
      s.line.warehouse = text(lines_, r, f.warehouse).trimmed();
      s.line.price = fmt::roundMoney(numberAt(lines_, r, f.price));
      // The remainder is copied, not the document's full quantity.
      s.line.quantity = offered;
      s.line.source = shownNumber_;
      // Together with the document number, the row's ID lets the copied line be traced to the
      // exact line it came from.
      s.line.sourceLine = lines_->value(r, QStringLiteral("ID")).toLongLong();
      target->AddG_O(s);
    }
  }
  close();
}

void SourceChooser::Command3_Click() { close(); }

// Only hides the lines; the next document viewed shows the grid again.
void SourceChooser::Command5_Click() { MSHFlexGrid2->hide(); }

}  // namespace choosers
