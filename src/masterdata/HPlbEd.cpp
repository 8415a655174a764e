#include "masterdata/HPlbEd.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/Categories.h"
#include "masterdata/HPleibie.h"
#include "widgets/form/FormUtils.h"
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
  for (QPushButton* b : {Command1, Command3, Command4}) b->setVisible(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Command1, Command3, Command4, cancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);
  confirmOnEnter(this, {Command1, Command3, Command4});
  resize(320, 120);
}

void HPlbEd::setUp(Mode mode, const QString& caption, const QString& frameCaption, const QString& text) {
  setWindowTitle(caption);
  Frame1->setTitle(frameCaption);
  Command1->setVisible(mode == Mode::AddChild);
  Command3->setVisible(mode == Mode::AddTop);
  Command4->setVisible(mode == Mode::Rename);
  Text1->setText(text);
  Text1->setFocus();
}

QString HPlbEd::text() const { return Text1->text(); }

// Trims the entry; an empty one keeps the dialog open and does nothing else.
bool HPlbEd::takeText() {
  Text1->setText(Text1->text().trimmed());
  return !Text1->text().isEmpty();
}

void HPlbEd::Command1_Click() { confirm(&HPleibie::add2); }
void HPlbEd::Command3_Click() { confirm(&HPleibie::add1); }
void HPlbEd::Command4_Click() { confirm(&HPleibie::Edit1); }

// Closes after a stored or a refused entry; a failed save keeps what was typed for another try.
void HPlbEd::confirm(bool (HPleibie::*operation)()) {
  if (!takeText()) return;
  if (auto* tree = Forms::loaded<HPleibie>(); tree && !(tree->*operation)()) return;
  Forms::unload<HPlbEd>();
}

void HPlbEd::Command2_Click() { Forms::unload<HPlbEd>(); }
