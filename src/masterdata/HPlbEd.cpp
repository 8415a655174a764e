/*
 * Collects one category name and hands it to the window that opened the dialog. The constructor
 * builds three OK buttons and hides them; openFor then stores the caller, shows the one button
 * that fits the mode and presets the text. Each OK button passes its own fixed mode to confirm,
 * which trims the name, sends it to the caller and closes the dialog unless the save failed.
 * openFor therefore has to run before the dialog is of use.
 */
#include "masterdata/HPlbEd.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/Categories.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(HPlbEd, Forms::Kind::Dialog)

HPlbEd::HPlbEd() {
  setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setMaxLength(categories::MaxNameLength);
  (new QVBoxLayout(Frame1))->addWidget(Text1);
  auto makeButton = [&](const char* name, const QString& caption, void (HPlbEd::*handler)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  Command1 = makeButton("Command1", QStringLiteral("确 定"), &HPlbEd::Command1_Click);
  Command3 = makeButton("Command3", QStringLiteral("确 定"), &HPlbEd::Command3_Click);
  Command4 = makeButton("Command4", QStringLiteral("确 定"), &HPlbEd::Command4_Click);
  QPushButton* cancel = makeButton("Command2", QStringLiteral("取 消"), &HPlbEd::Command2_Click);
  // No OK button shows until openFor picks one, so a mode cannot be confirmed before it is set.
  for (QPushButton* b : {Command1, Command3, Command4}) b->setVisible(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Command1, Command3, Command4, cancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);
  resize(320, 120);
}

void HPlbEd::openFor(TreeEditTarget* caller, TreeEditMode mode, const TreeEntry& entry) {
  caller_.set(caller, this);
  // Kept unchanged while the user types, and sent back beside the new name in confirm.
  chosen_ = entry.chosen;
  setWindowTitle(mode == TreeEditMode::Top     ? QStringLiteral("增加顶类别")
                 : mode == TreeEditMode::Child ? QStringLiteral("增加分类别")
                                               : QStringLiteral("修改类别"));
  Frame1->setTitle(treeFrameTitle(mode, entry.chosen));
  Command1->setVisible(mode == TreeEditMode::Child);
  Command3->setVisible(mode == TreeEditMode::Top);
  Command4->setVisible(mode == TreeEditMode::Rename);
  Text1->setText(entry.name);
  Text1->setFocus();
}

// Trims the entry; an empty one keeps the dialog open and does nothing else.
bool HPlbEd::takeText() {
  // The trimmed text is written back to the box because confirm reads the name from there; blanks
  // alone become empty and are rejected.
  Text1->setText(Text1->text().trimmed());
  return !Text1->text().isEmpty();
}

void HPlbEd::Command1_Click() { confirm(TreeEditMode::Child); }
void HPlbEd::Command3_Click() { confirm(TreeEditMode::Top); }
void HPlbEd::Command4_Click() { confirm(TreeEditMode::Rename); }

// Closes after a stored or a refused entry; a failed save keeps what was typed for another try.
void HPlbEd::confirm(TreeEditMode mode) {
  if (!takeText()) return;
  // Without a caller the store is skipped and the dialog simply closes.
  if (caller_ && !caller_.store(mode, {Text1->text(), chosen_})) return;
  Forms::unload<HPlbEd>();
}

void HPlbEd::Command2_Click() { Forms::unload<HPlbEd>(); }
