/*
 * Gathers the log filters and passes them to the LogSearchTarget given in openFor(); it runs no
 * query itself. Form_Load sets the date range to its starting state, and openFor() fills in the
 * operator names. A box left blank reaches the target as empty text, which the log list takes as
 * no filter.
 */
#include "admin/RziSea.h"

#include <QCheckBox>
#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "widgets/form/CommandButton.h"
#include "widgets/form/DateBox.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(RziSea, Forms::Kind::Dialog)

namespace {
QComboBox* editableCombo(QWidget* parent, const char* name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->addItems(items);
  // Filling an empty combo box selects its first item, so -1 brings it back to blank; otherwise
  // that item would act as a filter.
  c->setCurrentIndex(-1);
  return c;
}
}  // namespace

RziSea::RziSea() {
  setWindowTitle(QStringLiteral("日志查找"));
  Combo1 = editableCombo(this, "Combo1", {});
  Combo2 = editableCombo(this, "Combo2",
                         {QStringLiteral("采购订单"), QStringLiteral("采购收货"), QStringLiteral("采购付款"),
                          QStringLiteral("采购退货"), QStringLiteral("销售订单"), QStringLiteral("销售开单"),
                          QStringLiteral("销售收款"), QStringLiteral("现款销售"), QStringLiteral("销售退货"),
                          QStringLiteral("领料单"), QStringLiteral("退料单"), QStringLiteral("库存盘点"),
                          QStringLiteral("仓库调拔"), QStringLiteral("入库单"), QStringLiteral("生产计划"),
                          QStringLiteral("用料计划"), QStringLiteral("产品完工单")});
  Combo3 = editableCombo(this, "Combo3",
                         {QStringLiteral("删除"), QStringLiteral("保存"), QStringLiteral("登陆系统"),
                          QStringLiteral("退出系统")});
  Text3 = new QLineEdit(this);
  Text3->setObjectName(QStringLiteral("Text3"));
  connect(Text3, &QLineEdit::returnPressed, this, &RziSea::Command1_Click);
  // Placed outside Frame1, which it switches on and off, so it stays clickable while the dates are
  // disabled.
  Check3 = new QCheckBox(QStringLiteral("日期"), this);
  Check3->setObjectName(QStringLiteral("Check3"));
  Frame1 = new QGroupBox(QStringLiteral("从"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  DTPicker1 = new DateBox(Frame1, QStringLiteral("DTPicker1"));
  DTPicker2 = new DateBox(Frame1, QStringLiteral("DTPicker2"));
  auto* range = new QHBoxLayout(Frame1);
  range->addWidget(DTPicker1);
  range->addWidget(new QLabel(QStringLiteral("到"), Frame1));
  range->addWidget(DTPicker2);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("操作人"), Combo1);
  form->addRow(QStringLiteral("对象"), Combo2);
  form->addRow(QStringLiteral("属性"), Combo3);
  form->addRow(QStringLiteral("单据"), Text3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* find = commandButton(this, "Command1", QStringLiteral("查找"), &RziSea::Command1_Click);
  buttons->addWidget(find);
  buttons->addWidget(commandButton(this, "Command2", QStringLiteral("关闭"), &RziSea::Command2_Click));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Check3);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);

  connect(Check3, &QCheckBox::toggled, this, &RziSea::Check3_Click);
  // The activated signal fires on the user's choice alone, so code that changes the box does not
  // clear the other fields.
  connect(Combo3, &QComboBox::activated, this, &RziSea::Combo3_Click);
}

void RziSea::Form_Load() {
  Check3->setChecked(false);
  // Set directly, because unchecking a box that is already unchecked emits no toggled signal.
  Frame1->setEnabled(false);
  const QDate today = Clock::today();
  DTPicker1->setDate(QDate(today.year(), today.month(), 1));
  DTPicker2->setDate(today);
}

void RziSea::openFor(LogSearchTarget* caller, const QStringList& users) {
  caller_ = caller;
  Combo1->clear();
  Combo1->addItems(users);
  // Refilling the emptied list has selected the first user; this takes it back to none.
  Combo1->setCurrentIndex(-1);
}

void RziSea::Check3_Click() { Frame1->setEnabled(Check3->isChecked()); }

// Choosing an action drops the object and number, so those two are to be filled in after it.
void RziSea::Combo3_Click() {
  Combo2->setCurrentIndex(-1);
  Combo2->setEditText(QString());
  Text3->clear();
}

void RziSea::Command1_Click() {
  // The dates go along even when unticked; oplog::search reads them only when the date flag is
  // set.
  const LogFilters filters{Combo1->currentText(), Combo2->currentText(), Combo3->currentText(), Text3->text(),
                           Check3->isChecked(), DTPicker1->date(), DTPicker2->date()};
  // Caller and filters are copied out before closing, and SeaRZ runs afterwards, so its messages
  // come once the dialog is closed.
  LogSearchTarget* caller = caller_;
  close();
  if (caller) caller->SeaRZ(filters);
}

void RziSea::Command2_Click() { close(); }
