/*
 * Lets the user pick goods from kuchun and hands them with price and quantity to the calling form
 * through Addg. Form_Load prepares the categories but leaves the goods unread; pickFor, or showing
 * the dialog without a caller, starts the first read. The category, code and name filters go
 * through showResult, which adds AttributeFilter to their condition. pickRow copies a row into the
 * boxes and stops typing from filtering, and handOver checks the boxes before it calls the caller.
 */
#include "masterdata/xianzehp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/FieldHelpers.h"
#include "masterdata/GoodsCommon.h"
#include "masterdata/GoodsService.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/FormAccess.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Keys.h"
#include "core/NumberFormat.h"
#include "core/Protocols.h"
#include "widgets/form/QueryModel.h"
#include "masterdata/AddHP.h"

LORVAN_FORM(xianzehp, Forms::Kind::Dialog)

namespace {

// opening adds this with a blank in front, so FillGoodsList trims the text before it compares.
const QString All = QStringLiteral("－－全部－－");
// showResult shows the first four columns and hides the rest, from which pickRow reads price, unit
// and attribute by name. A new column belongs at the end.
const QString Columns = QStringLiteral("货品编码,品名规格,库存数量,货品类别,单价,单位,货品属性");
const QString Numeric = QStringLiteral("-0123456789.");

QLineEdit* pickBox(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(maxLength);
  return e;
}

QPushButton* pickButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

// An empty list means that the caller asks for no attribute; tickCallerAttributes then leaves
// ticks and filter alone.
QStringList xianzehp::attributesOf(PickerGoods goods) {
  const QString finished = QStringLiteral("生产产品"), raw = QStringLiteral("原材料"), semi = QStringLiteral("半成品");
  switch (goods) {
    case PickerGoods::Unticked: break;
    case PickerGoods::RawMaterials: return {raw};
    case PickerGoods::MaterialsAndSemiFinished: return {raw, semi};
    case PickerGoods::FinishedGoods: return {finished};
    case PickerGoods::AllButAuxiliary: return {finished, raw, semi};
    case PickerGoods::Auxiliary: return {QStringLiteral("辅助材料")};
  }
  return {};
}

void xianzehp::pickFor(GoodsPickerProtocol* caller, PickerGoods goods) {
  goods_ = goods;
  // Form_Load sets ticksPending_, so the first call after a load sets the ticks and reads the
  // list. A later call changes the caller and goods_ but keeps the ticks and the list.
  if (ticksPending_) {
    ticksPending_ = false;
    // Opened for a caller, the first list is of the caller's goods: the load left it to this call.
    if (tickCallerAttributes() || listPending_) FillGoodsList();
  }
  caller_ = caller;
  callerObject_ = dynamic_cast<QObject*>(caller);
  // Remembers that the caller was a QObject, so that handOver can tell one that has been
  // destroyed, with callerObject_ empty again, from one that never was a QObject.
  callerIsObject_ = callerObject_ != nullptr;
}

xianzehp::xianzehp() {
  setWindowTitle(QStringLiteral("选择货品"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  Text1 = pickBox(this, "Text1", 19);
  Text2 = pickBox(this, "Text2", 48);
  Text5 = pickBox(this, "Text5", 16);
  Text4 = pickBox(this, "Text4", 11);
  Text3 = pickBox(this, "Text3", 11);
  Text4->setAlignment(Qt::AlignRight);
  Text3->setAlignment(Qt::AlignRight);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  // Keeps a typed category from being added to the choices on Enter.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  // Tab and Enter go as the boxes stand: code, name and category, then unit, price and quantity, so
  // Enter in the quantity is the one that hands the goods over.
  setTabOrder(Text2, Combo1);
  setTabOrder(Combo1, Text5);

  auto* entry = new QGridLayout;
  entry->addWidget(new QLabel(QStringLiteral("货品编码:"), this), 0, 0);
  entry->addWidget(Text1, 0, 1);
  entry->addWidget(new QLabel(QStringLiteral("货品名称:"), this), 1, 0);
  entry->addWidget(Text2, 1, 1);
  entry->addWidget(new QLabel(QStringLiteral("货品类别:"), this), 2, 0);
  entry->addWidget(Combo1, 2, 1);
  entry->addWidget(new QLabel(QStringLiteral("单位:"), this), 0, 2);
  entry->addWidget(Text5, 0, 3);
  entry->addWidget(new QLabel(QStringLiteral("当前单价:"), this), 1, 2);
  entry->addWidget(Text4, 1, 3);
  auto* Command6 = pickButton(this, "Command6", QStringLiteral("更改"));
  entry->addWidget(Command6, 1, 4);
  entry->addWidget(new QLabel(QStringLiteral("采购数量:"), this), 2, 2);
  entry->addWidget(Text3, 2, 3);
  auto* Command5 = pickButton(this, "Command5", QStringLiteral("计算器"));
  auto* Command7 = pickButton(this, "Command7", QStringLiteral("清空"));
  entry->addWidget(Command5, 2, 4);
  entry->addWidget(Command7, 2, 5);

  // The two keypads open over the right of the entry band.
  auto makePad = [this](const char* name, bool quantity) {
    auto* pad = new QFrame(this);
    pad->setObjectName(QString::fromLatin1(name));
    pad->setFrameShape(QFrame::Box);
    auto* g = new QGridLayout(pad);
    const QStringList keys{"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "CE", "Enter"};
    // Three keys to a row: 0 has index 9 and starts the fourth row, Enter has index 12 and starts
    // the fifth.
    for (int i = 0; i < keys.size(); ++i) {
      auto* k = new QPushButton(keys[i], pad);
      k->setObjectName(QString::fromLatin1(name) + QLatin1Char('_') + keys[i]);
      // The key's text is copied into the handler, since keys is gone by the time the button is
      // pressed.
      connect(k, &QPushButton::clicked, this, [this, quantity, key = keys[i]] { keypad(quantity, key); });
      g->addWidget(k, i / 3, i % 3);
    }
    pad->hide();
    return pad;
  };
  quantityPad = makePad("quantityPad", true);
  pricePad = makePad("pricePad", false);
  entry->addWidget(quantityPad, 0, 6, 3, 1);
  entry->addWidget(pricePad, 0, 7, 3, 1);

  goodsResult = new QueryModel(this);
  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid2 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid2"));
  MSHFlexGrid1->setModel(goodsResult);
  MSHFlexGrid2->hide();

  auto* attrFrame = new QGroupBox(QStringLiteral("货品属性"), this);
  auto* attrs = new QVBoxLayout(attrFrame);
  for (int i = 0; i < 4; ++i) {
    // Check[i], AttributeFilter[i] and goods::attributes()[i] belong together by index, and the
    // other methods rely on it.
    Check[i] = new QCheckBox(goods::attributes()[i], attrFrame);
    Check[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
    attrs->addWidget(Check[i]);
  }
  auto* Command10 = pickButton(attrFrame, "Command10", QStringLiteral("刷新"));
  attrs->addWidget(Command10);

  auto* Command1 = pickButton(this, "Command1", QStringLiteral("确　定"));
  auto* Command2 = pickButton(this, "Command2", QStringLiteral("取　消"));
  auto* Command3 = pickButton(this, "Command3", QStringLiteral("添加到单据"));
  auto* Command4 = pickButton(this, "Command4", QStringLiteral("新　增"));
  auto* side = new QVBoxLayout;
  side->addWidget(attrFrame);
  for (QPushButton* b : {Command1, Command2, Command3, Command4}) side->addWidget(b);
  side->addStretch();

  auto* lists = new QVBoxLayout;
  lists->addWidget(MSHFlexGrid1);
  lists->addWidget(MSHFlexGrid2);
  auto* lower = new QHBoxLayout;
  lower->addLayout(lists, 1);
  lower->addLayout(side);
  auto* all = new QVBoxLayout(this);
  all->addLayout(entry);
  all->addLayout(lower, 1);
  resize(760, 480);

  connect(Command1, &QPushButton::clicked, this, &xianzehp::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &xianzehp::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &xianzehp::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &xianzehp::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &xianzehp::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &xianzehp::Command6_Click);
  connect(Command7, &QPushButton::clicked, this, &xianzehp::Command7_Click);
  connect(Command10, &QPushButton::clicked, this, &xianzehp::Command10_Click);
  // Only the user's own edits filter; the picker's own changes to the boxes do not.
  connect(Text1, &QLineEdit::textEdited, this, [this] {
    if (!TypingFilterSuspended) FilterByCode();
  });
  connect(Text2, &QLineEdit::textEdited, this, [this] {
    if (!TypingFilterSuspended) FilterByName();
  });
  for (QLineEdit* e : {Text1, Text2})
    fields::watch(e, [this](QEvent* ev) {
      // After pickRow has stopped the filtering, a click into the code or name box makes typing
      // search again. False lets the box still get the click.
      if (ev->type() == QEvent::MouseButtonPress) TypingFilterSuspended = false;
      return false;
    });
  // Enter in the code looks its goods up: found, the boxes hold them and the quantity is next;
  // else the keys move on to the name as from any box.
  fields::watch(Text1, [this](QEvent* ev) {
    if (ev->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(ev);
    if (!keys::plainEnter(key)) return false;
    // False lets Enter take its usual step. The true below consumes the key, as the focus would
    // otherwise move on from the quantity.
    if (!LookUpCode()) return false;
    Text3->setFocus(Qt::TabFocusReason);
    return true;
  });
  // activated comes from a choice by the user, so the setEditText calls elsewhere do not reload
  // the list.
  connect(Combo1, &QComboBox::activated, this, [this] { FillGoodsList(); });
  fields::onEnter(Combo1, [this] { FillGoodsList(); });
  fields::trimOnFocusOut(Combo1);
  installNumericFilter(Text3, Numeric);
  installNumericFilter(Text4, Numeric);
  connect(MSHFlexGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) { pickRow(i.row()); });
  connect(MSHFlexGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    pickRow(i.row());
    Command1_Click();
  });
}

void xianzehp::Form_Load() {
  // Has to be set before opening, which then puts off reading the goods.
  ticksPending_ = true;
  opening();
}

// Ticks are only added, never removed. Whether any attribute was wanted.
bool xianzehp::tickCallerAttributes() {
  const QStringList wanted = attributesOf(goods_);
  if (wanted.isEmpty()) return false;
  for (int i = 0; i < 4; ++i) {
    const bool on = wanted.contains(goods::attributes()[i]);
    // For PickerGoods::RawMaterials the slot of 原材料 gets its name and the other three become
    // empty.
    AttributeFilter[i] = on ? goods::attributes()[i] : QString();
    if (on) Check[i]->setChecked(true);
  }
  return true;
}

void xianzehp::opening() {
  // During a refresh the filter has just been taken from the tick boxes, and the caller's
  // attributes would overwrite it.
  if (!RefreshInProgress) tickCallerAttributes();
  Combo1->clear();
  Combo1->addItem(QStringLiteral(" ") + All);
  if (app::session().hasBusiness()) {
    try {
      goods::fillCategoryCombo(Combo1, app::mainConnection());
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    }
  }
  // Adding the first item made it current. The text is emptied again, which FillGoodsList treats
  // like the entry for all categories.
  Combo1->setEditText(QString());
  // At load the goods wait for the caller's attributes: a list of no attribute, read first, would
  // scan every goods to find none.
  if (ticksPending_) listPending_ = true;
  else FillGoodsList();
}

// A pickFor before the dialog is shown has already cleared listPending_, so the list is not read
// twice.
void xianzehp::showEvent(QShowEvent* event) {
  // Shown before any caller: the list the load would have filled.
  if (listPending_) FillGoodsList();
  Form::showEvent(event);
}

// where is either empty or ends in "and", because the attribute condition follows directly. Its
// binds come first, then those of AttributeFilter: typing code A1 gives A1 and four attributes for
// the five question marks. An attribute that is not wanted is bound as an empty string, which
// keeps their number at four.
void xianzehp::showResult(const QString& where, const QVariantList& binds, const QString& order) {
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  QVariantList all = binds;
  for (const QString& a : AttributeFilter) all << a;
  try {
    // Read a page at a time in the order shown; the code decides between equal values.
    QStringList keys{QStringLiteral("货品编码")};
    if (!order.isEmpty()) keys.prepend(order);
    goodsResult->setList(c, {Columns, QStringLiteral("kuchun"), where + QStringLiteral("货品属性 in (?, ?, ?, ?)"), all, keys});
  } catch (const db::DbError& e) {
    // Rows of the previous filter must not stay on screen as if they were the result of this one.
    goodsResult->clear();
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  const bool any = goodsResult->hasRows();
  MSHFlexGrid1->setVisible(any);
  MSHFlexGrid2->setVisible(!any);
  const int widths[] = {1200, 2400, 1000, 1200};
  for (int i = 0; i < goodsResult->columnCount(); ++i) {
    MSHFlexGrid1->setColumnHidden(i, i >= 4);
    if (i < 4) MSHFlexGrid1->setColumnWidth(i, px(widths[i]));
  }
}

void xianzehp::FillGoodsList() {
  // Cleared before the read, so that showEvent does not start another one even if this one fails.
  listPending_ = false;
  Text3->setText(QStringLiteral("0"));
  for (QLineEdit* e : {Text1, Text2, Text4, Text5}) e->clear();
  const QString t = Combo1->currentText().trimmed();
  QString where;
  QVariantList binds;
  if (!t.isEmpty() && t != All) {
    try {
      // The category and every category below it.
      const QString subtree = goods::categorySubtreeCondition(app::mainConnection(), t, binds);
      if (!subtree.isEmpty()) where = subtree + QStringLiteral(" and ");
    } catch (const db::DbError& e) {
      // Never all goods in place of the chosen category.
      goodsResult->clear();
      MSHFlexGrid1->hide();
      MSHFlexGrid2->show();
      ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
      return;
    }
  }
  showResult(where, binds, QStringLiteral("货品类别"));
}

// Lists the goods from the typed code upwards: A2 brings A2, A20 and A3, but not A1. Text1 keeps
// its text because the user is typing in it.
void xianzehp::FilterByCode() {
  Text3->setText(QStringLiteral("0"));
  for (QLineEdit* e : {Text2, Text4, Text5}) e->clear();
  Combo1->setEditText(QString());
  showResult(QStringLiteral("货品编码 >= ? and "), {Text1->text()}, {});
}

// If A10 is typed and the first code found is A100, the result is false and the list stays
// filtered from A10 on.
bool xianzehp::LookUpCode() {
  const QString code = Text1->text().trimmed();
  if (code.isEmpty()) return false;
  FilterByCode();
  // The list starts at the first code not below the one typed: the goods when it is that one.
  if (!goodsResult->hasRows() || goodsResult->value(0, QStringLiteral("货品编码")).toString().trimmed() != code) return false;
  MSHFlexGrid1->setCurrentIndex(goodsResult->index(0, 0));
  pickRow(0);
  return true;
}

void xianzehp::FilterByName() {
  Text3->setText(QStringLiteral("0"));
  for (QLineEdit* e : {Text1, Text4, Text5}) e->clear();
  Combo1->setEditText(QString());
  // The sort column has to be the one compared, so that the nearest name stands in the first row.
  showResult(QStringLiteral("品名规格 >= ? and "), {Text2->text()}, QStringLiteral("品名规格"));
}

void xianzehp::pickRow(int row) {
  TypingFilterSuspended = true;
  if (!goodsResult->hasRows() || row < 0 || row >= goodsResult->rowCount()) return;
  auto v = [&](const char* column) { return goodsResult->value(row, QString::fromUtf8(column)).toString().trimmed(); };
  Text1->setText(v("货品编码"));
  Text2->setText(v("品名规格"));
  Combo1->setEditText(v("货品类别"));
  Text4->setText(v("单价"));
  Text5->setText(v("单位"));
  // The attribute has no box of its own, so it is kept here for handOver.
  pickedAttribute_ = v("货品属性");
}

// False means that a box was empty or a number unreadable, and the user has been told. A missing
// or closed caller still gives true, so that Command1_Click can close the dialog.
bool xianzehp::handOver() {
  bool complete = !Combo1->currentText().isEmpty();
  for (QLineEdit* e : {Text1, Text2, Text3, Text4, Text5}) complete = complete && !e->text().isEmpty();
  if (!complete || !fmt::isNumeric(Text3->text()) || !fmt::isNumeric(Text4->text())) {
    ui::msgBox(QStringLiteral("有空记录或添写错误！"), QStringLiteral("提示"));
    return false;
  }
  Combo1->setEditText(Combo1->currentText().trimmed());
  // A caller that has closed meanwhile, or none, is simply not served.
  if (!caller_ || (callerIsObject_ && !callerObject_)) return true;
  caller_->Addg({Text1->text(), Text2->text(), Combo1->currentText(), pickedAttribute_, Text5->text(),
                 fmt::toNumber(Text4->text()), fmt::toNumber(Text3->text())});
  return true;
}

// The dialog stays open, so several goods can be handed over one after the other.
void xianzehp::Command3_Click() { handOver(); }

void xianzehp::Command1_Click() {
  if (handOver()) Forms::unload<xianzehp>();
}

void xianzehp::Command2_Click() { Forms::unload<xianzehp>(); }

void xianzehp::Command4_Click() {
  if (!Forms::mayUse(Forms::nameOf<AddHP>())) return;   // without the goods list's right: refused, told
  // Form_Unload goes by this mode when it decides whether to close the dialog along with the
  // picker.
  if (AddHP* dialog = Forms::show<AddHP>()) dialog->openFor(this, goods::EditMode::AddForPicker);
}

void xianzehp::Command5_Click() {
  quantityPad->show();
  // Emptied so that the digits start afresh; Enter on the empty box gives 1.
  Text3->clear();
}

void xianzehp::Command6_Click() {
  // Kept before the box is cleared: with 12.5 in it, Enter without a new price puts 12.5 back.
  keptPrice = Text4->text();
  pricePad->show();
  Text4->clear();
}

// Digits and the point are appended to the text, so 1, 2, point and 5 give 12.5. Whether the
// result is a number is tested later, in handOver.
void xianzehp::keypad(bool quantity, const QString& key) {
  QLineEdit* target = quantity ? Text3 : Text4;
  if (key == QLatin1String("CE")) {
    target->clear();
  } else if (key == QLatin1String("Enter")) {
    if (target->text().trimmed().isEmpty()) target->setText(quantity ? QStringLiteral("1") : keptPrice);
    if (!quantity) keptPrice.clear();
    (quantity ? quantityPad : pricePad)->hide();
  } else {
    target->setText(target->text() + key);
  }
}

void xianzehp::Command7_Click() {
  // Starts at 1, where the filters set 0; the list below keeps its rows.
  Text3->setText(QStringLiteral("1"));
  for (QLineEdit* e : {Text1, Text2, Text4, Text5}) e->clear();
  Combo1->setEditText(QString());
}

void xianzehp::Command10_Click() {
  // Makes opening keep the filter that the next line takes from the boxes. Here an unticked box
  // does drop its attribute, whatever the caller asked for.
  RefreshInProgress = true;
  for (int i = 0; i < 4; ++i) AttributeFilter[i] = Check[i]->isChecked() ? goods::attributes()[i] : QString();
  opening();
  RefreshInProgress = false;
}

void xianzehp::UpZ() { Command10_Click(); }

void xianzehp::Form_Unload(bool&) {
  // The edit dialog closes with the picker only while it adds goods for the picker; one opened
  // later from the goods list stays.
  if (AddHP* dialog = Forms::loaded<AddHP>(); dialog && dialog->mode() == goods::EditMode::AddForPicker)
    Forms::unload<AddHP>();
  goodsResult->clear();
}
