/*
 * One dialog that serves lending, returning and three kinds of search over tools. The constructor
 * builds the controls for all of them, Form_Load fills the lists and dates, and open then shows,
 * hides or disables what the chosen mode needs. The caller may preset a tool or a loan with
 * setTool or setLoan. Command1_Click checks the entries where something is to be written and hands
 * values() to the list that opened the dialog; the dialog itself writes nothing to the database.
 * It stays open after a loan so that the next can follow, and closes after a return or a search.
 */
#include "warehouse/gonguJH.h"

#include <QCheckBox>
#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "warehouse/ToolLending.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Pickers.h"

LORVAN_FORM(gonguJH, Forms::Kind::Dialog)

namespace {

// Showing and unloading both find the dialog by this name, so it has to stay the name the form is
// registered under.
const QString Self = QStringLiteral("gonguJH");

using controls::named;

QComboBox* choice(QWidget* parent, const char* name) {
  auto* c = named(new QComboBox(parent), name);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

// A combo shows a value it cannot change (the loan being settled).
void lock(QComboBox* c, const QString& value) {
  // Only an editable combo can show a text that is missing from its list, such as a department
  // since removed. currentText() still returns that text while the combo is disabled, so values()
  // reads it back.
  c->setEditable(true);
  c->setEditText(value);
  c->setEnabled(false);
}

// Chooses the entry with that text, or none.
void chooseText(QComboBox* c, const QString& value) { c->setCurrentIndex(c->findText(value)); }

}  // namespace

gonguJH::gonguJH() {
  setWindowTitle(QStringLiteral("0"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  Combo1 = choice(this, "Combo1");
  Combo2 = choice(this, "Combo2");
  Combo3 = choice(this, "Combo3");
  Text3 = named(new QLineEdit(this), "Text3");
  Text1 = named(new QLineEdit(this), "Text1");
  Text2 = named(new QLineEdit(this), "Text2");
  Label4 = named(new QLabel(this), "Label4");
  Command3 = named(new QPushButton(QStringLiteral(".."), this), "Command3");
  Command3->setFixedWidth(28);
  // Digits only, in line with what wholeQuantity accepts.
  installNumericFilter(Text2, QStringLiteral("0123456789"));

  auto* fields = new QGridLayout;
  auto label = [this](const QString& caption) { return new QLabel(caption, this); };
  fields->addWidget(label(QStringLiteral("部门")), 0, 0);
  fields->addWidget(Combo1, 0, 1, 1, 2);
  fields->addWidget(label(QStringLiteral("姓名")), 1, 0);
  fields->addWidget(Combo2, 1, 1, 1, 2);
  fields->addWidget(label(QStringLiteral("仓库")), 2, 0);
  fields->addWidget(Combo3, 2, 1, 1, 2);
  fields->addWidget(label(QStringLiteral("货品编码")), 3, 0);
  fields->addWidget(Text3, 3, 1);
  fields->addWidget(Command3, 3, 2);
  fields->addWidget(label(QStringLiteral("工具名")), 4, 0);
  fields->addWidget(Text1, 4, 1, 1, 2);
  fields->addWidget(label(QStringLiteral("数量")), 5, 0);
  fields->addWidget(Text2, 5, 1);
  fields->addWidget(Label4, 5, 2);

  auto frame = [this](const char* name, const QString& caption) {
    auto* f = named(new QGroupBox(caption, this), name);
    // The layout is created here because `option` adds its button through f->layout(), which would
    // otherwise be null.
    new QHBoxLayout(f);
    return f;
  };
  auto option = [](QGroupBox* f, const char* name, const QString& caption) {
    // Radio buttons exclude each other within one parent. Making the group box the parent keeps
    // the choices of Frame1, Frame2 and Frame3 independent.
    auto* o = named(new QRadioButton(caption, f), name);
    f->layout()->addWidget(o);
    return o;
  };
  Frame1 = frame("Frame1", QStringLiteral("借出属性"));
  Option1 = option(Frame1, "Option1", QStringLiteral("借出"));
  Option2 = option(Frame1, "Option2", QStringLiteral("领用"));
  Option1->setChecked(true);
  Frame2 = frame("Frame2", QStringLiteral("还入属性"));
  Option4 = option(Frame2, "Option4", QStringLiteral("还入"));
  Option3 = option(Frame2, "Option3", QStringLiteral("报废"));
  Option4->setChecked(true);
  Frame2->hide();

  Check1 = named(new QCheckBox(QStringLiteral("未还"), this), "Check1");
  Check1->setChecked(true);
  Check1->hide();
  Check2 = named(new QCheckBox(QStringLiteral("全部"), this), "Check2");
  Check2->hide();
  auto* loanSearch = new QHBoxLayout;
  loanSearch->addWidget(Check1);
  loanSearch->addWidget(Check2);
  loanSearch->addStretch(1);

  Frame3 = frame("Frame3", QStringLiteral("借出还入属性"));
  Check3 = named(new QCheckBox(QStringLiteral("日期"), Frame3), "Check3");
  Frame3->layout()->addWidget(Check3);
  Option9 = option(Frame3, "Option9", QStringLiteral("全部"));
  Option8 = option(Frame3, "Option8", QStringLiteral("借出"));
  Option7 = option(Frame3, "Option7", QStringLiteral("领用"));
  Option6 = option(Frame3, "Option6", QStringLiteral("报废"));
  Option5 = option(Frame3, "Option5", QStringLiteral("还入"));
  // The "all" choice is the default, and values() reports it as an empty kind.
  Option9->setChecked(true);
  Frame3->hide();
  Frame4 = frame("Frame4", QStringLiteral("日期从"));
  DTPicker1 = new DateBox(Frame4, QStringLiteral("DTPicker1"));
  DTPicker2 = new DateBox(Frame4, QStringLiteral("DTPicker2"));
  Frame4->layout()->addWidget(DTPicker1);
  Frame4->layout()->addWidget(new QLabel(QStringLiteral("到"), Frame4));
  Frame4->layout()->addWidget(DTPicker2);
  Frame4->hide();
  // Whether this frame is enabled is itself the date filter's on/off state: Check3_Click sets it
  // and values() reads it. It starts disabled, so no date limit applies.
  Frame4->setEnabled(false);

  Command1 = named(new QPushButton(QStringLiteral("借出"), this), "Command1");
  Command2 = named(new QPushButton(QStringLiteral("关闭"), this), "Command2");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);

  auto* page = new QVBoxLayout(this);
  page->addLayout(fields);
  page->addWidget(Frame1);
  page->addWidget(Frame2);
  page->addLayout(loanSearch);
  page->addWidget(Frame3);
  page->addWidget(Frame4);
  page->addStretch(1);
  page->addLayout(buttons);
  resize(380, 330);

  // `activated` fires only when the user chooses an entry, so filling or presetting Combo1 from
  // code does not reload the employees.
  connect(Combo1, &QComboBox::activated, this, &gonguJH::Combo1_Click);
  connect(Check3, &QCheckBox::clicked, this, &gonguJH::Check3_Click);
  connect(Option1, &QRadioButton::clicked, this, &gonguJH::Option1_Click);
  connect(Option2, &QRadioButton::clicked, this, &gonguJH::Option2_Click);
  connect(Option3, &QRadioButton::clicked, this, &gonguJH::Option3_Click);
  connect(Option4, &QRadioButton::clicked, this, &gonguJH::Option4_Click);
  connect(Command1, &QPushButton::clicked, this, &gonguJH::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &gonguJH::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &gonguJH::Command3_Click);
  // Enter in the quantity field does the same as the action button.
  connect(Text2, &QLineEdit::returnPressed, this, &gonguJH::Command1_Click);
}

void gonguJH::Form_Load() {
  // Opens over the middle of the main window, inside its work area.
  if (QWidget* main = Forms::mainWindow()) move(main->geometry().center() - rect().center());
  const QDate today = Clock::today();
  DTPicker2->setDate(today);
  // The range starts as the current month up to today; opened on 2024/03/15 it runs from
  // 2024/03/01 to 2024/03/15.
  DTPicker1->setDate(QDate(today.year(), today.month(), 1));
  try {
    FillWarehouseCombo(Combo3);
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select 部门名称 from ygbm order by ID"));
    while (q.next()) Combo1->addItem(q.value(0).toString().trimmed());
  } catch (const db::DbError& e) {
    // A failed read is reported but does not close the dialog; the lists keep whatever was filled
    // before it.
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  // A combo selects its first entry as soon as one is added. Clearing that makes the user choose,
  // and lets complete() notice a missing choice.
  for (QComboBox* c : {Combo1, Combo2, Combo3}) c->setCurrentIndex(-1);
}

// Each case changes only what differs from the constructor's layout, which is the one for lending.
// A preset through setTool or setLoan has to come after this call, because setTool looks the
// warehouse up in a list that Form_Load fills.
gonguJH* gonguJH::open(Mode mode, QObject* opener) {
  auto* d = static_cast<gonguJH*>(Forms::show(Self));
  if (!d) return nullptr;
  // Indexed by int(mode), so the captions must stay in the order of the enumerators of Mode.
  static const QString captions[] = {QStringLiteral("0"), QStringLiteral("工具借出"), QStringLiteral("工具查找"),
                                     QStringLiteral("工具还入"), QStringLiteral("工具还入查找"),
                                     QStringLiteral("工具借出还入查找")};
  d->mode_ = mode;
  d->opener_ = opener;
  d->setWindowTitle(captions[int(mode)]);
  // Department and warehouse are chosen from their lists when a loan is written, typed in a search.
  const bool search = mode == Mode::StockSearch || mode == Mode::LoanSearch || mode == Mode::JournalSearch;
  for (QComboBox* c : {d->Combo1, d->Combo3}) c->setEditable(search);
  if (search) d->Command1->setText(QStringLiteral("查找"));
  switch (mode) {
    case Mode::StockSearch:
      // A stock search narrows by code or name only, so the other fields are switched off.
      for (QWidget* w : std::initializer_list<QWidget*>{d->Frame1, d->Text2, d->Combo1, d->Combo2, d->Combo3})
        w->setEnabled(false);
      break;
    case Mode::Return:
      d->Frame1->setEnabled(false);
      d->Frame1->hide();
      d->Frame2->show();
      // The tool is fixed by the loan being settled, so the goods picker is not offered.
      d->Command3->setEnabled(false);
      d->Command1->setText(QStringLiteral("还入"));
      break;
    case Mode::LoanSearch:
      d->Text2->setEnabled(false);
      // The two check boxes become openOnly and allLoans, which only the loan search uses.
      d->Check1->show();
      d->Check2->show();
      break;
    case Mode::JournalSearch:
      d->Frame3->show();
      d->Frame4->show();
      break;
    case Mode::None:
    case Mode::Lend:
      break;
  }
  return d;
}

void gonguJH::setTool(const QString& warehouse, const QString& code, const QString& name, const QString& unit) {
  chooseText(Combo3, warehouse.trimmed());
  Text3->setText(code.trimmed());
  Text1->setText(name.trimmed());
  // Typing is blocked so that code, name and unit stay together. Another tool can still come from
  // the picker, since Addg sets all three from code.
  Text3->setReadOnly(true);
  Text1->setReadOnly(true);
  Label4->setText(unit.trimmed());
}

void gonguJH::setLoan(const ToolsDialogValues& loan) {
  lock(Combo1, loan.department.trimmed());
  lock(Combo2, loan.employee.trimmed());
  lock(Combo3, loan.warehouse.trimmed());
  Text1->setText(loan.name.trimmed());
  // The quantity stays editable, unlike the other fields, because part of a loan may be settled.
  Text2->setText(loan.quantity.trimmed());
  Text3->setText(loan.code.trimmed());
  // The loan's key has no control of its own; it is kept here and travels back through values()
  // for settle to find the loan.
  loanTime_ = loan.loanTime.trimmed();
  Text3->setReadOnly(true);
  Text1->setReadOnly(true);
  Label4->setText(loan.unit.trimmed());
}

// Reads every control whatever the mode, so hidden ones deliver their defaults; the receiver uses
// the fields that belong to its action.
ToolsDialogValues gonguJH::values() const {
  ToolsDialogValues v;
  v.department = Combo1->currentText();
  v.employee = Combo2->currentText();
  v.warehouse = Combo3->currentText();
  v.code = Text3->text();
  v.name = Text1->text();
  v.quantity = Text2->text();
  v.unit = Label4->text();
  v.loanTime = loanTime_;
  v.issue = Option2->isChecked();
  v.scrap = Option3->isChecked();
  v.allLoans = Check2->isChecked();
  // The grey middle state, which Option2_Click sets for issues, does not count as open-only.
  v.openOnly = Check1->checkState() == Qt::Checked;
  // Option9 is left out on purpose: with it chosen, kind stays empty and journalSearch adds no
  // condition. The captions double as the stored 属性 values, so rewording a button would change the
  // search.
  for (QRadioButton* o : {Option8, Option7, Option6, Option5})
    if (o->isChecked()) v.kind = o->text();
  v.dateRange = Frame4->isEnabled();
  v.from = DTPicker1->date();
  v.to = DTPicker2->date();
  return v;
}

void gonguJH::Combo1_Click() {
  const QString department = Combo1->currentText();
  if (department.isEmpty()) return;
  try {
    QSqlQuery q = app::mainConnection().select(
        QStringLiteral("select 员工名称 from ygzl where ") + db::dialect::rtrimEquals(QStringLiteral("部门")) +
            QStringLiteral(" order by ID"),
        {department});
    // Cleared only after the select has succeeded; if that throws, the names shown before remain.
    Combo2->clear();
    while (q.next()) Combo2->addItem(q.value(0).toString().trimmed());
    // The employee must be chosen anew for each department, not taken from the first entry.
    Combo2->setCurrentIndex(-1);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
}

void gonguJH::Check3_Click() { Frame4->setEnabled(Check3->isChecked()); }

// Returning to loans ticks open-only again, even if the user had cleared it before.
void gonguJH::Option1_Click() { Check1->setCheckState(Qt::Checked); }

void gonguJH::Option2_Click() { Check1->setCheckState(Qt::PartiallyChecked); }

// The action button names what will be written, here scrapping instead of returning.
void gonguJH::Option3_Click() { Command1->setText(QStringLiteral("报废")); }

void gonguJH::Option4_Click() { Command1->setText(QStringLiteral("还入")); }

bool gonguJH::complete() {
  // wholeQuantity counts as true when the text parses at all, so a quantity of 0 passes here; the
  // return case tests for it afterwards.
  const bool ok = !Text1->text().trimmed().isEmpty() && tools::wholeQuantity(Text2->text()) &&
                  !Combo1->currentText().trimmed().isEmpty() && !Combo2->currentText().trimmed().isEmpty() &&
                  !Combo3->currentText().trimmed().isEmpty();
  if (!ok) ui::msgBox(QStringLiteral("请添写完整或正确！"), QStringLiteral("工具"));
  return ok;
}

void gonguJH::unloadSelf() { Forms::unload(Self); }

void gonguJH::Command1_Click() {
  switch (mode_) {
    case Mode::None:
      return;
    case Mode::Lend:
      if (!complete()) return;
      // opener gives null when there is no list of that type to call, and the step is then
      // skipped.
      if (auto* list = opener<ToolStockList>()) list->GgJC(values());
      // Department, warehouse, tool and quantity stay as they are, so several people can be served
      // in a row.
      Combo2->setCurrentIndex(-1);   // the next loan goes to another person
      return;
    case Mode::StockSearch:
      if (auto* list = opener<ToolStockList>()) list->Caggkc(values());
      break;
    case Mode::Return:
      if (!complete()) return;
      // The optional surely holds a value here because complete() has already refused text that
      // does not parse.
      if (*tools::wholeQuantity(Text2->text()) <= 0) {
        ui::msgBox(QStringLiteral("请输入大于0的值"), QStringLiteral("工具"));
        return;
      }
      if (auto* list = opener<ToolLoanList>()) list->Gghlbf(values());
      break;
    case Mode::LoanSearch:
      if (auto* list = opener<ToolLoanList>()) list->Cagghl(values());
      break;
    case Mode::JournalSearch:
      if (auto* list = opener<ToolJournal>()) list->Cajchl(values());
      break;
  }
  // Reached by the searches and by a return that was handed over. The refusals above return
  // earlier, which leaves the dialog open with its entries for correction.
  unloadSelf();
}

void gonguJH::Command2_Click() { unloadSelf(); }

// The picker is modal as well and opens last, so it is the one window that takes input.
void gonguJH::Command3_Click() { openGoodsPicker(this, PickerGoods::Auxiliary); }

// Receives the goods chosen in the picker. The fields change only once the category is confirmed
// as a tool, so a refused choice or a failed read leaves the previous tool in place.
void gonguJH::Addg(const PickedGoods& goods) {
  std::optional<bool> tool;
  try {
    tool = tools::isToolCategory(app::mainConnection(), goods.category.trimmed());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    return;
  }
  if (!tool) return;   // no tools category: the choice is ignored
  // The picker offers auxiliary goods in general, and not all of those need be tools.
  if (!*tool) {
    ui::msgBox(QStringLiteral("请选择工具类！"), QStringLiteral("选择"));
    return;
  }
  Text3->setText(goods.code.trimmed());
  Text1->setText(goods.name.trimmed());
  Label4->setText(goods.unit.trimmed());
}
