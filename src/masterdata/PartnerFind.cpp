/*
 * Builds the search dialog for one kind of partner and passes what was typed to the list that
 * opened it. openFor registers that list and refreshes the regions; Command1_Click checks the
 * code, stores the criteria into the list and closes. No searching happens here: the texts go over
 * as typed and searchQuery trims them.
 */
#include "masterdata/PartnerFind.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/FieldHelpers.h"
#include "masterdata/Regions.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "core/NumberFormat.h"

namespace partners {

PartnerFind::PartnerFind(const PartnerKind& kind) : kind_(kind) {
  setWindowTitle(kind.findCaption);
  auto makeLine = [this](const char* name, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    connect(e, &QLineEdit::returnPressed, this, &PartnerFind::Command1_Click);
    return e;
  };
  Text1 = makeLine("Text1", 10);
  Text2 = makeLine("Text2", 50);
  Text4 = makeLine("Text4", 10);
  Text3 = makeLine("Text3", 50);
  Combo2 = new QComboBox(this);
  Combo2->setObjectName(QStringLiteral("Combo2"));
  Combo2->setEditable(true);
  fields::trimOnFocusOut(Combo2);
  auto* form = new QFormLayout;
  form->addRow(kind.findCodeLabel, Text1);
  form->addRow(kind.findNameLabel, Text2);
  form->addRow(QStringLiteral("所属地区:"), Combo2);
  form->addRow(QStringLiteral("联系人:"), Text4);
  form->addRow(QStringLiteral("手机电话:"), Text3);
  auto* run = new QPushButton(QStringLiteral("执行"), this);
  run->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  connect(run, &QPushButton::clicked, this, &PartnerFind::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &PartnerFind::Command2_Click);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(run);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  resize(300, 230);
}

void PartnerFind::openFor(lists::FindTarget<Criteria>* caller) {
  list_.set(caller, this);
  // Filled afresh each time, so a second press of the list's find button adds no repeats.
  const QString typed = Combo2->currentText();
  Combo2->clear();
  if (app::session().hasBusiness()) regions::appendIndentedList(app::mainConnection(), Combo2);
  // Qt selects the first item added to an empty combo. Without this reset and the restored text,
  // the search would be narrowed to a region nobody picked.
  Combo2->setCurrentIndex(-1);
  Combo2->setEditText(typed);
}

Criteria PartnerFind::criteria() const {
  // Positional, in the order of Criteria: Text4 is the contact and Text3 the telephone, so
  // swapping them would compile unnoticed.
  return {Text1->text(), Text2->text(), Combo2->currentText(), Text4->text(), Text3->text()};
}

void PartnerFind::Command1_Click() {
  // A blank code is allowed and sets no condition. Any other text that is not numeric keeps the
  // dialog open, so the remaining fields are not lost.
  if (!Text1->text().trimmed().isEmpty() && !fmt::isNumeric(Text1->text())) {
    ui::msgBox(kind_.codeNotNumber, QStringLiteral("错误"));
    Text1->setFocus();
    return;
  }
  list_.store(lists::FindMode::Search, criteria());
  close();
}

void PartnerFind::Command2_Click() { close(); }

}  // namespace partners
