/*
 * Edits one employee's other wages for one date, with up to thirteen amount boxes of which those
 * matching a pay item are shown. openFor links the dialog to its list window, shows the boxes and,
 * for a change, loads the row. The list window supplies the employees of a department and does the
 * writing; save() gathers the fields and reports whether the write went through, which decides if
 * the dialog closes or is emptied.
 */
#include "payroll/JQtedit.h"

#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/NumberFormat.h"
#include "payroll/DialogParts.h"
#include "payroll/NoticePanel.h"
#include "platform/Clock.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(JQtedit, Forms::Kind::Dialog)

JQtedit::JQtedit() {
  setWindowTitle(QStringLiteral("其它工资编辑"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  Combo1 = payroll::nameCombo(this, "Combo1");
  Combo2 = payroll::nameCombo(this, "Combo2");
  DTPicker1 = new DateBox(this, QStringLiteral("DTPicker1"));
  Frame1 = new NoticePanel(this, QStringLiteral("Label8"));

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QStringLiteral("所属部门"), this), 0, 0);
  top->addWidget(Combo1, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("员工姓名"), this), 0, 2);
  top->addWidget(Combo2, 0, 3);
  top->addWidget(new QLabel(QStringLiteral("日期："), this), 1, 0);
  top->addWidget(DTPicker1, 1, 1);

  // Boxes 1 to 6 on the left, 7 to 13 on the right, each after its label; all hidden until used.
  auto* boxes = new QGridLayout;
  // Index 0 is a placeholder so that box k sits at A[k] and Label1[k], the same number as in the
  // column name.
  A << nullptr;
  Label1 << nullptr;
  for (int k = 1; k <= 13; ++k) {
    auto* label = new QLabel(QStringLiteral("A%1：").arg(k), this);
    label->setObjectName(QStringLiteral("Label1(%1)").arg(k));
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("A(%1)").arg(k));
    box->setMaxLength(16);
    box->setAlignment(Qt::AlignRight);
    // Box 9, for example, gets row 2 with its label in column 2 and its field in column 3; box 6
    // gets row 5, columns 0 and 1.
    const int row = k <= 6 ? k - 1 : k - 7, column = k <= 6 ? 0 : 2;
    boxes->addWidget(label, row, column);
    boxes->addWidget(box, row, column + 1);
    label->hide();
    box->hide();
    connect(box, &QLineEdit::textChanged, this, [this, k] { A_Change(k); });
    // Leaving a box, by Enter or otherwise, hides a notice about it; Enter itself walks on.
    connect(box, &QLineEdit::editingFinished, Frame1, &QWidget::hide);
    A << box;
    Label1 << label;
  }

  buttons_ = payroll::lineButtons(this);
  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addLayout(boxes);
  left->addWidget(Frame1);
  payroll::lineDialogPage(this, left, buttons_);
  connect(Combo1, &QComboBox::activated, this, &JQtedit::Combo1_Click);
}

void JQtedit::Form_Load() {
  DTPicker1->setDate(Clock::today());
  Combo1->setCurrentIndex(-1);
  Combo2->setCurrentIndex(-1);
}

// Null once the list window is destroyed, because list_ is a QPointer; callers must check.
OtherWageEntry* JQtedit::list() const { return dynamic_cast<OtherWageEntry*>(list_.data()); }

void JQtedit::openFor(OtherWageEntry* list, WageWrite mode, const OtherWageValues& values) {
  list_ = dynamic_cast<QWidget*>(list);
  const bool adding = mode == WageWrite::Append;
  payroll::openLineDialog(this, buttons_, adding, Combo1, values.departments);
  // Forgets which department Combo2 was filled for, so the employees are read afresh for this
  // opening.
  employeesOf_.reset();
  // Must come before showRow, which fills just the boxes that are already shown.
  ShowItemBoxes(values.items);
  if (adding)
    Combo1_Click();   // no department chosen yet: every department's employees
  else
    showRow(values.row);
  Combo1->setFocus();
}

void JQtedit::ShowItemBoxes(const QList<payroll::PayItem>& items) {
  for (const payroll::PayItem& i : items)
    if (const int k = payroll::boxOf(i.code)) {
      Label1[k]->setText(i.name.trimmed() + QStringLiteral("："));
      Label1[k]->show();
      A[k]->show();
    }
}

void JQtedit::showRow(const payroll::OtherWage& row) {
  Combo1->setEditText(row.department);
  // Setting the text from code does not emit activated, so the handler is called directly. The
  // employee is set afterwards, once the list has been refilled.
  Combo1_Click();   // the department's employees, so the stored one can be changed
  Combo2->setEditText(row.employee);
  DTPicker1->setDate(row.date);
  // isVisibleTo also holds while the dialog itself is not yet on screen. An amount whose box is
  // hidden is left out, and setText passes the others through A_Change.
  for (auto it = row.amounts.begin(); it != row.amounts.end(); ++it)
    if (it.key() >= 1 && it.key() <= 13 && A[it.key()]->isVisibleTo(this)) A[it.key()]->setText(it.value());
}

void JQtedit::Combo1_Click() {
  OtherWageEntry* l = list();
  if (!l) return;
  payroll::followDepartment(Combo1, Combo2, employeesOf_, [l](const QString& d) { return l->Gxinmin1(d); });
}

void JQtedit::A_Change(int index) {
  // value() gives null for index 0 and for numbers out of range.
  QLineEdit* box = A.value(index);
  if (!box) return;
  const QString t = box->text().trimmed();
  if (!t.isEmpty() && !fmt::parse(t)) {
    Frame1->notify(QStringLiteral("  错误"), QStringLiteral("  请输入数字!"));
    // The whole box is emptied, not just the last character. Clearing runs this handler again,
    // which then finds an empty text and stops.
    box->clear();
  }
}

bool JQtedit::save(WageWrite mode) {
  if (!payroll::filledIn(Frame1, Combo1, {{QStringLiteral("员工姓名"), Combo2->currentText()}})) return false;
  OtherWageEntry* l = list();
  if (!l) return false;
  payroll::OtherWage row{Combo1->currentText(), Combo2->currentText(), DTPicker1->date(), {}};
  // Blank boxes are left out of the map rather than stored as zero: "100" in box 2 and nothing
  // elsewhere gives the single entry 2 → "100".
  for (int k = 1; k <= 13; ++k)
    if (!A[k]->text().trimmed().isEmpty()) row.amounts.insert(k, A[k]->text().trimmed());
  // Departments and items stay empty because they serve to open the dialog; the row is what gets
  // stored.
  return l->store(mode, {{}, {}, row});
}

void JQtedit::Command1_Click() {
  // The next employee's row starts with department and date kept.
  if (!save(WageWrite::Append)) return;
  Combo2->setEditText(QString());
  for (int k = 1; k <= 13; ++k) A[k]->clear();
}

void JQtedit::Command2_Click() {
  // A refused or failed save leaves the dialog open with its contents.
  if (save(WageWrite::Append)) close();
}

void JQtedit::Command4_Click() {
  if (save(WageWrite::Overwrite)) close();
}

void JQtedit::Command5_Click() { close(); }
