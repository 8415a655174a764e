/*
 * Collects an operation's name, job type and rate, and hands them to the list window that opened
 * it. openFor shapes the one layout for adding, modifying or finding, and fills both combos from
 * the database. Command3_Click then checks the fields with complete() and stores what entry()
 * gathers.
 */
#include "payroll/JJgxEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "payroll/DialogParts.h"
#include "payroll/PayrollNames.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(JJgxEdit, Forms::Kind::Dialog)

JJgxEdit::JJgxEdit() {
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  Combo2 = payroll::nameCombo(this, "Combo2");
  Combo1 = payroll::nameCombo(this, "Combo1");
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  auto label = [this](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QString::fromUtf8(name));
    return l;
  };
  rateLabel_ = label("Label1(2)", QStringLiteral("工价"));
  auto* fields = new QGridLayout;
  fields->addWidget(label("Label1(0)", QStringLiteral("工序名称")), 0, 0);
  fields->addWidget(label("Label1(1)", QStringLiteral("所属工种")), 0, 1);
  fields->addWidget(rateLabel_, 0, 2);
  fields->addWidget(Combo2, 1, 0);
  fields->addWidget(Combo1, 1, 1);
  fields->addWidget(Text2, 1, 2);
  QHBoxLayout* buttons = makeButtons();
  auto* page = new QVBoxLayout(this);
  page->addLayout(fields);
  page->addLayout(buttons);
  setWindowTitle(QStringLiteral("工序"));
  Command1->hide();
  Command4->hide();
}

void JJgxEdit::openFor(PayrollEntryTarget* list, Mode mode, const PayrollEntry& entry) {
  openAs(list, mode, payroll::operationKindText(entry.kind),
         {QStringLiteral("名称添加"), QStringLiteral("名称修改"), QStringLiteral("工序查找")});
  // The rate is no search criterion, so its label and box disappear in find mode.
  rateLabel_->setVisible(mode != Mode::Find);
  Text2->setVisible(mode != Mode::Find);
  try {
    // If the first read fails, neither combo is filled; if the second fails, the job types are
    // still offered. Either way the dialog opens and takes typed text.
    Combo1->addItems(payroll::jobTypeNames(app::mainConnection(), entry.kind));
    Combo2->addItems(payroll::processNames(app::mainConnection()));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  // The texts are set after the lists are filled, because adding to an empty combo can change its
  // current text.
  Combo2->setEditText(entry.name);
  Combo1->setEditText(entry.jobType);
  Text2->setText(entry.rate);
  // In modify mode name and job type are locked, which is why the focus goes to the rate: a
  // disabled combo cannot take it.
  Combo2->setEnabled(mode != Mode::Modify);
  Combo1->setEnabled(mode != Mode::Modify);
  (mode == Mode::Modify ? static_cast<QWidget*>(Text2) : Combo2)->setFocus();
}

// The kind is left at its default; JJgx uses its own kind() when it writes or searches.
PayrollEntry JJgxEdit::entry() const { return {Combo2->currentText(), Combo1->currentText(), Text2->text()}; }

bool JJgxEdit::complete() {
  // The rate is tested for being a number, not for its value, so 0 is accepted while a text such
  // as "abc" is refused.
  if (!Combo2->currentText().trimmed().isEmpty() && !Combo1->currentText().trimmed().isEmpty() &&
      fmt::parse(Text2->text()))
    return true;
  ui::msgBox(QStringLiteral("输入错误!"), QStringLiteral("提示"));
  return false;
}

void JJgxEdit::Command3_Click() {
  if (!complete()) return;
  // The name and rate stay for the next job type; a failed save keeps everything.
  if (list_.store(Mode::Add, entry())) Combo1->setEditText(QString());
}

void JJgxEdit::Tuigzedit() { Forms::unload<JJgxEdit>(); }
