/*
 * Edits a quotation whose lines live in a table of the temporary database while its header lives
 * only in the controls. The grid works on a line buffer that the form creates on loading and lends
 * to it, and each change of lines recalculates the total shown below. Printing takes the lines
 * from that table and receives the header values from the controls; the export reads the grid. If
 * the buffer cannot be created the sheet still opens, and the editing methods then do nothing.
 */
#include "sales/BaojiaD.h"

#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/ChoiceField.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/document/DocumentFrame.h"
#include "widgets/document/DocumentKeys.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Pickers.h"

LORVAN_FORM(BaojiaD, Forms::Kind::Child)

using docs::LineRole;

namespace {
const QString kTip = QStringLiteral("提示");
const QString kAttribute = QStringLiteral("货品属性");
const QString kStock = QStringLiteral("库存商品");   // every quotation line's attribute

}  // namespace

// Needed before anything else is built: the constructor stores the result in its initializer list,
// then makes the grid from it, and Form_Load makes the buffer from its buffer part. The field
// names recur in the grid list below and in quotationLayout, so renaming one means changing it
// there too.
docs::LineSettings BaojiaD::lineSettings() {
  docs::LineSettings s;
  // The table that KhbjdP prints from as well, so the two names must stay the same.
  s.buffer.table = QStringLiteral("Xsbjb");
  // The attribute has no role: picked or typed goods never change it.
  s.buffer.roles = {{LineRole::Code, QStringLiteral("货品编码")}, {LineRole::Name, QStringLiteral("品名规格")},
                    {LineRole::Unit, QStringLiteral("单位")},     {LineRole::Price, QStringLiteral("单价")},
                    {LineRole::Quantity, QStringLiteral("数量")}, {LineRole::Amount, QStringLiteral("金额")}};
  s.buffer.blanks.insert(kAttribute, kStock);
  s.editorTable = QStringLiteral("XsbjbB");
  s.pickerGoods = PickerGoods::FinishedGoods;
  // The columns shown, from left to right. The last one has no role among the buffer's, so it
  // names its field explicitly.
  s.grid = {{LineRole::Code, QStringLiteral("货品编码"), 67, Qt::AlignLeft},
            {LineRole::Name, QStringLiteral("品名规格"), 200, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 53, Qt::AlignHCenter},
            {LineRole::Price, QStringLiteral("单价"), 67, Qt::AlignRight},
            {LineRole::Quantity, QStringLiteral("数量"), 80, Qt::AlignRight},
            {LineRole::Amount, QStringLiteral("金额"), 120, Qt::AlignRight},
            {LineRole::Source, kAttribute, 80, Qt::AlignLeft, kAttribute}};
  s.priceNotNumber = QStringLiteral("单价不是数字！");
  // Digits and the point only: a minus sign is not in the list.
  s.priceKeys = QStringLiteral("0123456789.");
  s.codeAsTyped = true;
  return s;
}

BaojiaD::BaojiaD() : settings_(lineSettings()) {
  setWindowTitle(QStringLiteral("报价单"));
  auto* outer = new QVBoxLayout(this);
  auto* links = new QHBoxLayout;
  links->addStretch(1);
  Label11 = docs::linkButton(this, QStringLiteral("Label11"), QStringLiteral("    打印"));
  links->addWidget(Label11);
  outer->addLayout(links);
  outer->addWidget(docs::titleLabel(this, QStringLiteral("销售报价单")));

  auto* header = new QGridLayout;
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);
  Label2 = controls::label(this, QStringLiteral("Label2"), QStringLiteral("客户:"));
  // The customer is typed in its box or chosen from the list under it, by keys as in any document.
  auto* customer = new ChoiceField(this, QStringLiteral("Combo1"), QStringLiteral("Text3"), true);
  // The box and the list are kept separately because only the box counts as the customer: printing
  // and export read Text3, and a choice in Combo1 is copied into it.
  Text3 = customer->box();
  Combo1 = customer->combo();
  header->addWidget(Label2, 0, 0);
  header->addWidget(customer, 0, 1);
  header->addWidget(controls::label(this, QStringLiteral("rq"), QStringLiteral("　　　日　　期")), 0, 2);
  DTPicker1 = new DateBox(this, QStringLiteral("DTPicker1"));
  header->addWidget(DTPicker1, 0, 3);
  Label7 = controls::label(this, QStringLiteral("Label7"), QStringLiteral("业务员:"));
  Combo3 = new QComboBox(this);
  Combo3->setObjectName(QStringLiteral("Combo3"));
  Combo3->setEditable(true);
  header->addWidget(Label7, 1, 0);
  header->addWidget(Combo3, 1, 1);
  header->addWidget(controls::label(this, QStringLiteral("Label8"), QStringLiteral("备注:")), 1, 2);
  Text5 = new QLineEdit(this);
  Text5->setObjectName(QStringLiteral("Text5"));
  header->addWidget(Text5, 1, 3);
  outer->addLayout(header);

  grid_ = new docs::LineGrid(this, settings_);
  // Set before the grid has a buffer, so changes of lines update the total from the first one on.
  grid_->linesChanged = [this] { showTotal(); };
  MSHFlexGrid1 = grid_->table();
  outer->addWidget(MSHFlexGrid1, 1);

  auto* bottom = new QHBoxLayout;
  Label6 = controls::label(this, QStringLiteral("Label6"), QStringLiteral("合 计:"));
  C_jine = controls::label(this, QStringLiteral("C_jine"), QString());
  C_jine->setMinimumWidth(120);
  bottom->addWidget(Label6);
  bottom->addWidget(C_jine);
  bottom->addStretch(1);
  Command2 = docs::addButton(this, bottom, QStringLiteral("Command2"), QStringLiteral("选　择"));
  Command3 = docs::addButton(this, bottom, QStringLiteral("Command3"), QStringLiteral("删　除"));
  Command5 = docs::addButton(this, bottom, QStringLiteral("Command5"), QStringLiteral("导出Excel"));
  Command1 = docs::addButton(this, bottom, QStringLiteral("Command1"), QStringLiteral("关 闭"));
  outer->addLayout(bottom);
  // Enter walks the header into the lines and presses a focused button, Tab reads the sheet.
  keys_ = new docs::DocumentKeys(this);
  // Called once the header, the links and the button row hold their controls. The two functions
  // passed ask the grid at the time of the key press, so they follow the lines as they change.
  keys_->walk(header, MSHFlexGrid1, {bottom, links}, [this](int row) { return grid_->blankRow(row); },
              [this] { grid_->enterFirstCellToFill(); });

  connect(Combo1, &QComboBox::activated, this, &BaojiaD::Combo1_Click);
  connect(Command1, &QPushButton::clicked, this, &BaojiaD::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &BaojiaD::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &BaojiaD::Command3_Click);
  connect(Command5, &QPushButton::clicked, this, &BaojiaD::Command5_Click);
  connect(Label11, &QPushButton::clicked, this, &BaojiaD::Label11_Click);
}

BaojiaD::~BaojiaD() = default;

// Opens the lines and fills the lists in one try block. How far it got shows in buffer_: null if
// the buffer itself failed, set if only a later step did, in which case the lines can still be
// edited.
void BaojiaD::Form_Load() {
  move(130, 30);
  DTPicker1->setDate(Clock::today());
  try {
    buffer_ = std::make_unique<docs::LineBuffer>(app::tempConnection(), settings_.buffer);
    // The grid gets a plain pointer and the form remains the owner, so the buffer must not be
    // replaced without calling setBuffer again.
    grid_->setBuffer(buffer_.get());
    // The lines stay from the last opening unless "关 闭" emptied them.
    buffer_->keepOrPrefill(kBlankLines);
    FillSalesmanCombo(Combo3);
    // Filling the list may leave an entry selected; a quotation starts without a salesman.
    Combo3->setCurrentIndex(-1);
    docs::fillPartnerList(Combo1, QStringLiteral("select 客户 from kehu"));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
  }
  // Choosing and deleting goods need the buffer, so both buttons stay off without it. Printing,
  // export and closing stay available.
  for (QPushButton* b : {Command2, Command3}) b->setEnabled(buffer_ != nullptr);
  grid_->refresh();
  showTotal();
}

void BaojiaD::showTotal() { C_jine->setText(grid_->totalText()); }

// Copies in one direction only: typing in Text3 does not change the choice in the list.
void BaojiaD::Combo1_Click() { Text3->setText(Combo1->currentText()); }

// Goods arriving while there is no buffer are dropped without a message.
void BaojiaD::Addg(const PickedGoods& goods) {
  if (buffer_) grid_->Addg(goods);
}

void BaojiaD::enterCell(int row, int column, const QString& text) {
  if (buffer_) grid_->enterCell(row, column, text);
}

void BaojiaD::Command2_Click() { openGoodsPicker(this, settings_.pickerGoods); }

void BaojiaD::Command3_Click() {
  if (buffer_) grid_->removeSelected();
}

// Ends the quotation: lines first, then the editor row, then the window. Emptying comes first
// because its failure must stop the closing; otherwise the user would lose sight of lines that are
// still stored.
void BaojiaD::Tuichu() {
  if (buffer_) {
    try {
      buffer_->clear();
    } catch (const db::DbError& e) {
      // The lines stay; the sheet stays open with them.
      ui::msgBox(e.text, kTip);
      return;
    }
    // The one-row editor is only ever blanked; a failure is harmless.
    app::tempConnection().tryExecute(
        QStringLiteral("update XsbjbB set 货品编码 = '', 品名规格 = '', 单位 = '', 成本价格 = '', 数量 = '', 金额 = ''"));
  }
  // Inside an MDI area the sub-window around the sheet is closed, so that no empty frame remains;
  // standing alone the sheet closes itself. The test goes by class name and also copes with a form
  // that has no parent.
  QWidget* frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
  frame->close();
}

namespace {
// The printed quotation: title, the company, customer and date over the lines; salesman and remark
// below; no total and no page footer.
report::Layout quotationLayout() {
  report::Layout l;
  l.name = QStringLiteral("KhbjdR");
  l.caption = QStringLiteral("报价单");
  l.title = QStringLiteral("销售报价单");
  // The second string of each entry names a value that Label11_Click supplies, so 客户 and 交货日期 must
  // match the names used there, as 业务员 and 备注 in the footer must. The company line has no such
  // name and carries its text directly.
  l.headerFields = {{app::session().company, QString(), 0},
                    {QStringLiteral("客户:"), QStringLiteral("客户"), 1},
                    {QStringLiteral("日期:"), QStringLiteral("交货日期"), 1}};
  l.columns = {report::column(QStringLiteral("货品编码"), QStringLiteral("货品编码"), 1000),
               report::column(QStringLiteral("品名规格"), QStringLiteral("品名规格"), 3000),
               report::column(QStringLiteral("单位"), QStringLiteral("单位"), 800, report::Align::Center),
               report::column(QStringLiteral("单价"), QStringLiteral("单价"), 1000, report::Align::Right),
               report::column(QStringLiteral("数量"), QStringLiteral("数量"), 1200, report::Align::Right),
               report::column(QStringLiteral("金额"), QStringLiteral("金额"), 1800, report::Align::Right)};
  l.footerFields = {{QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                    {QStringLiteral("备注:"), QStringLiteral("备注"), 1}};
  l.pageFooter = false;
  return l;
}
}  // namespace

LORVAN_REPORTS(BaojiaD) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("KhbjdP"), QStringLiteral("Xsbjb")));
  // The function is passed without being called, so the company name is read from the session when
  // the layout is built and not at registration.
  dataenv::addLayout(QStringLiteral("KhbjdR"), QStringLiteral("KhbjdP"), quotationLayout);
}

// Supplies what the lines table does not hold, taken from the controls as they stand at the click.
// The total and the attribute are handed over too, although quotationLayout uses neither. The last
// argument must be the name under which the layout is registered.
void BaojiaD::Label11_Click() {
  docs::printThrough(QStringLiteral("prin"),
                     {{QStringLiteral("交货日期"), Clock::dateText(DTPicker1->date())},
                      {QStringLiteral("客户"), Text3->text()},
                      {QStringLiteral("合计"), C_jine->text()},
                      {kAttribute, kStock},
                      {QStringLiteral("备注"), Text5->text()},
                      {QStringLiteral("业务员"), Combo3->currentText()}},
                     QStringLiteral("KhbjdR"));
}

void BaojiaD::Command5_Click() { ExportGrid(QStringLiteral("销售报价单"), MSHFlexGrid1, exportLines()); }

// The numbers are the keys under which ExportGrid receives the texts. Each text is a label
// followed by its value, so a total of 120.00 becomes "合 计:120.00"; with an empty value the label
// stands alone.
ExportLines BaojiaD::exportLines() const {
  ExportLines lines;
  lines[1] = Label2->text() + Text3->text();
  lines[3] = Label7->text() + Combo3->currentText();
  lines[12] = Label6->text() + C_jine->text();
  return lines;
}
