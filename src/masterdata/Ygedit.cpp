/*
 * Builds the employee dialog and moves a row between its widgets and an employees::Values map
 * keyed by column name. openFor() picks the mode, which decides which of two OK buttons is
 * visible. An add is inserted here and then reported to the calling list, and the dialog stays
 * open; a change is handed to the list, whose answer decides whether the dialog closes.
 * Form_Load() has to run before a row is filled in, because it blanks the three combo boxes.
 */
#include "masterdata/Ygedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

#include "masterdata/FieldHelpers.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"
#include "core/NumberFormat.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/SavableText.h"

LORVAN_FORM(Ygedit, Forms::Kind::Dialog)

namespace {

// Optional text boxes and their columns; an add stores one blank for an empty box.
struct Box {
  // Object name as text() and setText() expect it. It is plain ASCII and read with fromLatin1,
  // whereas the column holds Chinese text and must go through fromUtf8.
  const char* box;
  const char* column;
};
const QList<Box>& textBoxes() {
  static const QList<Box> boxes = {{"Combo1", "部门"},     {"Combo2", "学历"},     {"Combo3", "员工类别"},
                                   {"Text8", "身份证号"},  {"Text9", "籍贯"},      {"Text11", "家庭电话"},
                                   {"Text2", "职务"},      {"Text10", "邮编"},     {"Text3", "工作电话"},
                                   {"Text13", "email_"},   {"Text14", "住址"},     {"Text15", "备注"}};
  return boxes;
}
// Shown in a fresh dialog, and in place of a stored date that does not parse as yyyy/MM/dd.
const QDate kPickerStart(2002, 4, 30);

// Appends the first column of each row, trimmed, without clearing the combo first, so a second
// call on the same combo would list the names twice.
void fillFromTable(QComboBox* combo, const QString& sql) {
  try {
    QSqlQuery q = app::mainConnection().select(sql);
    while (q.next()) combo->addItem(q.value(0).toString().trimmed());
  } catch (const db::DbError& e) {
    // The list stays empty; a name can still be typed.
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
}
}  // namespace

Ygedit::Ygedit() {
  setWindowTitle(QStringLiteral("员工--- 资料编辑　"));
  // Registers each line edit in lines_ under its object name, which is how text() and setText()
  // find it later. A maxLength of 0 sets no limit of its own and leaves Qt's default in force.
  auto makeLine = [this](const char* name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    lines_.insert(QString::fromLatin1(name), e);
    return e;
  };
  auto makeCombo = [](const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    return c;
  };
  auto makeDate = [](const char* name, QWidget* parent) {
    auto* d = new DateBox(parent, QString::fromLatin1(name), DateBox::Style::Dashes);
    d->setDate(kPickerStart);
    return d;
  };

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QStringLiteral("员工名称:"), this), 0, 0);
  top->addWidget(makeLine("Text1(0)", 20, this), 0, 1);
  top->addWidget(new QLabel(QStringLiteral("员工编号:"), this), 0, 2);
  top->addWidget(makeLine("Text1(1)", 0, this), 0, 3);
  makeLine("Text5", 0, this)->hide();   // the code the row had when modify filled the dialog

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("SSTab1"));
  auto* page1 = new QWidget(tabs);
  auto* page2 = new QWidget(tabs);
  tabs->addTab(page1, QStringLiteral(" 基本资料"));
  tabs->addTab(page2, QStringLiteral(" 其它资料 "));
  using fields::addPair;

  auto* p1 = new QGridLayout(page1);
  DTPicker1 = makeDate("DTPicker1", page1);
  addPair(p1, 0, 0, QStringLiteral("出生日期:"), DTPicker1);
  // The two radio buttons get a parent of their own, which makes them exclude each other without a
  // button group.
  auto* sex = new QWidget(page1);
  auto* sexLayout = new QHBoxLayout(sex);
  sexLayout->setContentsMargins(0, 0, 0, 0);
  Option1 = new QRadioButton(QStringLiteral("男"), sex);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option2 = new QRadioButton(QStringLiteral("女"), sex);
  Option2->setObjectName(QStringLiteral("Option2"));
  sexLayout->addWidget(Option1);
  sexLayout->addWidget(Option2);
  Option1->setChecked(true);
  addPair(p1, 0, 2, QStringLiteral("性别:"), sex);
  Combo1 = makeCombo("Combo1", page1);
  addPair(p1, 1, 0, QStringLiteral("部门:"), Combo1);
  Combo2 = makeCombo("Combo2", page1);
  Combo2->addItems({QStringLiteral("小学"), QStringLiteral("中学"), QStringLiteral("高中"), QStringLiteral("技校"),
                    QStringLiteral("中专"), QStringLiteral("大专"), QStringLiteral("本科"), QStringLiteral("硕士"),
                    QStringLiteral("博士")});
  addPair(p1, 1, 2, QStringLiteral("学历:"), Combo2);
  Combo3 = makeCombo("Combo3", page1);
  addPair(p1, 2, 0, QStringLiteral("员工类别:"), Combo3);
  DTPicker2 = makeDate("DTPicker2", page1);
  addPair(p1, 2, 2, QStringLiteral("入职日期:"), DTPicker2);
  addPair(p1, 3, 0, QStringLiteral("身份证号:"), makeLine("Text8", 25, page1));
  addPair(p1, 3, 2, QStringLiteral("籍贯:"), makeLine("Text9", 48, page1));

  auto* p2 = new QGridLayout(page2);
  QLineEdit* wage = makeLine("Text4", 48, page2);
  // Starts as a number so that an add with the wage left untouched still gets through
  // wageIsNumber().
  wage->setText(QStringLiteral("0.00"));
  wage->setAlignment(Qt::AlignRight);
  addPair(p2, 0, 0, QStringLiteral("基本工资:"), wage);
  addPair(p2, 0, 2, QStringLiteral("职务:"), makeLine("Text2", 20, page2));
  addPair(p2, 1, 0, QStringLiteral("工作电话:"), makeLine("Text3", 48, page2));
  addPair(p2, 1, 2, QStringLiteral("邮政编码:"), makeLine("Text10", 20, page2));
  addPair(p2, 2, 0, QStringLiteral("家庭电话:"), makeLine("Text11", 48, page2));
  addPair(p2, 2, 2, QStringLiteral("Email:"), makeLine("Text13", 30, page2));
  addPair(p2, 3, 0, QStringLiteral("住址:"), makeLine("Text14", 30, page2));
  Text15 = new QPlainTextEdit(page2);
  Text15->setObjectName(QStringLiteral("Text15"));
  Text15->setFixedHeight(50);
  // QPlainTextEdit has no maximum length property, unlike the line edits, so the limit is attached
  // separately.
  fields::limitLength(Text15, 48);
  addPair(p2, 4, 0, QStringLiteral("备注:"), Text15);
  Check1 = new QCheckBox(QStringLiteral("在职"), page2);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check1->setChecked(true);
  Check2 = new QCheckBox(QStringLiteral("业务员标志"), page2);
  Check2->setObjectName(QStringLiteral("Check2"));
  p2->addWidget(Check1, 5, 1);
  p2->addWidget(Check2, 5, 3);

  Command1 = controls::button(this, QStringLiteral("Command1"), QStringLiteral("确　定"));
  Command2 = controls::button(this, QStringLiteral("Command2"), QStringLiteral("取　消"));
  // Bears the same caption as Command1 and takes its place in modify mode; setAddMode() and
  // setEditMode() keep exactly one of the two visible.
  Command3 = controls::button(this, QStringLiteral("Command3"), QStringLiteral("确　定"));
  Command3->hide();
  connect(Command1, &QPushButton::clicked, this, &Ygedit::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Ygedit::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Ygedit::Command3_Click);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(Command1);
  buttons->addWidget(Command3);
  buttons->addWidget(Command2);
  buttons->addStretch();
  fields::tabbedPage(this, top, tabs, buttons);
  resize(600, 320);
}

// Filling an empty combo makes its first item current, which would preselect a department,
// education and category. The edit texts are therefore blanked after the filling. Values placed by
// setEditMode() before this runs would be wiped as well.
void Ygedit::Form_Load() {
  fillFromTable(Combo3, QStringLiteral("select 职员类别 from yglb order by ID"));
  fillFromTable(Combo1, QStringLiteral("select 部门名称 from ygbm order by ID"));
  for (QComboBox* c : {Combo1, Combo2, Combo3}) c->setEditText(QString());
}

// Looks a box up by object name: the combos and Text15 by hand, the rest in lines_. An unknown
// name yields a null pointer that is then dereferenced, so a new entry in textBoxes() needs a
// makeLine() box or a branch both here and in setText().
QString Ygedit::text(const QString& box) const {
  if (box == QLatin1String("Combo1")) return Combo1->currentText();
  if (box == QLatin1String("Combo2")) return Combo2->currentText();
  if (box == QLatin1String("Combo3")) return Combo3->currentText();
  if (box == QLatin1String("Text15")) return Text15->toPlainText();
  return lines_.value(box)->text();
}

void Ygedit::setText(const QString& box, const QString& value) {
  if (box == QLatin1String("Combo1"))
    Combo1->setEditText(value);
  else if (box == QLatin1String("Combo2"))
    Combo2->setEditText(value);
  else if (box == QLatin1String("Combo3"))
    Combo3->setEditText(value);
  else if (box == QLatin1String("Text15"))
    Text15->setPlainText(value);
  else
    lines_.value(box)->setText(value);
}

void Ygedit::openFor(lists::EditTarget<employees::Values>* caller, lists::EditMode mode,
                     const lists::EditValues<employees::Values>& values) {
  list_.set(caller, this);
  if (mode == lists::EditMode::Add)
    setAddMode();
  else
    setEditMode(values.id, values.fields);
}

void Ygedit::setAddMode() {
  Command1->show();
  Command3->hide();
  // No row is being edited; Command3_Click() is the only reader of this ID, and its button is
  // hidden in this mode.
  editingId_ = -1;
}

// Fills every widget from the stored row. Stored texts may carry padding blanks, so dates, sex and
// the two √ marks are trimmed before they are compared or parsed. A sex other than 男 selects 女,
// and a mark other than √ leaves its box unchecked.
void Ygedit::setEditMode(qlonglong id, const employees::Values& stored) {
  Command1->hide();
  Command3->show();
  editingId_ = id;
  auto s = [&](const char* column) { return stored.value(QString::fromUtf8(column)).toString(); };
  setText(QStringLiteral("Text1(0)"), s("员工名称"));
  setText(QStringLiteral("Text1(1)"), s("员工编号"));
  // Hidden copy that stays unchanged while the user edits the visible code; Command3_Click()
  // compares the two to see whether the code was altered.
  setText(QStringLiteral("Text5"), s("员工编号"));
  const QDate born = QDate::fromString(s("出生日期").trimmed(), QStringLiteral("yyyy/MM/dd"));
  const QDate joined = QDate::fromString(s("入职日期").trimmed(), QStringLiteral("yyyy/MM/dd"));
  DTPicker1->setDate(born.isValid() ? born : kPickerStart);
  DTPicker2->setDate(joined.isValid() ? joined : kPickerStart);
  (s("性别").trimmed() == QStringLiteral("男") ? Option1 : Option2)->setChecked(true);
  Check1->setChecked(s("是否在职").trimmed() == QStringLiteral("√"));
  Check2->setChecked(s("业务员").trimmed() == QStringLiteral("√"));
  for (const Box& b : textBoxes()) setText(QString::fromLatin1(b.box), s(b.column));
  setText(QStringLiteral("Text4"), fmt::money(stored.value(QStringLiteral("基本工资")).toDouble()));
}

// Collects the row under its column names. With `blanks`, an empty Text9 is first set to one blank
// and then read back, so 籍贯 receives " " and the screen agrees with what was stored. Without it an
// empty box yields an empty string. The two marks are √ or one blank in either case.
employees::Values Ygedit::values(bool blanks) {
  employees::Values v;
  v.insert(QStringLiteral("员工名称"), text(QStringLiteral("Text1(0)")));
  v.insert(QStringLiteral("员工编号"), text(QStringLiteral("Text1(1)")));
  v.insert(QStringLiteral("性别"), Option1->isChecked() ? QStringLiteral("男") : QStringLiteral("女"));
  v.insert(QStringLiteral("出生日期"), Clock::dateText(DTPicker1->date()));
  v.insert(QStringLiteral("入职日期"), Clock::dateText(DTPicker2->date()));
  // Callers run wageIsNumber() first, so the text is known to be numeric when it is converted and
  // rounded here.
  v.insert(QStringLiteral("基本工资"), fmt::roundMoney(fmt::toNumber(text(QStringLiteral("Text4")))));
  v.insert(QStringLiteral("是否在职"), Check1->isChecked() ? QStringLiteral("√") : QStringLiteral(" "));
  v.insert(QStringLiteral("业务员"), Check2->isChecked() ? QStringLiteral("√") : QStringLiteral(" "));
  for (const Box& b : textBoxes()) {
    const QString box = QString::fromLatin1(b.box);
    if (blanks && text(box).isEmpty()) setText(box, QStringLiteral(" "));
    v.insert(QString::fromUtf8(b.column), text(box));
  }
  return v;
}

// Tells the user and returns the focus to the wage box on failure, so callers only need to stop.
bool Ygedit::wageIsNumber() {
  if (fmt::isNumeric(text(QStringLiteral("Text4")))) return true;
  ui::msgBox(QStringLiteral("基本工资请输入数字！"), QStringLiteral("提示"));
  lines_.value(QStringLiteral("Text4"))->setFocus();
  return false;
}

// Checks the texts, the code, the wage and the required fields in that order, stopping at the
// first failure with the dialog left as typed. Only after all of them pass does values(true) alter
// the empty boxes on screen.
void Ygedit::Command1_Click() {
  if (!savable::checkTexts(this)) return;
  const QString code = text(QStringLiteral("Text1(1)")).trimmed();
  const QString name = text(QStringLiteral("Text1(0)")).trimmed();
  try {
    if (employees::codeTaken(app::mainConnection(), code)) {
      ui::msgBox(QStringLiteral("员工编号重复！"), QStringLiteral("添加员工"));
      return;
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, QStringLiteral("添加员工"));
    return;
  }
  if (!wageIsNumber()) return;
  if (name.isEmpty() || code.isEmpty()) {
    ui::msgBox(QStringLiteral("您必须输入员工名称和员工编号！"), QStringLiteral("输入提示"));
    return;
  }
  const employees::Values added = values(true);
  const employees::Result r = employees::add(app::mainConnection(), added);
  // The code was free at the earlier test, but another user may have taken it before the insert,
  // so add() can still report a duplicate.
  if (r.outcome == employees::Outcome::DuplicateCode) {
    ui::msgBox(QStringLiteral("员工编号重复！"), QStringLiteral("添加员工"));
    return;
  }
  if (r.outcome != employees::Outcome::Done) {
    ui::msgBox(QStringLiteral("保存失败：") + r.error, QStringLiteral("添加员工"));
    return;
  }
  // The row is already in the database at this point; the list is only told of it, with -1 because
  // no ID is known here. The result is not used, since the dialog stays open for the next employee
  // either way.
  list_.store(lists::EditMode::Add, {-1, added});
}

// Writes nothing to the database itself: after the checks it passes the row ID and the new values
// to the list.
void Ygedit::Command3_Click() {
  if (!savable::checkTexts(this)) return;
  const QString code = text(QStringLiteral("Text1(1)")).trimmed();
  const QString name = text(QStringLiteral("Text1(0)")).trimmed();
  try {
    // The query runs only when the code was altered. With A01 stored, leaving A01 or adding blanks
    // around it skips the test, while A02 is looked up with this row's ID passed along.
    if (code != text(QStringLiteral("Text5")).trimmed() && employees::codeTaken(app::mainConnection(), code, editingId_)) {
      ui::msgBox(QStringLiteral("你所修改的员工编号重复！"), QStringLiteral("修改员工"));
      return;
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, QStringLiteral("修改员工"));
    return;
  }
  // Catches only the case where both are empty; a single missing one gets past here and is stopped
  // by the test after the wage check.
  if (name.isEmpty() && code.isEmpty()) {
    ui::msgBox(QStringLiteral("请输入员工名称或员工编号！"), QStringLiteral("员工编辑"));
    return;
  }
  if (!wageIsNumber()) return;
  if (name.isEmpty() || code.isEmpty()) {
    ui::msgBox(QStringLiteral("您必须输入员工名称和员工编号！"), QStringLiteral("输入提示"));
    return;
  }
  // The list can be closed while this dialog is open. Since the change is saved through it, the
  // dialog then reports the failure and stays open with the entries intact.
  if (!list_) {
    ui::msgBox(QStringLiteral("保存失败：员工资料已关闭"), QStringLiteral("修改员工"));
    return;
  }
  // Empty optional texts stay empty here, unlike in an add. The dialog closes only if the list
  // accepts the change, so a refused one can be corrected and sent again.
  if (list_.store(lists::EditMode::Change, {editingId_, values(false)})) close();
}

void Ygedit::Command2_Click() { close(); }
