/*
 * Searches the document index by conditions that the user builds one item at a time, and lists,
 * prints or opens what was found. Input handlers turn a control's content into an SQL fragment
 * with its bound values, kept in conditions_ at the item's number beside a readable line in List1.
 * Nothing is queried until Command1_Click joins the fragments and loads rows_, the model behind
 * both grids. Opening uses the row in current_, printing the whole model, so both work on the last
 * search and not on conditions changed since.
 */
#include "reports/YewuDH.h"

#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "shell/ModuleRights.h"
#include "shell/OpenDocument.h"
#include "widgets/form/CommandButton.h"
#include "widgets/form/DateBox.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/FormatString.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

LORVAN_FORM(YewuDH, Forms::Kind::Child)

LORVAN_REPORTS(YewuDH) {
  // Rebound to the journal's rows when it prints; on its own it lists nothing.
  dataenv::addCommand(dataenv::plainCommand(
      QStringLiteral("YeWuP"), dataenv::Source::Business,
      QStringLiteral("SELECT 日期, 业务类型, 单号, 名称, 金额, 备注 FROM SearchDG WHERE 1 = 0")));
  using report::Align;
  dataenv::addList(QStringLiteral("YeWuLS"), QStringLiteral("YeWuP"), QStringLiteral("业务流水帐"),
                   QStringLiteral("业务流水帐"),
                   {report::column(QStringLiteral("日期"), QStringLiteral("日期"), 1100),
                    report::column(QStringLiteral("业务类型"), QStringLiteral("业务类型"), 1100),
                    report::column(QStringLiteral("单号"), QStringLiteral("单号"), 2100),
                    report::column(QStringLiteral("名称"), QStringLiteral("名称"), 1800),
                    report::column(QStringLiteral("金额"), QStringLiteral("金额"), 1300, Align::Right,
                                   QStringLiteral("##0.00")),
                    report::column(QStringLiteral("备注"), QStringLiteral("备注"), 2000)});
}

namespace journal {

// The order matters: gridFormat and the widths in Command1_Click are lists of sixteen entries
// matched to these columns by position. Values are read from rows_ by column name, so 单号 and 日期
// must keep their names.
QString indexColumns() {
  return QStringLiteral("日期, 业务类型, 单号, 名称, 金额, 备注, 表, 业务员, 仓库, 已付金额, 已退金额, 未付款, 合同号, "
                        "收款期限, 执行完毕, ID");
}

Condition statement(const QList<Condition>& conditions) {
  // The 1=1 lets every fragment be added with a leading "and", whichever comes first. Type and
  // name together give "where 1=1 and 业务类型 = ? and 名称 = ?", with the two values bound in that same
  // order.
  Condition s{QStringLiteral("select ") + indexColumns() + QStringLiteral(" from SearchDG where 1=1"), {}};
  bool any = false;
  for (const Condition& c : conditions) {
    if (c.isEmpty()) continue;
    any = true;
    s.sql += QStringLiteral(" and ") + c.sql;
    s.binds += c.binds;
  }
  // Without a condition the whole index would be listed, so the statement is replaced by one that
  // matches no row. It still returns the columns, which lets the grid show its headings.
  if (!any) s = {QStringLiteral("select ") + indexColumns() + QStringLiteral(" from SearchDG where 1=0"), {}};
  // The same rows in the same order on both engines.
  s.sql += QStringLiteral(" order by ID");
  return s;
}

// The operator becomes part of the SQL text, which is why it has to be one of the fixed five; the
// amount is only ever bound. ">=" with "500" gives "金额 >= ?" and the number 500. An empty result
// counts as no condition in statement and setCondition.
Condition amountCondition(const QString& op, const QString& amount) {
  static const QStringList operators{QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"),
                                     QStringLiteral(">="), QStringLiteral("<=")};
  const std::optional<double> value = fmt::parseEntry(amount);
  if (!operators.contains(op) || !value) return {};
  return {QStringLiteral("金额 ") + op + QStringLiteral(" ?"), {*value}};
}

}  // namespace journal

namespace {

const QString title = QStringLiteral("业务导航");
// What List1 shows for an unset item, so that the item keeps its row and the row numbers stay
// equal to the item numbers.
const QString blank = QStringLiteral(" ");
// The position here is the item number used throughout: in conditions_, in the rows of List1 and
// List2, in Frame2 and in the numbers the handlers pass. There must be kItems entries, and a new
// order has to be carried into all of those places.
const QStringList items{QStringLiteral("业务类型"), QStringLiteral("单号"),  QStringLiteral("开单日期"),
                        QStringLiteral("单据金额"), QStringLiteral("客户"),  QStringLiteral("供应商"),
                        QStringLiteral("业务员"),   QStringLiteral("部门")};
const QString gridFormat = QStringLiteral(
    "<　日期|<业务类型|<　　单号|<　　名称|>　　金额|<　备注|<表|<生产批次|<仓库|>已收金额|>已退金额|>未收款|<合同号|"
    "<交货日期|<执行完毕|<ID");

// Dates are compared as text in the query, which works because year, month and day run from large
// to small with leading zeros: month 09 sorts before month 10. Command5_Click parses the column
// with the same pattern.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

// Looks like an edit box but serves as a caption: it cannot be typed in and is skipped by Tab.
QLineEdit* headingBox(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  return box;
}

QComboBox* combo(QWidget* parent, const char* name, bool editable) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(editable);
  return c;
}

QTableView* grid(QWidget* parent, const char* name, QueryModel* rows) {
  auto* g = new QTableView(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setModel(rows);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->setDefaultSectionSize(22);
  g->setMinimumHeight(px(2800));
  return g;
}

// The trimmed first column of every row of a list table, in table order.
void fillFirstColumn(QComboBox* c, const QString& sql) {
  QSqlQuery q = app::mainConnection().select(sql);
  while (q.next()) c->addItem(q.value(0).toString().trimmed());
}

}  // namespace

YewuDH::YewuDH() {
  setWindowTitle(title);
  // The list must have its kItems entries before clearConditions or setCondition assigns to them
  // by index.
  for (int i = 0; i < kItems; ++i) conditions_ << journal::Condition{};
  rows_ = new QueryModel(this);

  Text1 = headingBox(this, "Text1", QStringLiteral("         已定义条件"));
  Text2 = headingBox(this, "Text2", QStringLiteral("     项目名称"));
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List2 = new QListWidget(this);
  List2->setObjectName(QStringLiteral("List2"));
  List2->addItems(items);

  Combo1 = combo(this, "Combo1", true);
  Combo1->addItems({QStringLiteral("采购订单"), QStringLiteral("采购收货"), QStringLiteral("采购付款"),
                    QStringLiteral("采购退货"), QStringLiteral("销售订单"), QStringLiteral("销售开单"),
                    QStringLiteral("销售收款"), QStringLiteral("现款销售"), QStringLiteral("销售退货"),
                    QStringLiteral("领料"), QStringLiteral("退料"), QStringLiteral("库存盘点"),
                    QStringLiteral("仓库调拔"), QStringLiteral("入库单"), QStringLiteral("生产计划"),
                    QStringLiteral("用料计划"), QStringLiteral("产品完工")});
  Text3 = new QLineEdit(this);
  Text3->setObjectName(QStringLiteral("Text3"));
  DTPicker3 = new DateBox(this, QStringLiteral("DTPicker3"));
  DTPicker2 = new DateBox(this, QStringLiteral("DTPicker2"));
  Combo2 = combo(this, "Combo2", false);
  Combo2->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="),
                    QStringLiteral("<=")});
  // Filling a combo box selects its first entry, so this takes the choice away again. Until an
  // operator is chosen the text is empty and Text4_Change sets no condition.
  Combo2->setCurrentIndex(-1);
  Text4 = new QLineEdit(this);
  Text4->setObjectName(QStringLiteral("Text4"));
  Combo3 = combo(this, "Combo3", true);
  Combo4 = combo(this, "Combo4", true);
  Combo5 = combo(this, "Combo5", true);
  Combo6 = combo(this, "Combo6", true);
  for (QComboBox* c : {Combo1, Combo3, Combo4, Combo5, Combo6}) c->setCurrentIndex(-1);

  // One frame per item, in the same place; only the chosen item's frame shows.
  const QList<QList<std::pair<QString, QWidget*>>> contents{
      {{QString(), Combo1}},
      {{QString(), Text3}},
      {{QStringLiteral("     起 始 日 期"), DTPicker3}, {QStringLiteral("     终 止 日 期"), DTPicker2}},
      {{QString(), Combo2}, {QString(), Text4}},
      {{QString(), Combo3}},
      {{QString(), Combo4}},
      {{QString(), Combo5}},
      {{QString(), Combo6}}};
  auto* frames = new QVBoxLayout;
  for (int i = 0; i < kItems; ++i) {
    auto* f = new QGroupBox(items.at(i), this);
    f->setObjectName(QStringLiteral("Frame2(%1)").arg(i));
    auto* g = new QGridLayout(f);
    // Each control takes one grid row, with its caption to the left if it has one; the date item
    // therefore gets two rows and the amount item two without captions.
    for (int k = 0; k < contents.at(i).size(); ++k) {
      const auto& [label, control] = contents.at(i).at(k);
      if (!label.isEmpty()) g->addWidget(new QLabel(label, f), k, 0);
      // Adding the control to the frame's layout also makes it a child of the frame, so hiding the
      // frame hides the control with it.
      g->addWidget(control, k, 1);
    }
    f->hide();
    Frame2 << f;
    frames->addWidget(f);
  }
  frames->addStretch();

  auto* definition = new QGroupBox(QStringLiteral("条件定义"), this);
  definition->setObjectName(QStringLiteral("Frame1"));
  auto* itemColumn = new QVBoxLayout;
  itemColumn->addWidget(Text2);
  itemColumn->addWidget(List2);
  auto* defined = new QVBoxLayout;
  defined->addWidget(Text1);
  defined->addWidget(List1);
  auto* defLayout = new QHBoxLayout(definition);
  defLayout->addLayout(itemColumn, 2);
  defLayout->addLayout(frames, 3);
  defLayout->addLayout(defined, 4);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(commandButton(this, "Command1", QStringLiteral(" 确 定"), &YewuDH::Command1_Click));
  buttons->addWidget(commandButton(this, "Command5", QStringLiteral("显 示"), &YewuDH::Command5_Click));
  buttons->addWidget(commandButton(this, "Command4", QStringLiteral("打 印"), &YewuDH::Command4_Click));
  buttons->addWidget(commandButton(this, "Command2", QStringLiteral("重 置"), &YewuDH::Command2_Click));
  buttons->addStretch();
  buttons->addWidget(commandButton(this, "Command3", QStringLiteral("关 闭"), &YewuDH::Command3_Click));

  // Both grids show the same model. Only the first one gets click handlers, because the second is
  // visible only when there are no rows to choose.
  MSHFlexGrid1 = grid(this, "MSHFlexGrid1", rows_);
  MSHFlexGrid2 = grid(this, "MSHFlexGrid2", rows_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(definition);
  layout->addLayout(buttons);
  layout->addWidget(MSHFlexGrid1, 1);
  layout->addWidget(MSHFlexGrid2, 1);

  connect(List2, &QListWidget::itemClicked, this, &YewuDH::List2_Click);
  // The activated signal comes from a user's choice and not from setCurrentIndex, so resetting the
  // box in code writes no condition.
  connect(Combo1, &QComboBox::activated, this, &YewuDH::Combo1_Click);
  connect(Text3, &QLineEdit::textChanged, this, &YewuDH::Text3_Change);
  connect(Text4, &QLineEdit::textChanged, this, &YewuDH::Text4_Change);
  connect(Combo3, &QComboBox::activated, this, &YewuDH::Combo3_Click);
  connect(Combo4, &QComboBox::activated, this, &YewuDH::Combo4_Click);
  connect(Combo5, &QComboBox::activated, this, &YewuDH::Combo5_Click);
  // The salesman box also reacts to each change of its text, typed or set by code. That is why
  // Form_Load has to block its signals while filling it.
  connect(Combo5, &QComboBox::editTextChanged, this, &YewuDH::Combo5_Click);
  connect(Combo6, &QComboBox::activated, this, &YewuDH::Combo6_Click);
  connect(MSHFlexGrid1, &QTableView::clicked, this, &YewuDH::MSHFlexGrid1_Click);
  // A click on a row's header arrives as a row number only; it is turned into an index so that
  // both kinds of click go through one handler.
  connect(MSHFlexGrid1->verticalHeader(), &QHeaderView::sectionClicked, this,
          [this](int row) { MSHFlexGrid1_Click(rows_->index(row, 0)); });
  // A click on a column heading leaves no current document, and Command5_Click then does nothing
  // until a row is clicked or a new search runs.
  connect(MSHFlexGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { current_ = -1; });
  clearConditions();   // every item has its display line from the start
}

// Fills the lists, sets both dates to today and ends with a first search. The date handlers are
// connected only after the dates are set. A failed read is reported and the form still opens, with
// the lists after the failing one left empty.
void YewuDH::Form_Load() {
  move(px(1000), px(1500));
  // Filling the lists is no choice of a person's: their change handlers would write conditions.
  const QSignalBlocker b3(Combo3), b4(Combo4), b5(Combo5), b6(Combo6);
  try {
    fillFirstColumn(Combo6, QStringLiteral("select 部门名称 from ygbm order by ID"));
    fillFirstColumn(Combo3, QStringLiteral("select 客户 from kehu order by ID"));
    fillFirstColumn(Combo4, QStringLiteral("select 供应商 from gonyin order by ID"));
    FillSalesmanCombo(Combo5);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, title);
  }
  for (QComboBox* c : {Combo3, Combo4, Combo5, Combo6}) c->setCurrentIndex(-1);
  // Setting the dates is no change of them: the journal opens without a condition.
  DTPicker3->setDate(Clock::today());
  DTPicker2->setDate(Clock::today());
  connect(DTPicker3, &QDateEdit::dateChanged, this, [this] { DTPicker_Change(DTPicker3); });
  connect(DTPicker2, &QDateEdit::dateChanged, this, [this] { DTPicker_Change(DTPicker2); });
  clearConditions();
  // Runs with no condition set, so it finds nothing; its use here is to give the empty grid its
  // headings and widths and to set current_ to -1.
  Command1_Click();
}

// Asked again at every search, opening and printing rather than once on loading. Resetting and
// closing do not ask.
bool YewuDH::allowed() { return rights::mayUseFormOrTell(QStringLiteral("YewuDH")); }

// With no row selected currentRow is -1, which equals no item number, and all frames are hidden.
void YewuDH::List2_Click() {
  const int chosen = List2->currentRow();
  for (int i = 0; i < kItems; ++i) Frame2.at(i)->setVisible(i == chosen);
}

// The one place where a single item's line and its fragment change, which keeps the two in step.
// The fragment decides: if it is empty the line goes blank whatever display text was passed. The
// item must be below kItems and List1 must already have its rows.
void YewuDH::setCondition(int item, const QString& display, const journal::Condition& condition) {
  List1->item(item)->setText(condition.isEmpty() ? blank : display);
  conditions_[item] = condition;
}

// Text of blanks only removes the condition; other text is bound exactly as entered, outer blanks
// included, and compared for equality. Item 1 with "A12" shows "单号=A12" and stores "单号 = ?" with
// "A12". The column name goes into the SQL text, so callers pass literals.
void YewuDH::simpleCondition(int item, const QString& text, const QString& prefix, const QString& column) {
  if (text.trimmed().isEmpty())
    setCondition(item, blank, {});
  else
    setCondition(item, prefix + text, {column + QStringLiteral(" = ?"), {text}});
}

void YewuDH::Combo1_Click() { simpleCondition(0, Combo1->currentText(), QStringLiteral("业务类型="), QStringLiteral("业务类型")); }
void YewuDH::Text3_Change() { simpleCondition(1, Text3->text(), QStringLiteral("单号="), QStringLiteral("单号")); }
// Customer, supplier and department are all matched against the one column 名称. As conditions are
// joined with "and", setting two of them to different names finds no document.
void YewuDH::Combo3_Click() { simpleCondition(4, Combo3->currentText(), QStringLiteral("客户="), QStringLiteral("名称")); }
void YewuDH::Combo4_Click() { simpleCondition(5, Combo4->currentText(), QStringLiteral("供应商="), QStringLiteral("名称")); }
void YewuDH::Combo5_Click() { simpleCondition(6, Combo5->currentText(), QStringLiteral("业务员="), QStringLiteral("业务员")); }
void YewuDH::Combo6_Click() { simpleCondition(7, Combo6->currentText(), QStringLiteral("部门="), QStringLiteral("名称")); }

// Joins the operator in Combo2 and the amount into item 3: ">" and "200" show "单据金额>200" and bind
// the number 200. The line shows the amount as typed, while the query gets the parsed value.
void YewuDH::Text4_Change() {
  const QString op = Combo2->currentText();
  if (op.isEmpty()) return;
  const QString amount = Text4->text();
  // One wrong character empties the whole box, not just that character. Blank text is let through
  // to the branch below, which is also what ends the repeated call.
  if (!amount.trimmed().isEmpty() && !fmt::parseEntry(amount)) {
    Text4->clear();   // runs this handler again, which clears the condition
    return;
  }
  if (amount.trimmed().isEmpty())
    setCondition(3, blank, {});
  else
    setCondition(3, QStringLiteral("单据金额") + op + amount, journal::amountCondition(op, amount));
}

// Either date box writes both bounds, so moving only the start date gives a range up to the end
// date as it stands, both days included. The two bounds share item 2 as a single fragment with two
// binds, start first.
void YewuDH::DTPicker_Change(DateBox* changed) {
  if (changed->date() > Clock::today()) {
    // Setting the date back to today fires the change signal again, and that inner call writes the
    // condition; this one only has to return.
    changed->setDate(Clock::today());
    return;
  }
  const QDate from = DTPicker3->date(), to = DTPicker2->date();
  setCondition(2, QStringLiteral("开单日期>=") + DTPicker3->text() + QStringLiteral(" and 开单日期<=") + DTPicker2->text(),
               {QStringLiteral("日期 >= ? and 日期 <= ?"), {dateText(from), dateText(to)}});
}

// Loads the rows for the present conditions, then picks the grid to show. After a failed query the
// message appears and the steps below still run, taking the row count from whatever rows_ then
// holds.
void YewuDH::Command1_Click() {
  if (!allowed()) return;
  const journal::Condition s = journal::statement(conditions_);
  try {
    rows_->setQuery(app::mainConnection(), s.sql, s.binds);
    // Comes before the row count is read and before printing hands the model on.
    rows_->fetchAll();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("查询失败：") + e.text, title);
  }
  const bool found = rows_->rowCount() > 0;
  // The first document is made current at once, so it can be opened without a click.
  current_ = found ? 0 : -1;
  MSHFlexGrid1->setVisible(found);
  MSHFlexGrid2->setVisible(!found);
  QTableView* shown = found ? MSHFlexGrid1 : MSHFlexGrid2;
  applyFormatString(rows_, gridFormat);
  // The first six columns get a width and the other ten get 0. Their values remain in rows_.
  applyColumnWidths(shown, {1000, 1000, 1700, 1400, 1200, 1200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  if (found) MSHFlexGrid1->setCurrentIndex(rows_->index(0, 0));
}

void YewuDH::MSHFlexGrid1_Click(const QModelIndex& index) {
  current_ = index.isValid() && index.row() < rows_->rowCount() ? index.row() : -1;
}

void YewuDH::Command5_Click() {
  // The range is tested again here, so a stale row number can never reach the model.
  if (!allowed() || current_ < 0 || current_ >= rows_->rowCount()) return;
  const QString number = rows_->value(current_, QStringLiteral("单号")).toString().trimmed();
  const QDate date = QDate::fromString(rows_->value(current_, QStringLiteral("日期")).toString().trimmed(),
                                       QStringLiteral("yyyy/MM/dd"));
  // The first two characters of the number are passed as the kind of document: "AB0012" gives
  // "AB". A date cell in another format gives an invalid date, which is passed on unchanged.
  OpenDocument(number.left(2), date, number);
}

void YewuDH::Command4_Click() {
  if (!allowed()) return;
  dataenv::showRows(QStringLiteral("YeWuLS"), *rows_);
}

// List1 is rebuilt with one row per item because setCondition writes into existing rows. The rows
// already found and current_ are not touched; they last until the next search.
void YewuDH::clearConditions() {
  List1->clear();
  for (int i = 0; i < kItems; ++i) {
    List1->addItem(blank);
    conditions_[i] = {};
  }
}

void YewuDH::Command2_Click() { clearConditions(); }

void YewuDH::Command3_Click() {
  for (auto& c : conditions_) c = {};
  close();
}
