/*
 * Shows one conversion rule in editable fields and hands it back as typed, without trimming or
 * converting it. The owner calls open first, which resets the fields and loads the units, then
 * entryAccepted and rule when the user saves. In between, the goods picker may call Addg, which
 * replaces the goods, the default unit and the list of processes. Only the picker button is
 * connected here; the clicks on the other buttons are left to the owner.
 */
#include "masterdata/RuleFace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "core/Session.h"
#include "masterdata/GoodsService.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Pickers.h"

namespace unitrules {

namespace {

// Editable, so that a unit or process outside the list can be typed; NoInsert keeps such text from
// being added to the list on Enter.
QComboBox* editableCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QLineEdit* lineBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

RuleFace::RuleFace(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RuleFace"));
  Text1 = lineBox(this, "Text1");
  Combo1 = editableCombo(this, "Combo1");
  Text2 = lineBox(this, "Text2");
  Text2->setReadOnly(true);
  Text3 = lineBox(this, "Text3");
  Text3->setReadOnly(true);
  Combo3 = editableCombo(this, "Combo3");
  Text4 = lineBox(this, "Text4");
  Combo2 = editableCombo(this, "Combo2");
  // Permitted characters alone do not make a number ("1.2.3" uses only these), so entryAccepted
  // still tests the whole text.
  installNumericFilter(Text1, QStringLiteral("0123456789."));
  installNumericFilter(Text4, QStringLiteral("0123456789."));
  auto* Command3 = pushButton(this, "Command3", QStringLiteral(".."));
  Command1 = pushButton(this, "Command1", QStringLiteral("保存"));
  Command2 = pushButton(this, "Command2", QStringLiteral("取消"));
  Command4 = pushButton(this, "Command4", QStringLiteral("查找"));
  Command4->hide();

  auto* g = new QGridLayout(this);
  // The position in this array is the grid row. The picker button is placed in row 2 to stand
  // beside the goods code, so it has to move if a field is inserted above.
  const QPair<const char*, QWidget*> rows[] = {{"默认数量", Text1}, {"默认单位", Combo1}, {"货品编码", Text2}, {"货品名称", Text3},
                                               {"换算工序", Combo3}, {"换算数量", Text4}, {"换算单位", Combo2}};
  int r = 0;
  for (const auto& [caption, w] : rows) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
    g->addWidget(w, r, 1);
    ++r;
  }
  g->addWidget(Command3, 2, 2);
  auto* b = new QHBoxLayout;
  b->addWidget(Command1);
  b->addWidget(Command4);
  b->addWidget(Command2);
  g->addLayout(b, r, 0, 1, 3);

  connect(Command3, &QPushButton::clicked, this, [this] { openGoodsPicker(this, PickerGoods::AllButAuxiliary); });
}

// Starts from empty fields because the same face is filled again for each opening. If the units
// cannot be read, the rule is still shown and units can be typed.
void RuleFace::open(EditMode mode, const Rule& rule) {
  for (QLineEdit* e : {Text1, Text2, Text3, Text4}) e->clear();
  for (QComboBox* c : {Combo1, Combo2, Combo3}) {
    c->clear();
    c->setEditText(QString());
  }
  Command4->setVisible(mode == EditMode::Find);
  try {
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select 计量单位 from danwei order by ID"));
    while (q.next()) {
      Combo1->addItem(q.value(0).toString());
      Combo2->addItem(q.value(0).toString());
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("单位换算"));
  }
  // Comes after the units are loaded: the first item added to an empty combo box becomes current
  // and fills its edit field. These lines replace that text, with an empty one if the rule has no
  // unit.
  Text1->setText(rule.baseQuantity);
  Combo1->setEditText(rule.baseUnit);
  Text2->setText(rule.code);
  Text3->setText(rule.name);
  Combo3->setEditText(rule.process);
  Text4->setText(rule.quantity);
  Combo2->setEditText(rule.unit);
}

// The values are matched by position, so their order has to follow the members of Rule.
Rule RuleFace::rule() const {
  return {Text1->text(), Combo1->currentText(), Text2->text(), Text3->text(), Combo3->currentText(), Text4->text(),
          Combo2->currentText()};
}

bool RuleFace::entryAccepted() const {
  const QString title = QStringLiteral("添加");
  // Two empty unit boxes are equal as well, so a blank entry gets this message and not the one
  // about incomplete fields.
  if (Combo1->currentText() == Combo2->currentText()) {
    ui::msgBox(QStringLiteral("默认单位与换算单位不能一样！"), title);
    return false;
  }
  // Goods and process are not tested here, so a rule may leave them empty.
  if (!fmt::isNumeric(Text1->text().trimmed()) || Combo1->currentText().trimmed().isEmpty() ||
      !fmt::isNumeric(Text4->text().trimmed()) || Combo2->currentText().trimmed().isEmpty()) {
    ui::msgBox(QStringLiteral("数量输入数字或添写完整！"), title);
    return false;
  }
  return true;
}

void RuleFace::Addg(const PickedGoods& goods) {
  const QString code = goods.code.trimmed();
  Text2->setText(code);
  Text3->setText(goods.name.trimmed());
  Combo1->setEditText(goods.unit.trimmed());   // the goods' base unit is the rule's default unit
  // The listed processes belong to the goods chosen before, so they go even if the read below
  // fails.
  Combo3->clear();
  Combo3->setEditText(QString());
  try {
    Combo3->addItems(goods::processesOf(app::mainConnection(), code));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("单位换算"));
  }
  // Adding items to the emptied box made the first process current; clearing the text again leaves
  // the choice to the user.
  Combo3->setEditText(QString());
}

}  // namespace unitrules
