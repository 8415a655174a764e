#include "masterdata/lorvan_edit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/Warehouses.h"
#include "masterdata/lorvan_ziliao.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(lorvan_edit, Forms::Kind::Dialog)

lorvan_edit::lorvan_edit() {
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setMaxLength(warehouses::MaxNameLength);
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  auto* frame = new QGroupBox(QStringLiteral("仓库类型"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  Check2 = new QCheckBox(QStringLiteral("是否为废品仓"), frame);
  Check2->setObjectName(QStringLiteral("Check2"));
  (new QVBoxLayout(frame))->addWidget(Check2);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  connect(ok, &QPushButton::clicked, this, &lorvan_edit::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &lorvan_edit::Command2_Click);
  connect(Text1, &QLineEdit::returnPressed, Text2, [this] { Text2->setFocus(); });
  connect(Text2, &QLineEdit::returnPressed, this, [this] {
    if (Text1->text().trimmed().isEmpty())
      Text1->setFocus();
    else
      Command1_Click();
  });
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("仓库名:"), Text1);
  fields->addRow(QStringLiteral("位　置:"), Text2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(frame);
  layout->addLayout(buttons);
}

void lorvan_edit::setUp(Mode mode, const QString& name, const QString& location, bool scrap) {
  mode_ = mode;
  setWindowTitle(mode == Mode::Add ? QStringLiteral("　仓库编辑－添加") : QStringLiteral("　仓库编辑－修改"));
  Text1->setText(name);
  Text2->setText(location);
  Check2->setChecked(scrap);
  Text1->setFocus();
}

QString lorvan_edit::name() const { return Text1->text(); }
QString lorvan_edit::location() const { return Text2->text(); }
bool lorvan_edit::scrap() const { return Check2->isChecked(); }

void lorvan_edit::Command1_Click() {
  // Closes after a stored or a refused entry; a failed save keeps what was typed for another try.
  if (auto* list = Forms::loaded<lorvan_ziliao>(); list && !(mode_ == Mode::Add ? list->AddC() : list->EditC())) return;
  Forms::unload<lorvan_edit>();
}

void lorvan_edit::Command2_Click() { Forms::unload<lorvan_edit>(); }
