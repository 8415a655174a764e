/*
 * Collects goods criteria and passes them to whichever form opened the dialog. openFor shows it
 * and then fills in the opener, title and warehouse list, while Form_Load supplies the categories.
 * Command1_Click hands everything over in a single FindGoods call and closes the dialog;
 * cancelling closes it without a call.
 */
#include "masterdata/Find_KC.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "masterdata/FieldHelpers.h"
#include "masterdata/GoodsCommon.h"
#include "masterdata/GoodsService.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"
#include "core/GoodsFind.h"

LORVAN_FORM(Find_KC, Forms::Kind::Dialog)

namespace {
const QString kAllCategoriesText = QStringLiteral("<全部货品类别>");

QComboBox* combo(QWidget* parent, const char* name, bool editable) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(editable);
  // Without this, Enter on a typed text would add that text to the list as a new entry.
  if (editable) c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

}  // namespace

Find_KC::Find_KC() {
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  Combo1 = combo(this, "Combo1", true);
  Combo2 = combo(this, "Combo2", true);
  Combo3 = combo(this, "Combo3", false);
  Combo3->addItems(goods::attributes());
  // With no entry chosen currentText is empty, so the attribute does not narrow the search unless
  // the user picks one.
  Combo3->setCurrentIndex(-1);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Label1 = new QLabel(QStringLiteral("仓　　库:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));

  auto* form = new QFormLayout(this);
  form->addRow(Label1, Combo1);
  form->addRow(QStringLiteral("货品类别:"), Combo2);
  form->addRow(QStringLiteral("货品属性:"), Combo3);
  form->addRow(QStringLiteral("货品编码:"), Text1);
  form->addRow(QStringLiteral("品名规格:"), Text2);
  auto* run = new QPushButton(QStringLiteral("执行"), this);
  run->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(run);
  buttons->addWidget(cancel);
  form->addRow(buttons);

  connect(run, &QPushButton::clicked, this, &Find_KC::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &Find_KC::Command2_Click);
  connect(Text1, &QLineEdit::returnPressed, this, &Find_KC::Command1_Click);
  connect(Text2, &QLineEdit::returnPressed, this, &Find_KC::Command1_Click);
  fields::trimOnFocusOut(Combo2);
}

void Find_KC::Form_Load() {
  // Added before the database is read, so that index 0 exists even when reading fails or no
  // business is open.
  Combo2->addItem(kAllCategoriesText);
  if (app::session().hasBusiness()) {
    try {
      goods::fillCategoryCombo(Combo2, app::mainConnection());
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    }
  }
  Combo2->setCurrentIndex(0);
}

Find_KC* Find_KC::openFor(GoodsFindTarget* opener, const QString& caption, const QStringList& warehouses,
                          const QString& firstLabel) {
  auto* find = Forms::show<Find_KC>();
  if (!find) return nullptr;
  find->opener_ = opener;
  // The opener must also be a QObject. Otherwise this cast gives null and Command1_Click skips the
  // hand-over.
  find->openerAlive_ = dynamic_cast<QObject*>(opener);
  find->setWindowTitle(caption);
  find->Label1->setText(firstLabel.isEmpty() ? QStringLiteral("仓　　库:") : firstLabel);
  find->Combo1->clear();
  find->Combo1->addItems(warehouses);
  // The first entry is the default, so a caller puts its "all" choice at the front, as FCkuchun
  // does.
  find->Combo1->setCurrentIndex(warehouses.isEmpty() ? -1 : 0);
  return find;
}

void Find_KC::Command1_Click() {
  const GoodsFindCriteria criteria{Combo1->currentText(), Combo2->currentText(), Combo3->currentText(), Text1->text(),
                                   Text2->text()};
  // opener_ is a plain pointer and keeps its value after the form is destroyed. The QPointer turns
  // null then, so both are tested before the call.
  if (opener_ && openerAlive_) opener_->FindGoods(criteria);
  Forms::unload<Find_KC>();
}

void Find_KC::Command2_Click() { Forms::unload<Find_KC>(); }
