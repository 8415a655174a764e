#include "masterdata/CydwE.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/CYdanwei.h"
#include "masterdata/Units.h"
#include "platform/Dialogs.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/ColumnWidths.h"

LORVAN_FORM(CydwE, Forms::Kind::Dialog)

CydwE::CydwE() {
  setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  Frame1 = new QGroupBox(QStringLiteral("计量单位"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Text5 = new QLineEdit(Frame1);
  Text5->setObjectName(QStringLiteral("Text5"));
  Text5->setMaxLength(units::MaxNameLength);
  Text5->setMinimumWidth(Text5->fontMetrics().horizontalAdvance(QString(units::MaxNameLength, QChar(0x6D4B))) + 12);
  auto* save = new QPushButton(QStringLiteral("保存"), Frame1);
  save->setObjectName(QStringLiteral("Command5"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), Frame1);
  cancel->setObjectName(QStringLiteral("Command6"));
  connect(save, &QPushButton::clicked, this, &CydwE::Command5_Click);
  connect(cancel, &QPushButton::clicked, this, &CydwE::Command6_Click);
  auto* unitLayout = new QHBoxLayout(Frame1);
  unitLayout->addWidget(Text5);
  unitLayout->addWidget(save);
  unitLayout->addWidget(cancel);
  Frame1->hide();
  ruleFace_ = new QWidget(this);
  ruleFace_->setObjectName(QStringLiteral("RuleFace"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ruleFace_);
  layout->addWidget(Frame1);
  confirmOnEnter(this, {save});
}

void CydwE::showRuleFace(QWidget* face, const QString& caption) {
  if (face->parentWidget() != ruleFace_) {
    auto* layout = ruleFace_->layout() ? ruleFace_->layout() : new QVBoxLayout(ruleFace_);
    layout->setContentsMargins(0, 0, 0, 0);
    face->setParent(ruleFace_);
    layout->addWidget(face);
    face->show();   // the dialog may be showing already
  }
  Frame1->hide();
  ruleFace_->show();
  setWindowTitle(caption);
}

void CydwE::showUnitFace() {
  setWindowTitle(QStringLiteral("添加单位"));
  ruleFace_->hide();
  Frame1->show();
  Text5->setFocus();
}

QString CydwE::unitText() const { return Text5->text(); }

void CydwE::Command5_Click() {
  if (Text5->text().trimmed().isEmpty()) {
    ui::msgBox(QStringLiteral("单位不能为空！"), QStringLiteral("添加单位"));
    return;
  }
  if (auto* window = Forms::loaded<CYdanwei>(); window && window->AddCYDW()) Text5->clear();
}

void CydwE::Command6_Click() { Forms::unload<CydwE>(); }
