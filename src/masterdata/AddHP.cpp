/*
 * Edits one goods record in a dialog, either a new one or an existing one. Form_Load fills the
 * lists and the warehouse grid; openFor then sets the mode and, for a change, writes the current
 * values into the boxes. Run the other way round, Form_Load would blank the category and unit
 * again. Command3_Click checks the input and passes on to AddGoods or SaveEdit, which read the
 * boxes afresh, store them through the goods service and hand the stored fields to the caller.
 */
#include "masterdata/AddHP.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>

#include "masterdata/FieldHelpers.h"
#include "masterdata/GoodsCommon.h"
#include "masterdata/GoodsService.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"
#include "widgets/form/SavableText.h"

LORVAN_FORM(AddHP, Forms::Kind::Dialog)

namespace {
QLabel* label(QWidget* parent, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}
QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(maxLength);
  return e;
}
QComboBox* combo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}
}  // namespace

AddHP::AddHP() {
  setWindowTitle(QStringLiteral("-- 货品编辑 --"));
  Text1 = box(this, "Text1", 19);
  Text2 = box(this, "Text2", 50);
  Text3 = box(this, "Text3", 15);
  Text3->setText(QStringLiteral("0"));
  Combo1 = combo(this, "Combo1");
  Combo2 = combo(this, "Combo2");

  auto* attrFrame = new QGroupBox(this);
  auto* attrLayout = new QGridLayout(attrFrame);
  // The captions double as the stored values: attribute() returns a button's text, and openFor
  // finds the button by it. The list must hold at least four entries.
  const QStringList& captions = goods::attributes();
  for (int i = 0; i < 4; ++i) {
    Option[i] = new QRadioButton(captions[i], attrFrame);
    Option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    attrLayout->addWidget(Option[i], i / 2, i % 2);
  }
  Option[0]->setChecked(true);

  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  gridModel = new QueryModel(this);
  gridModel->setNumberColumn(1);   // a warehouse's opening stock is kept as text
  MSHFlexGrid1->setModel(gridModel);

  Command3 = new QPushButton(QStringLiteral("确　定"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command1 = new QPushButton(QStringLiteral("取　消"), this);
  Command1->setObjectName(QStringLiteral("Command1"));

  auto* limitFrame = new QGroupBox(this);
  // 32767 is QLineEdit's own default length, so the limits get no tighter bound than an ordinary
  // box.
  Text5 = box(limitFrame, "Text5", 32767);
  Text6 = box(limitFrame, "Text6", 32767);
  auto* limits = new QHBoxLayout(limitFrame);
  limits->addWidget(label(limitFrame, "Label5", QStringLiteral("库存下限")));
  limits->addWidget(Text5);
  limits->addWidget(label(limitFrame, "Label8", QStringLiteral("库存上限")));
  limits->addWidget(Text6);

  auto* g = new QGridLayout(this);
  g->addWidget(label(this, "Label2", QStringLiteral("货品编码:")), 0, 0);
  g->addWidget(Text1, 0, 1);
  g->addWidget(label(this, "Label3", QStringLiteral("品名规格:")), 1, 0);
  g->addWidget(Text2, 1, 1);
  g->addWidget(label(this, "Label1", QStringLiteral("货品属性:")), 0, 2);
  g->addWidget(attrFrame, 0, 3, 2, 1);
  g->addWidget(MSHFlexGrid1, 2, 0, 4, 2);
  g->addWidget(label(this, "Label7", QStringLiteral("成本价格:")), 2, 2);
  g->addWidget(Text3, 2, 3);
  g->addWidget(label(this, "Label6", QStringLiteral("计量单位:")), 3, 2);
  g->addWidget(Combo2, 3, 3);
  g->addWidget(label(this, "Label4", QStringLiteral("货品类别:")), 4, 2);
  g->addWidget(Combo1, 4, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command3);
  buttons->addWidget(Command1);
  g->addLayout(buttons, 5, 2, 1, 2);
  g->addWidget(limitFrame, 6, 0, 1, 4);

  connect(Command3, &QPushButton::clicked, this, &AddHP::Command3_Click);
  connect(Command1, &QPushButton::clicked, this, &AddHP::Command1_Click);
  // Tab and Enter read the boxes top down, the limits last; Enter in the upper limit confirms.
  QWidget* order[] = {Text1, Text2, Option[0], Option[1], Option[2], Option[3], Text3, Combo2, Combo1,
                      Text5, Text6, MSHFlexGrid1, Command3, Command1};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  fields::trimOnFocusOut(Combo1);
  installNumericFilter(Text3, QStringLiteral("0123456789."));
}

void AddHP::Form_Load() {
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  try {
    goods::fillCategoryCombo(Combo1, c);
    QSqlQuery units = c.select(QStringLiteral("select 计量单位 from danwei order by ID"));
    while (units.next()) Combo2->addItem(units.value(0).toString().trimmed());
    // Adding to an empty combo box selects its first item. Both texts are blanked so that the
    // first unit or category is not stored without being chosen.
    Combo1->setEditText(QString());
    Combo2->setEditText(QString());

    gridModel->setQuery(c, QStringLiteral("select 仓库名 as 分仓库名, 期初库存 as 库存 from shop order by 仓库名"));
    if (!gridModel->hasRows()) {
      ui::msgBox(QStringLiteral("没有仓库！"), QStringLiteral("货品信息"));
      // With no warehouse on file the goods cannot be confirmed; the dialog can still be
      // cancelled.
      Command3->setEnabled(false);
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("货品信息"));
    return;
  }
  MSHFlexGrid1->setColumnWidth(0, px(1800));
  MSHFlexGrid1->setColumnWidth(1, px(1200));
}

void AddHP::openFor(GoodsEditTarget* caller, goods::EditMode mode, const goods::GoodsFields& current) {
  mode_ = mode;
  caller_.set(caller, this);
  const bool changing = mode == goods::EditMode::Edit;
  // Stays empty when adding. In a change the code box is locked, since editGoods gets no separate
  // old code and has only the one in the box to go by.
  editedCode_ = changing ? current.code.trimmed() : QString();
  Text1->setEnabled(!changing);
  if (!changing) return;
  Text1->setText(editedCode_);
  Text2->setText(current.name.trimmed());
  Text3->setText(current.price.trimmed());
  Text5->setText(current.lower);
  Text6->setText(current.upper);
  Combo1->setEditText(current.category.trimmed());
  Combo2->setEditText(current.unit.trimmed());
  // An attribute that is not in the list gives -1, and the first button stays checked as the
  // constructor left it.
  const int option = goods::attributes().indexOf(current.attribute);
  if (option >= 0) Option[option]->setChecked(true);
  Text2->setFocus();
  listStockOf(editedCode_);
}

// A change shows the goods' stock in each warehouse in place of the warehouse list.
void AddHP::listStockOf(const QString& code) {
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  // Built beside the grid's present model, so a failed or empty read leaves the warehouse list
  // standing. It sets no number column, as 库存数量 is already numeric in FCkuchun.
  auto* stock = new QueryModel(this);
  try {
    stock->setQuery(c,
                    QStringLiteral("select 分仓库名, 库存数量 as 库存 from FCkuchun where ") +
                        db::dialect::rtrimEquals(QStringLiteral("货品编码")) + QStringLiteral(" order by 分仓库名"),
                    {code});
  } catch (const db::DbError& e) {
    delete stock;
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("货品信息"));
    return;
  }
  if (!stock->hasRows()) {
    delete stock;
    ui::msgBox(QStringLiteral("分仓库存中没找到[") + code + QStringLiteral("]！"), QStringLiteral("货品信息"));
    return;
  }
  // The view takes the new model before the old one is deleted, so it never points at a dead
  // model. The new model also brings new header sections, which is why the widths are set again.
  MSHFlexGrid1->setModel(stock);
  delete gridModel;
  gridModel = stock;
  MSHFlexGrid1->setColumnWidth(0, px(1800));
  MSHFlexGrid1->setColumnWidth(1, px(1200));
}

void AddHP::tellCaller(const goods::GoodsFields& stored) { caller_.store(mode_, stored); }

goods::GoodsFields AddHP::fields() const {
  // The values go in by position: code, name, price, category, unit, attribute, lower limit, upper
  // limit. All are strings, so a swapped pair would still compile.
  return {Text1->text(), Text2->text(), Text3->text(), Combo1->currentText(), Combo2->currentText(),
          attribute(),   Text5->text(), Text6->text()};
}

QString AddHP::attribute() const {
  for (int i = 0; i < 4; ++i)
    if (Option[i]->isChecked()) return Option[i]->text();
  return goods::attributes().first();
}

void AddHP::Command3_Click() {
  if (!app::session().hasBusiness() || !savable::checkTexts(this)) return;
  db::Connection& c = app::mainConnection();
  // This copy serves the check only. The lines after the check change the boxes, and AddGoods or
  // SaveEdit calls fields() again: a lower limit left empty is checked as empty but stored as 0.
  const goods::GoodsFields f = fields();
  const goods::Verdict v = goods::checkGoods(c, f, mode_, editedCode_);
  if (!v.ok()) {
    ui::msgBox(v.message, v.title);
    if (v.focus == QLatin1String("Text5")) Text5->setFocus();
    return;
  }
  if (Text5->text().trimmed().isEmpty()) Text5->setText(QStringLiteral("0"));
  if (Text6->text().trimmed().isEmpty()) Text6->setText(QStringLiteral("0"));
  Combo1->setEditText(Combo1->currentText().trimmed());
  switch (mode_) {
    case goods::EditMode::AddForPicker:
    case goods::EditMode::AddForList: AddGoods(); break;
    case goods::EditMode::Edit: SaveEdit(); break;
    case goods::EditMode::None: break;
  }
}

void AddHP::AddGoods() {
  // Taken before the code box is cleared, so the caller still receives the new code further down.
  const goods::GoodsFields f = fields();
  const goods::Verdict v = goods::addGoods(app::mainConnection(), f);
  if (!v.ok()) {
    ui::msgBox(v.message, v.title);
    return;
  }
  ui::msgBox(QStringLiteral("添加成功！"), QStringLiteral("添加货品"));
  Text1->clear();
  Text1->setFocus();   // the next goods' code is typed at once
  tellCaller(f);
  // A picker wants one goods, so the dialog closes; opened for the list, it stays for the next
  // entry with the other boxes still filled. The caller is told first, while the form is still
  // loaded.
  if (mode_ == goods::EditMode::AddForPicker) Forms::unload<AddHP>();
}

void AddHP::SaveEdit() {
  const goods::GoodsFields f = fields();
  const goods::Verdict v = goods::editGoods(app::mainConnection(), f);
  // A refused change returns with the dialog open and the input kept, and the caller hears
  // nothing.
  if (!v.ok()) {
    ui::msgBox(v.message, v.title);
    return;
  }
  tellCaller(f);
  Forms::unload<AddHP>();
}

void AddHP::Command1_Click() { Forms::unload<AddHP>(); }
