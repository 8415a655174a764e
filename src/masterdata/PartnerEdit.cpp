/*
 * Builds and runs the partner dialog in two forms: a full one that adds and changes for a list,
 * and a quick one that only adds. A PartnerKind supplies captions, length limits and columns, and
 * boxes are reached by object name, so fieldBoxes can map them to columns in loops. openFor sets
 * the caller, and in the full dialog the mode as well. A new partner is written here and then
 * reported; a change is handed to the list, which stores it.
 */
#include "masterdata/PartnerEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "masterdata/FieldHelpers.h"
#include "masterdata/Regions.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/SavableText.h"
#include "core/NumberFormat.h"
#include "core/Protocols.h"

namespace partners {

namespace {
}  // namespace

// The opening balance box has a different name in the two forms, so other code reaches it through
// balanceBox_ and not by a fixed name.
PartnerEdit::PartnerEdit(const PartnerKind& kind, bool quickAdd)
    : kind_(kind), quickAdd_(quickAdd), balanceBox_(quickAdd ? kind.addBalanceBox : QStringLiteral("Text16")) {
  setWindowTitle(quickAdd ? kind.addCaption : kind.editCaption);
  const QHash<QString, int>& limits = quickAdd ? kind.addLimits : kind.editLimits;
  auto makeLine = [&](const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A box without an entry in the limits keeps Qt's own maximum length.
    if (limits.contains(name)) e->setMaxLength(limits.value(name));
    // The name is the key for line, boxText and setBoxText, so it must be unique; a second box of
    // the same name would replace the first here.
    lines_.insert(name, e);
    return e;
  };

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(kind.nameLabel, this), 0, 0);
  top->addWidget(makeLine(QStringLiteral("Text1(0)"), this), 0, 1);
  top->addWidget(new QLabel(kind.codeLabel, this), 0, 2);
  QLineEdit* code = makeLine(QStringLiteral("Text1(1)"), this);
  code->setReadOnly(true);   // a new partner always gets the proposed code; a change keeps it
  top->addWidget(code, 0, 3);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("SSTab1"));
  auto* contact = new QWidget(tabs);
  auto* other = new QWidget(tabs);
  tabs->addTab(contact, QStringLiteral(" 联系信息"));
  tabs->addTab(other, QStringLiteral(" 其它信息  "));

  auto* c = new QGridLayout(contact);
  Combo1 = new QComboBox(contact);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  fields::trimOnFocusOut(Combo1);
  using fields::addPair;
  addPair(c, 0, 0, QStringLiteral("所属地区:"), Combo1, 3);
  addPair(c, 1, 0, kind.fullNameLabel, makeLine(QStringLiteral("Text2"), contact), 3);
  addPair(c, 2, 0, QStringLiteral("联系人:"), makeLine(QStringLiteral("Text3"), contact));
  addPair(c, 2, 2, QStringLiteral("手机:"), makeLine(QStringLiteral("Text4"), contact));
  addPair(c, 3, 0, QStringLiteral("电话:"), makeLine(QStringLiteral("Text5"), contact));
  addPair(c, 3, 2, QStringLiteral("Call机:"), makeLine(QStringLiteral("Text6"), contact));
  addPair(c, 4, 0, QStringLiteral("传真:"), makeLine(QStringLiteral("Text8"), contact), 3);
  addPair(c, 5, 0, QStringLiteral("邮编:"), makeLine(QStringLiteral("Text7"), contact));
  QLineEdit* balance = makeLine(balanceBox_, contact);
  balance->setAlignment(Qt::AlignRight);
  balance->setText(QStringLiteral("0.00"));
  installNumericFilter(balance, QStringLiteral("-0123456789."));
  addPair(c, 5, 2, QStringLiteral("期初结存:"), balance);
  addPair(c, 6, 0, QStringLiteral("地址:"), makeLine(QStringLiteral("Text9"), contact), 3);

  auto* o = new QGridLayout(other);
  addPair(o, 0, 0, QStringLiteral("开户银行:"), makeLine(QStringLiteral("Text10"), other));
  addPair(o, 1, 0, QStringLiteral("银行帐号:"), makeLine(QStringLiteral("Text11"), other));
  addPair(o, 2, 0, QStringLiteral("纳税号:"), makeLine(QStringLiteral("Text12(1)"), other));
  addPair(o, 3, 0, QStringLiteral("Email:"), makeLine(QStringLiteral("Text13"), other));
  addPair(o, 4, 0, QStringLiteral("网址:"), makeLine(QStringLiteral("Text14"), other));
  Text15 = new QPlainTextEdit(other);
  Text15->setObjectName(QStringLiteral("Text15"));
  Text15->setFixedHeight(60);
  fields::limitLength(Text15, limits.value(QStringLiteral("Text15"), 0));
  addPair(o, 5, 0, QStringLiteral("备注:"), Text15);

  Command1 = controls::button(this, QStringLiteral("Command1"), QStringLiteral("确　定"));
  Command2 = controls::button(this, QStringLiteral("Command2"), QStringLiteral("取　消"));
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  // Only the full dialog has Command3, so code shared with the quick form tests the pointer first.
  // Command1 and Command3 carry the same caption and take turns: one saves a new partner, the
  // other a change.
  if (!quickAdd) {
    buttons->addSpacing(24);
    Command3 = controls::button(this, QStringLiteral("Command3"), QStringLiteral("确　定"));
    buttons->addWidget(Command3);
    Command3->hide();
    connect(Command3, &QPushButton::clicked, this, &PartnerEdit::Command3_Click);
  }
  buttons->addStretch();
  connect(Command1, &QPushButton::clicked, this, &PartnerEdit::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &PartnerEdit::Command2_Click);

  fields::tabbedPage(this, top, tabs, buttons);
  resize(560, 330);
}

// Has to run before openFor enters change mode, because it empties the region and puts a newly
// proposed code in the code box, over the stored ones.
void PartnerEdit::Form_Load() {
  regions::appendIndentedList(app::mainConnection(), Combo1);
  // Filling an empty combo box makes its first entry current, so the choice is taken back to leave
  // the region blank.
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
  proposeCode();
}

void PartnerEdit::proposeCode() {
  try {
    setBoxText(QStringLiteral("Text1(1)"), nextCode(app::mainConnection(), kind_));
  } catch (const db::DbError& e) {
    // The code can still be typed.
    setBoxText(QStringLiteral("Text1(1)"), QString());
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
}

// The region and the remarks are not line edits and are absent from lines_, so they are handled by
// name. An unknown box gives empty text.
QString PartnerEdit::boxText(const QString& box) const {
  if (box == QLatin1String("Combo1")) return Combo1->currentText();
  if (box == QLatin1String("Text15")) return Text15->toPlainText();
  QLineEdit* e = line(box);
  return e ? e->text() : QString();
}

void PartnerEdit::setBoxText(const QString& box, const QString& text) {
  if (box == QLatin1String("Combo1"))
    Combo1->setEditText(text);
  else if (box == QLatin1String("Text15"))
    Text15->setPlainText(text);
  else if (QLineEdit* e = line(box))
    e->setText(text);
}

// Clears what an earlier change left behind, including the disabled balance box and the stored id,
// so the dialog can be used again for a new partner.
void PartnerEdit::setAddMode() {
  Command1->show();
  if (Command3) Command3->hide();
  editingId_ = -1;
  // This empties the balance and the code too, which is why both are filled again below.
  for (QLineEdit* e : std::as_const(lines_)) e->clear();
  Combo1->setEditText(QString());
  Text15->clear();
  line(balanceBox_)->setText(fmt::moneyShown(0));
  line(balanceBox_)->setEnabled(true);
  proposeCode();
}

// Fills the boxes from the list's current row. A column missing from stored gives an empty box.
void PartnerEdit::setEditMode(qlonglong id, const Values& stored) {
  Command1->hide();
  if (Command3) Command3->show();
  editingId_ = id;
  setBoxText(QStringLiteral("Text1(0)"), stored.value(kind_.nameColumn).trimmed());
  for (const FieldBox& f : fieldBoxes())
    setBoxText(QString::fromLatin1(f.box), stored.value(QString::fromUtf8(f.column)).trimmed());
  // Shown only (it is not changed here), as amounts show.
  const QString balance = stored.value(QStringLiteral("期初结存")).trimmed();
  const std::optional<double> amount = fmt::parse(balance);
  // Text that does not parse as a number is shown just as it is stored.
  line(balanceBox_)->setText(amount ? fmt::moneyShown(*amount) : balance);
  line(balanceBox_)->setEnabled(false);
}

// Values go over trimmed, so a lone space put in by fillBlanks reaches the list as empty text.
Values PartnerEdit::editedValues() const {
  Values v;
  v.insert(kind_.nameColumn, boxText(QStringLiteral("Text1(0)")).trimmed());
  for (const FieldBox& f : fieldBoxes())
    v.insert(QString::fromUtf8(f.column), boxText(QString::fromLatin1(f.box)).trimmed());
  return v;
}

bool PartnerEdit::checkNameAndCode() {
  if (boxText(QStringLiteral("Text1(0)")).trimmed().isEmpty() || boxText(QStringLiteral("Text1(1)")).trimmed().isEmpty()) {
    ui::msgBox(kind_.missingMessage, QStringLiteral("输入提示"));
    return false;
  }
  return true;
}

// Puts one space into each empty box. With trimRegion a region of several spaces also becomes one
// space; without it only a fully empty region is filled. The code is left out since both callers
// have already checked it, and the region since it is dealt with first.
void PartnerEdit::fillBlanks(bool trimRegion) {
  const QString region = trimRegion ? Combo1->currentText().trimmed() : Combo1->currentText();
  if (region.isEmpty()) Combo1->setEditText(QStringLiteral(" "));
  for (const FieldBox& f : fieldBoxes()) {
    const QString box = QString::fromLatin1(f.box);
    if (box == QLatin1String("Text1(1)") || box == QLatin1String("Combo1")) continue;
    if (boxText(box).isEmpty()) setBoxText(box, QStringLiteral(" "));
  }
}

// The checks come before fillBlanks, so a refused entry leaves the boxes as typed. The dialog
// closes only after the partner was added; a failed add keeps it open with its contents.
void PartnerEdit::Command1_Click() {
  if (!checkNameAndCode() || !savable::checkTexts(this)) return;
  QLineEdit* balance = line(balanceBox_);
  // The filter on the box lists allowed characters, which cannot rule out a text like 1-.2, so the
  // whole text is judged here. A blank balance passes and becomes 0.00 below.
  if (!balance->text().trimmed().isEmpty() && !isBalance(balance->text())) {
    ui::msgBox(QStringLiteral("期初结存请输入数字！"), QStringLiteral("输入提示"));
    balance->setFocus();
    return;
  }
  fillBlanks(true);
  if (balance->text().trimmed().isEmpty()) balance->setText(QStringLiteral("0.00"));

  Values v;
  v.insert(kind_.nameColumn, boxText(QStringLiteral("Text1(0)")));
  for (const FieldBox& f : fieldBoxes())
    v.insert(QString::fromUtf8(f.column), boxText(QString::fromLatin1(f.box)));
  const QString region = Combo1->currentText().trimmed();
  // Replaces whatever the loop stored for the region. The trim removes the space fillBlanks may
  // have put in, and blankRegion then decides whether a blank region is saved as one space or as
  // empty text.
  v.insert(QStringLiteral("所属地区"), region.isEmpty() && kind_.blankRegion ? QStringLiteral(" ") : region);
  v.insert(QStringLiteral("期初结存"), balance->text().trimmed());

  const AddResult r = add(app::mainConnection(), kind_, v);
  if (!r.error.isEmpty()) {
    ui::msgBox(QStringLiteral("保存失败：") + r.error, QStringLiteral("提示"));
    return;
  }
  // The code returned by add is the one that counts, not the one proposed on opening, so the box
  // and the values take it before the list is told.
  setBoxText(QStringLiteral("Text1(1)"), r.code);
  v.insert(QStringLiteral("代号"), r.code);
  if (quickAdd_) {
    // The partner is already saved here; without a live caller only the notice is left out.
    if (caller_ && callerAlive_) caller_->partnerAdded(boxText(QStringLiteral("Text1(0)")));
  } else {
    // The id is -1 because the row was added above; the list only has to show it.
    list_.store(lists::EditMode::Add, {-1, v});
  }
  close();
}

void PartnerEditDialog::openFor(lists::EditTarget<Values>* caller, lists::EditMode mode,
                                const lists::EditValues<Values>& values) {
  list_.set(caller, this);
  if (mode == lists::EditMode::Add)
    setAddMode();
  else
    setEditMode(values.id, values.fields);
}

void PartnerQuickAddDialog::openFor(PartnerQuickAddTarget* caller) {
  caller_ = caller;
  // A caller that is not a QObject gives null here and is then not notified.
  callerAlive_ = dynamic_cast<QObject*>(caller);
}

// Writes nothing itself: the list stores the values under editingId_. The name and code are
// checked first, as for a new partner.
void PartnerEdit::Command3_Click() {
  if (!checkNameAndCode()) return;
  fillBlanks(false);
  // The list may have been closed while this dialog was open; the dialog then stays, with what was
  // typed.
  if (!list_) {
    ui::msgBox(QStringLiteral("保存失败：") + kind_.listCaption + QStringLiteral("已关闭"), QStringLiteral("提示"));
    return;
  }
  // Closes only if the list reports success, so a failed change can be corrected and tried again.
  if (list_.store(lists::EditMode::Change, {editingId_, editedValues()})) close();
}

void PartnerEdit::Command2_Click() { close(); }

}  // namespace partners
