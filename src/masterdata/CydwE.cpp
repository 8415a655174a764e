/*
 * One dialog with two faces, one for a unit name and one for a conversion rule. The two openFor
 * overloads choose the face, remember who opened it and fill in the values. Saving hands the entry
 * to that caller through units_ or rules_, so the dialog itself writes nothing to the database.
 * What store answers decides whether a changed rule closes the dialog and whether the unit box is
 * emptied.
 */
#include "masterdata/CydwE.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/RuleFace.h"
#include "masterdata/Units.h"
#include "platform/Dialogs.h"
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
  // Measured with a full-width Chinese character repeated to the maximum length, so the longest
  // allowed name stays visible in the box, with 12 pixels added.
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
  // Both faces start hidden; the openFor overload that is called shows its own and hides the
  // other.
  Frame1->hide();
  face_ = new unitrules::RuleFace(this);
  face_->hide();
  connect(face_->Command1, &QPushButton::clicked, this, &CydwE::saveRule);
  connect(face_->Command2, &QPushButton::clicked, this, [] { Forms::unload<CydwE>(); });
  connect(face_->Command4, &QPushButton::clicked, this, &CydwE::findRules);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(face_);
  layout->addWidget(Frame1);
}

void CydwE::openFor(unitrules::Target* caller, unitrules::EditMode mode, const unitrules::Entry& entry) {
  using unitrules::EditMode;
  // Caller, mode and id are kept here because saveRule and findRules run later, from button
  // clicks, when the arguments are gone.
  rules_.set(caller, this);
  ruleMode_ = mode;
  ruleId_ = entry.id;
  Frame1->hide();
  face_->show();
  face_->open(mode, entry.rule);
  setWindowTitle(mode == EditMode::Add      ? QStringLiteral("添加单位换算定义")
                 : mode == EditMode::Change ? QStringLiteral("修改单位换算定义")
                                            : QStringLiteral("查找单位换算定义"));
}

// The mode is not read, since this face can only add; Command5_Click always sends Add.
void CydwE::openFor(UnitEditTarget* caller, UnitEditMode, const NameEntry& entry) {
  units_.set(caller, this);
  setWindowTitle(QStringLiteral("添加单位"));
  face_->hide();
  Frame1->show();
  Text5->setText(entry.name);
  Text5->setFocus();
}

// A change closes once written and keeps what was typed when it failed; an add (also from a
// search's face) stays open for the next rule.
void CydwE::saveRule() {
  // An entry the face does not accept stops here, before the caller hears of it, and the dialog
  // stays open.
  if (!face_->entryAccepted()) return;
  const bool changing = ruleMode_ == unitrules::EditMode::Change;
  const bool stored = rules_.store(changing ? unitrules::EditMode::Change : unitrules::EditMode::Add, {face_->rule(), ruleId_});
  if (changing && stored) Forms::unload<CydwE>();
}

void CydwE::findRules() {
  // Only the rule is handed over, without ruleId_, as a search concerns no particular stored rule.
  // It is read from the face before the dialog is unloaded, and the answer of store is ignored, so
  // a search closes the dialog in any case.
  rules_.store(unitrules::EditMode::Find, {face_->rule()});
  Forms::unload<CydwE>();
}

void CydwE::Command5_Click() {
  // Trimming serves this test alone: a box with nothing but blanks is refused, while other text is
  // handed on as typed.
  if (Text5->text().trimmed().isEmpty()) {
    ui::msgBox(QStringLiteral("单位不能为空！"), QStringLiteral("添加单位"));
    return;
  }
  // The list answers true only for a unit stored whose list could not be read again: emptied so
  // that a second click cannot store it twice.
  if (units_.store(UnitEditMode::Add, {Text5->text()})) Text5->clear();
}

void CydwE::Command6_Click() { Forms::unload<CydwE>(); }
