/*
 * Lets the user add, rename and delete pay items and write the formula of each. reload reads the
 * items into items_ and fills both grids in that order, so a row number in either grid is an index
 * into items_. selected_ is the index of the item whose formula stands in Text1, and the buttons
 * act on that item. Adding, renaming and deleting go to the database and then through reload,
 * while a confirmed formula is also written straight into items_. One panel, Frame5, takes the
 * name for both adding and renaming.
 */
#include "payroll/Gxmde.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "platform/Dialogs.h"
#include "widgets/form/CommandButton.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(Gxmde, Forms::Kind::Child)

namespace {

QTableWidget* itemGrid(QWidget* parent, const char* name, int columns) {
  auto* g = new QTableWidget(0, columns, parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(px(255));
  return g;
}

// The table owns its cells and deletes the one it replaces, so refilling a grid on each reload
// leaks nothing.
void fill(QTableWidget* g, int row, int column, const QString& text) { g->setItem(row, column, new QTableWidgetItem(text)); }

// The fixed part of the title; select adds the item's name to it afresh, so names do not pile up.
const QString kFrame2 = QStringLiteral("基本公式定义:");

}  // namespace

Gxmde::Gxmde() {
  setWindowTitle(QStringLiteral("工资项目定义"));
  auto group = [this](const char* name, const QString& title) {
    auto* g = new QGroupBox(title, this);
    g->setObjectName(QString::fromLatin1(name));
    return g;
  };
  Frame1 = group("Frame1", QStringLiteral("公式项目"));
  Frame2 = group("Frame2", kFrame2);
  Frame3 = group("Frame3", QStringLiteral("工资项目"));
  Frame4 = group("Frame4", QStringLiteral("工资项目"));

  MSHFlexGrid1 = itemGrid(Frame1, "MSHFlexGrid1", 1);
  MSHFlexGrid1->horizontalHeader()->hide();
  MSHFlexGrid1->setColumnWidth(0, px(1500));
  auto* f1 = new QVBoxLayout(Frame1);
  f1->addWidget(MSHFlexGrid1, 1);
  auto* itemButtons = new QHBoxLayout;
  itemButtons->addWidget(commandButton(this, "Command1", QStringLiteral("增加"), &Gxmde::Command1_Click));
  itemButtons->addWidget(commandButton(this, "Command2", QStringLiteral("修改"), &Gxmde::Command2_Click));
  itemButtons->addWidget(commandButton(this, "Command3", QStringLiteral("删除"), &Gxmde::Command3_Click));
  f1->addLayout(itemButtons);

  Text1 = new QTextEdit(Frame2);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setAcceptRichText(false);
  auto* f2 = new QVBoxLayout(Frame2);
  f2->addWidget(Text1);

  MSHFlexGrid2 = itemGrid(Frame3, "MSHFlexGrid2", 2);
  MSHFlexGrid2->setHorizontalHeaderLabels({QStringLiteral("工资项目"), QStringLiteral("代码")});
  MSHFlexGrid2->setColumnWidth(0, px(1000));
  MSHFlexGrid2->setColumnWidth(1, px(1000));
  auto* f3 = new QVBoxLayout(Frame3);
  f3->addWidget(MSHFlexGrid2);

  auto* f4 = new QHBoxLayout(Frame4);
  const QStringList operators = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                 QStringLiteral("/"), QStringLiteral("("), QStringLiteral(")")};
  for (int i = 0; i < operators.size(); ++i) {
    auto* b = new QPushButton(operators[i], Frame4);
    b->setObjectName(QStringLiteral("Command4(%1)").arg(i));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
    f4->addWidget(b);
  }

  // The name panel.
  Frame5 = new QFrame(this);
  Frame5->setObjectName(QStringLiteral("Frame5"));
  Frame5->setFrameShape(QFrame::Panel);
  Frame5->setFrameShadow(QFrame::Raised);
  Label2 = new QLabel(Frame5);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label1 = new QLabel(QStringLiteral("名称:"), Frame5);
  Label1->setObjectName(QStringLiteral("Label1"));
  Text2 = new QLineEdit(Frame5);
  Text2->setObjectName(QStringLiteral("Text2"));
  Command8 = commandButton(this, "Command8", QStringLiteral("确定"), &Gxmde::Command8_Click);
  Command9 = commandButton(this, "Command9", QStringLiteral("确定"), &Gxmde::Command9_Click);
  QPushButton* cancel = commandButton(this, "Command7", QStringLiteral("取消"), &Gxmde::Command7_Click);
  auto* f5 = new QGridLayout(Frame5);
  f5->addWidget(Label2, 0, 0, 1, 3);
  f5->addWidget(Label1, 1, 0);
  f5->addWidget(Text2, 1, 1, 1, 2);
  f5->addWidget(Command8, 2, 1);
  // Shares the grid cell with Command8; openPanel shows just one of the two.
  f5->addWidget(Command9, 2, 1);
  f5->addWidget(cancel, 2, 2);
  Frame5->hide();
  // Enter in the name confirms what the panel was opened for.
  connect(Text2, &QLineEdit::returnPressed, this, [this] { Command8->isVisible() ? Command8_Click() : Command9_Click(); });

  auto* right = new QVBoxLayout;
  right->addWidget(Frame2, 2);
  right->addWidget(Frame3, 3);
  right->addWidget(commandButton(this, "Command5", QStringLiteral("公式确认"), &Gxmde::Command5_Click));
  right->addWidget(Frame4);
  right->addWidget(commandButton(this, "Command6", QStringLiteral("关 闭"), &Gxmde::Command6_Click));
  auto* left = new QVBoxLayout;
  left->addWidget(Frame1, 1);
  left->addWidget(Frame5);
  auto* page = new QHBoxLayout(this);
  page->addLayout(left, 1);
  page->addLayout(right, 2);

  connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { MSHFlexGrid1_Click(row); });
  connect(MSHFlexGrid2, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { MSHFlexGrid2_DblClick(row); });
  // setPlainText emits textChanged again, but the nested call finds the text within the limit and
  // stops there. Setting the text only when it is too long is what ends the recursion.
  connect(Text1, &QTextEdit::textChanged, this, [this] {
    if (Text1->toPlainText().size() > kFormulaLength) Text1->setPlainText(Text1->toPlainText().left(kFormulaLength));
  });
  resize(px(7500), px(5400));
}

void Gxmde::Form_Load() {
  move(px(1950), px(450));
  reload();
}

// Reads the items again and selects the one with `id`, or the first when no item has it. If the
// read throws, items_ is not assigned, so the grids are filled from the items held before.
void Gxmde::reload(int id) {
  try {
    items_ = payroll::itemsInUse(app::mainConnection());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
  }
  MSHFlexGrid1->setRowCount(int(items_.size()));
  MSHFlexGrid2->setRowCount(int(items_.size()));
  // With five items and `id` belonging to the third, this starts at 0 and ends at 2; with no items
  // it stays -1, which select takes as no choice.
  int chosen = items_.isEmpty() ? -1 : 0;
  for (int r = 0; r < items_.size(); ++r) {
    fill(MSHFlexGrid1, r, 0, items_[r].name);
    fill(MSHFlexGrid2, r, 0, items_[r].name);
    fill(MSHFlexGrid2, r, 1, items_[r].code);
    if (items_[r].id == id) chosen = r;
  }
  select(chosen);
}

// Makes `index` the current item; it must be -1 or a valid index into items_, as it is not checked
// here. Text1 is overwritten, so formula text not confirmed with Command5 is lost. Setting the
// current cell does not emit cellClicked, so this does not call itself through the click handler.
void Gxmde::select(int index) {
  selected_ = index;
  if (index < 0) {
    Text1->clear();
    Frame2->setTitle(kFrame2);
    return;
  }
  MSHFlexGrid1->setCurrentCell(index, 0);
  Text1->setPlainText(items_[index].formula);
  Frame2->setTitle(kFrame2 + items_[index].name);
}

// The pointer goes into items_ and is good only until reload replaces the list; take the id from
// it before that. Null when nothing is selected.
const payroll::PayItem* Gxmde::current() const { return selected_ >= 0 && selected_ < items_.size() ? &items_[selected_] : nullptr; }

void Gxmde::MSHFlexGrid1_Click(int row) {
  // Command9_Click renames whatever item is current, so a panel left open here would put the name
  // typed for one item on another.
  Frame5->hide();
  if (row >= 0 && row < items_.size()) select(row);
}

// Adds at the end of the formula, wherever the cursor stands. The text is cut before it is set, so
// the textChanged handler has nothing left to trim. setPlainText puts the cursor at the start,
// hence the move to the end.
void Gxmde::append(const QString& text) {
  Text1->setPlainText((Text1->toPlainText() + text).left(kFormulaLength));
  Text1->moveCursor(QTextCursor::End);
}

void Gxmde::MSHFlexGrid2_DblClick(int row) {
  // The formula is built from item codes, not from the names shown beside them.
  if (row >= 0 && row < items_.size()) append(items_[row].code);
}

void Gxmde::Command4_Click(int index) {
  static const QString operators = QStringLiteral("+-*/()");
  if (index >= 0 && index < operators.size()) append(operators.mid(index, 1));
}

// Which button is visible also decides what Enter in Text2 does, so the two must never be shown
// together.
void Gxmde::openPanel(bool adding, const QString& name) {
  Frame5->show();
  Frame5->raise();
  Label2->setText(adding ? QStringLiteral("添加项目") : QStringLiteral("修改项目"));
  Command8->setVisible(adding);
  Command9->setVisible(!adding);
  Text2->setText(name);
  Text2->setFocus();
}

// Needs no current item, so the first item can be added to an empty list.
void Gxmde::Command1_Click() { openPanel(true, QString()); }

void Gxmde::Command2_Click() {
  const payroll::PayItem* item = current();
  if (!item) return;
  if (item->isFixed()) {
    ui::msgBox(QStringLiteral("固定项目，你不能修改!"), QStringLiteral("提示"));
    return;
  }
  openPanel(false, item->name);
}

void Gxmde::Command3_Click() {
  const payroll::PayItem* item = current();
  if (!item) return;
  if (item->isFixed()) {
    ui::msgBox(QStringLiteral("固定项目，你不能删除!"), QStringLiteral("提示"));
    return;
  }
  // An empty text means success. The list is read again either way, so the grids follow what is
  // stored.
  const QString error = payroll::removeItem(app::mainConnection(), item->id);
  if (!error.isEmpty()) ui::msgBox(QStringLiteral("删除失败：") + error, QStringLiteral("删除"));
  reload();
}

void Gxmde::Command8_Click() {
  // Only an open panel confirms: a name already stored is not stored again in another slot.
  if (Frame5->isHidden()) return;
  // A refused name leaves the panel open with the text in place, to be corrected.
  if (payroll::isRefusedName(Text2->text())) {
    ui::msgBox(QStringLiteral("不能为空白或数字!"), QStringLiteral("错误"));
    return;
  }
  const payroll::Added added = payroll::addItem(app::mainConnection(), Text2->text());
  // Closed whatever the outcome; only a stored item makes the list be read again.
  Frame5->hide();
  switch (added.outcome) {
    case payroll::AddOutcome::Added:
      reload();
      break;
    case payroll::AddOutcome::Full:
      ui::msgBox(QStringLiteral("最多项目为20个!"), QStringLiteral("提示"));
      break;
    case payroll::AddOutcome::NoSlots:
      break;
    case payroll::AddOutcome::Failed:
      ui::msgBox(QStringLiteral("保存失败：") + added.error, QStringLiteral("保存"));
      break;
  }
}

void Gxmde::Command9_Click() {
  if (Frame5->isHidden()) return;
  const payroll::PayItem* item = current();
  if (payroll::isRefusedName(Text2->text())) {
    ui::msgBox(QStringLiteral("不能为空白或数字!"), QStringLiteral("错误"));
    return;
  }
  Frame5->hide();
  if (!item) return;
  // Copied because reload replaces items_, which `item` points into; the id then selects the
  // renamed item again.
  const int id = item->id;
  const QString error = payroll::renameItem(app::mainConnection(), id, Text2->text());
  if (!error.isEmpty()) ui::msgBox(QStringLiteral("保存失败：") + error, QStringLiteral("保存"));
  reload(id);
}

void Gxmde::Command7_Click() { Frame5->hide(); }

void Gxmde::Command5_Click() {
  const payroll::PayItem* item = current();
  if (!item) return;
  const int id = item->id;
  const QString formula = Text1->toPlainText();
  // When this fails, Text1 keeps the rejected text for correction and items_ keeps the former
  // formula.
  if (!payroll::storeFormula(app::mainConnection(), app::tempConnection(), id, formula)) {
    ui::msgBox(QStringLiteral("公式定义错误!"), QStringLiteral("错误!"));
    return;
  }
  // A blank formula is stored without a message.
  if (!formula.trimmed().isEmpty()) ui::msgBox(QStringLiteral("定义成功!"), QStringLiteral("提示!"));
  // Updated in place of a reload, so choosing another item and coming back shows the new formula.
  // Text of blanks only, such as two spaces, is held as an empty formula; other text is kept
  // untrimmed.
  items_[selected_].formula = formula.trimmed().isEmpty() ? QString() : formula;
}

void Gxmde::Command6_Click() { close(); }
