/*
 * Gathers search conditions for the employee list and hands them over as employees::Criteria; it
 * runs no search itself. openFor() remembers the caller and reloads the department and category
 * choices, keeping what was typed. The date part opens up in steps: the check box enables the
 * first condition, and choosing 且 or 或 enables the second. Running the search validates the
 * operators, stores the criteria with the caller and closes the dialog.
 */
#include "masterdata/Ygfind.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(Ygfind, Forms::Kind::Dialog)

namespace {
// Reloads the choices on each opening without losing the user's text, which clear() would wipe and
// the first added item would replace. The text is saved first and put back last, after the
// selection is dropped, so it survives a failed query too. Without a business session no query is
// made and the list is just emptied.
void refill(QComboBox* combo, const QString& sql) {
  const QString typed = combo->currentText();
  combo->clear();
  if (app::session().hasBusiness()) {
    try {
      QSqlQuery q = app::mainConnection().select(sql);
      while (q.next()) combo->addItem(q.value(0).toString().trimmed());
    } catch (const db::DbError& e) {
      // The list stays empty; a name can still be typed.
      ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    }
  }
  combo->setCurrentIndex(-1);
  combo->setEditText(typed);
}
}  // namespace

Ygfind::Ygfind() {
  setWindowTitle(QStringLiteral("查找员工资料"));
  auto makeCombo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    return c;
  };
  auto makeDate = [this](const char* name) {
    auto* d = new DateBox(this, QString::fromLatin1(name), DateBox::Style::Dashes);
    d->setDate(QDate(2002, 5, 1));
    return d;
  };
  Combo1 = makeCombo("Combo1");
  Combo2 = makeCombo("Combo2");
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Check1 = new QCheckBox(this);
  Check1->setObjectName(QStringLiteral("Check1"));
  dateLabel_ = new QLabel(QStringLiteral("入职日期:"), this);
  dateLabel_->setObjectName(QStringLiteral("Label2(3)"));
  Combo3 = makeCombo("Combo3");
  Combo4 = makeCombo("Combo4");
  for (QComboBox* c : {Combo3, Combo4}) {
    // These boxes are editable, so the text may be something other than these five;
    // Command1_Click() tests it before the search.
    c->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("<=")});
    c->setCurrentIndex(0);
  }
  DTPicker1 = makeDate("DTPicker1");
  DTPicker2 = makeDate("DTPicker2");
  Option1 = new QRadioButton(QStringLiteral("且"), this);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option2 = new QRadioButton(QStringLiteral("或"), this);
  Option2->setObjectName(QStringLiteral("Option2"));
  auto* group = new QButtonGroup(this);
  group->setExclusive(false);   // both can be cleared when the date condition is switched off
  group->addButton(Option1);
  group->addButton(Option2);

  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("部　　门:"), this), 0, 0);
  g->addWidget(Combo1, 0, 1, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("员工类别:"), this), 1, 0);
  g->addWidget(Combo2, 1, 1, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("员工编号:"), this), 2, 0);
  g->addWidget(Text1, 2, 1, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("员工姓名:"), this), 3, 0);
  g->addWidget(Text2, 3, 1, 1, 3);
  auto* dateHead = new QHBoxLayout;
  dateHead->addWidget(Check1);
  dateHead->addWidget(dateLabel_);
  dateHead->addStretch();
  g->addLayout(dateHead, 4, 0, 1, 4);
  g->addWidget(Combo3, 5, 0);
  g->addWidget(DTPicker1, 5, 1, 1, 3);
  g->addWidget(Option1, 6, 0);
  g->addWidget(Option2, 6, 1);
  g->addWidget(Combo4, 7, 0);
  g->addWidget(DTPicker2, 7, 1, 1, 3);

  auto* run = new QPushButton(QStringLiteral("执行"), this);
  run->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(run);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(g);
  layout->addLayout(buttons);

  connect(run, &QPushButton::clicked, this, &Ygfind::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &Ygfind::Command2_Click);
  connect(Text1, &QLineEdit::returnPressed, this, &Ygfind::Command1_Click);
  connect(Text2, &QLineEdit::returnPressed, this, &Ygfind::Command1_Click);
  connect(Check1, &QCheckBox::clicked, this, &Ygfind::Check1_Click);
  // The group is not exclusive, so the other button has to be cleared by hand. Clicking the
  // checked button again clears it too, which leaves neither set and disables the second date
  // condition.
  connect(Option1, &QRadioButton::clicked, this, [this] {
    Option2->setChecked(false);
    Option_Click();
  });
  connect(Option2, &QRadioButton::clicked, this, [this] {
    Option1->setChecked(false);
    Option_Click();
  });
  // The clicked signal comes only from the user, so the initial disabled state has to be set by a
  // direct call.
  Check1_Click();
  resize(300, 320);
}

void Ygfind::openFor(lists::FindTarget<employees::Criteria>* caller) {
  list_.set(caller, this);
  refill(Combo2, QStringLiteral("select 职员类别 from yglb order by ID"));
  refill(Combo1, QStringLiteral("select 部门名称 from ygbm order by ID"));
}

// Switching on enables the first condition and the two join buttons only; the second condition
// waits for Option_Click(). Switching off also clears both buttons, so a later switch-on starts
// without a join and criteria() returns Join::None.
void Ygfind::Check1_Click() {
  const bool on = Check1->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{dateLabel_, Combo3, DTPicker1, Option1, Option2}) w->setEnabled(on);
  Combo4->setEnabled(false);
  DTPicker2->setEnabled(false);
  if (!on) {
    Option1->setChecked(false);
    Option2->setChecked(false);
  }
}

void Ygfind::Option_Click() {
  const bool joined = Option1->isChecked() || Option2->isChecked();
  Combo4->setEnabled(joined);
  DTPicker2->setEnabled(joined);
}

// Copies the widgets as they stand, including disabled ones, so op1 and date1 count only with
// byJoinDate, and op2 and date2 only with a join. For example, >= 2002-05-01 with 且 and <=
// 2002-05-31 gives Join::And and both pairs; with neither button set the second pair is still
// filled but join is None.
employees::Criteria Ygfind::criteria() const {
  employees::Criteria k;
  k.department = Combo1->currentText();
  k.category = Combo2->currentText();
  k.code = Text1->text();
  k.name = Text2->text();
  k.byJoinDate = Check1->isChecked();
  k.op1 = Combo3->currentText().trimmed();
  k.date1 = DTPicker1->date();
  k.join = Option1->isChecked()   ? employees::Criteria::Join::And
           : Option2->isChecked() ? employees::Criteria::Join::Or
                                  : employees::Criteria::Join::None;
  k.op2 = Combo4->currentText().trimmed();
  k.date2 = DTPicker2->date();
  return k;
}

// Also runs on Return in the code or name box. Both operators are tested even when the date
// condition is off, and a bad one keeps the dialog open.
void Ygfind::Command1_Click() {
  for (QComboBox* c : {Combo3, Combo4}) {
    if (!employees::isOperator(c->currentText())) {
      c->setFocus();
      ui::msgBox(QStringLiteral("符号输入错误"), QStringLiteral("提示"));
      return;
    }
  }
  list_.store(lists::FindMode::Search, criteria());
  close();
}

void Ygfind::Command2_Click() { close(); }
