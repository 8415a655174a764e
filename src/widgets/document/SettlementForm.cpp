#include "widgets/document/SettlementForm.h"

#include <QComboBox>
#include "widgets/form/DateBox.h"
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "platform/Transaction.h"
#include "widgets/document/SettlementLines.h"
#include "widgets/form/ChoiceField.h"
#include "widgets/form/ColumnWidths.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/document/DocumentKeys.h"
#include "widgets/form/EnterCellDelegate.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/SavableText.h"
#include "widgets/form/Forms.h"

namespace {
const QString kTip = QStringLiteral("提示");
const QString kTotalCaption = QStringLiteral("    合　　　计");
// Functions, not objects: a side registers, and makes its parts, while static objects may still be made.
QString discountPart() { return QStringLiteral("折扣金额"); }
QString remarkPart() { return QStringLiteral("备注"); }
constexpr int kBlankLines = docs::LineBuffer::kBlankLines;
}  // namespace

namespace docs {

QList<HeaderField> settlementParts(const SettlementKind& k) {
  // An amount is a signed number of at most 15 digits and 2 decimals; the save tests it again.
  const QString amountPattern = QStringLiteral("^[+-]?\\d{0,15}(\\.\\d{0,2})?$");
  HeaderField partner = headerField(FieldKind::Partner, k.partnerLabel, QStringLiteral("Label2"), QStringLiteral("Combo1"),
                                    QStringLiteral("Text3"), 0, 0, k.partnerColumn, true);
  partner.query = k.partnerQuery;
  partner.print = k.partnerColumn;
  partner.exportTo(4);
  HeaderField type = headerField(FieldKind::Choice, k.typeLabel, QStringLiteral("Label7"), QStringLiteral("Combo3"),
                                 QStringLiteral("Text8"), 1, 0, k.typeColumn, true);
  type.choices = {k.settleType, k.advanceType};
  type.listHiddenWhileBrowsing = true;
  type.print = k.typeColumn;
  type.exportTo(5);
  HeaderField amount = textField(k.amountColumn, k.amountLabel, QStringLiteral("Label3"), QStringLiteral("Text4"), 2, 0);
  amount.maxLength = 20;
  amount.pattern = amountPattern;
  amount.printTrimmed = k.printAmountTrimmed;
  amount.printedAsMoney = true;
  amount.exportTo(7);
  HeaderField discount = textField(discountPart(), QStringLiteral("折扣金额:"), QStringLiteral("Label4"), QStringLiteral("Text2"), 2, 2);
  discount.maxLength = 20;
  discount.pattern = amountPattern;
  discount.print = QStringLiteral("发票类型");   // the layout shows it beside "折扣金额:"
  discount.printTrimmed = true;
  HeaderField remark = textField(remarkPart(), QStringLiteral("备注:"), QStringLiteral("Label8"), QStringLiteral("Text5"), 3, 0);
  remark.maxLength = 48;
  remark.span = 3;
  remark.print.clear();
  return {partner, type, amount, discount, remark};
}

QStringList settlementProblems(const SettlementKind& k) {
  const QString who = k.prefix + QLatin1Char(' ');
  if (!typeByPrefix(k.prefix)) return {who + QStringLiteral("no such document type")};
  const QList<HeaderField> parts = settlementParts(k);
  QList<int> taken{3};   // the number's
  return partProblems(who, k.lineTable, parts, taken) + printProblems(who, parts, k.printLayout);
}

void registerDocument(const QString& formName, const SettlementKind& kind, std::function<QWidget*()> make) {
  refuseOnProblems(formName, settlementProblems(kind));
  Forms::registerForm(formName, std::move(make), Forms::Kind::Child);
}

}  // namespace docs

// The totals under the grid, each right-aligned under its own column however the columns are
// sized or scrolled.
class TotalsUnderColumns : public QWidget {
public:
  TotalsUnderColumns(QTableView* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    QHeaderView* h = grid->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, &TotalsUnderColumns::place);
    connect(h, &QHeaderView::sectionMoved, this, &TotalsUnderColumns::place);
    connect(h, &QHeaderView::geometriesChanged, this, &TotalsUnderColumns::place);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TotalsUnderColumns::place);
    grid->installEventFilter(this);   // the grid moves or resizes with the window
  }
  void add(QLabel* total, int column) {
    total->setParent(this);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // As far from the column's right edge as the cells' texts are.
    total->setIndent(grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1);
    totals_ << qMakePair(total, column);
    setMinimumHeight(std::max(minimumHeight(), total->sizeHint().height()));
    place();
  }
  QSize sizeHint() const override { return {0, minimumHeight()}; }

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move) place();
    return false;
  }
  void resizeEvent(QResizeEvent*) override { place(); }
  void showEvent(QShowEvent*) override { place(); }

private:
  void place() {
    const QHeaderView* h = grid_->horizontalHeader();
    const QWidget* viewport = grid_->viewport();
    const int left = viewport->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    for (const auto& [total, c] : std::as_const(totals_)) {
      const int x = h->sectionViewportPosition(c);
      // A column scrolled out of the grid's sight takes its total with it.
      total->setVisible(!h->isSectionHidden(c) && x >= 0 && x < viewport->width());
      total->setGeometry(left + x, 0, std::min(h->sectionSize(c), viewport->width() - x), height());
    }
  }

  QTableView* grid_;
  QList<QPair<QLabel*, int>> totals_;
};

// Only the paid-now cell of a line takes input: digits and a point, handed to the form on Enter.
class PaidNowDelegate : public docs::EnterCellDelegate {
public:
  explicit PaidNowDelegate(SettlementForm* form) : EnterCellDelegate(form), form_(form) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    if (index.column() != form_->nowColumn() || !form_->shown_->isLineRow(index.row()) || !form_->doc_.mayChange())
      return nullptr;
    auto* e = new QLineEdit(parent);
    installNumericFilter(e, QStringLiteral("0123456789."));
    return watch(e, index);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::EditRole).toString().trimmed();
    const std::optional<double> n = form_->kind_.editorShownAtStart ? fmt::parse(text) : std::nullopt;
    static_cast<QLineEdit*>(editor)->setText(n ? fmt::format(*n, QStringLiteral("#,##0.00")) : text);
  }

protected:
  void entered(int row, int, const QString& text) const override { form_->enterCell(row, text); }

private:
  SettlementForm* form_;
};

SettlementForm::SettlementForm(const SettlementKind& kind, QWidget* parent)
    : Form(parent),
      kind_(kind),
      type_(docs::typeByPrefix(kind.prefix)),
      doc_(*type_, *this, {.readFailure = QStringLiteral("读取失败："), .renumberOkCancel = false}),
      fields_(docs::settlementParts(kind)) {
  Q_ASSERT(type_);
  keys_ = &keepLifeIn(doc_, this);
  build();
}

SettlementForm::~SettlementForm() = default;

void SettlementForm::build() {
  setWindowTitle(kind_.caption);
  auto* outer = new QVBoxLayout(this);
  links_ = docs::buildLinkBar(this, QStringLiteral("Label6"));
  Label14 = links_.add(this, QStringLiteral("Label14"), QStringLiteral("选择开单"));
  outer->addLayout(links_.layout);
  links_.connectTo(this, &SettlementForm::Label9_Click, &SettlementForm::Label10_Click, &SettlementForm::Label11_Click,
                   &SettlementForm::Label6_Click);
  connect(Label14, &QPushButton::clicked, this, &SettlementForm::Label14_Click);

  Label1 = docs::titleLabel(this, kind_.newTitle);
  outer->addWidget(Label1);

  auto* header = new QGridLayout;
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);
  for (const docs::HeaderField& f : fields_) {
    QWidget* w = buildPart(f);
    parts_ << BuiltPart{&f, w};
    header->addWidget(controls::label(this, f.labelName, f.label), f.row, f.column);
    header->addWidget(w, f.row, f.column + 1, 1, f.span);
    // The date stands right of the first row's part, the number right of the second's.
    if (f.column != 0 || f.row > 1) continue;
    if (f.row == 0) {
      header->addWidget(controls::label(this, QStringLiteral("rq"), QStringLiteral("　　　日　　期")), 0, 2);
      DTPicker1 = new DateBox(this, QStringLiteral("DTPicker1"));
      header->addWidget(DTPicker1, 0, 3);
    } else {
      header->addWidget(controls::label(this, QStringLiteral("Label5"), QStringLiteral("　　  　单　　号")), 1, 2);
      Text1 = new QLineEdit(this);
      Text1->setObjectName(QStringLiteral("Text1"));
      Text1->setReadOnly(true);   // numbers come from the index only
      header->addWidget(Text1, 1, 3);
    }
  }
  showDateAndNumberIn(DTPicker1, Text1);
  partner_ = static_cast<ChoiceField*>(part(kind_.partnerColumn).widget);
  Combo1 = partner_->combo();
  typeField_ = static_cast<ChoiceField*>(part(kind_.typeColumn).widget);
  Combo3 = typeField_->combo();
  outer->addLayout(header);

  shown_ = new docs::SettlementLines(kind_, this);
  MSHFlexGrid1 = new QTableView(this);
  MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->setModel(shown_);
  for (int c = 0; c < shown_->columnCount(); ++c) MSHFlexGrid1->setColumnWidth(c, px(shown_->widthOf(c)));
  MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSHFlexGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  MSHFlexGrid1->setItemDelegate(new PaidNowDelegate(this));
  MSHFlexGrid1->verticalHeader()->setDefaultSectionSize(22);
  MSHFlexGrid1->setMinimumSize(widthShowingAllColumns(MSHFlexGrid1), 220);
  outer->addWidget(MSHFlexGrid1, 1);

  auto* totals = new TotalsUnderColumns(MSHFlexGrid1, this);
  for (auto [target, name, column] :
       {std::tuple{&C_jine, "C_jine", kind_.totalColumn}, std::tuple{&C_j, "C_j", kind_.paidColumn},
        std::tuple{&C_j1, "C_j1", kind_.returnedColumn}, std::tuple{&C_j2, "C_j2", kind_.openColumn},
        std::tuple{&C_j3, "C_j3", kind_.nowColumn}}) {
    *target = controls::label(this, QString::fromLatin1(name), QString());
    (*target)->setStyleSheet(QStringLiteral("color: #0000ff;"));
    totals->add(*target, shown_->columnOf(column));
  }
  outer->addWidget(totals);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto button = [this, buttons](const QString& name, const QString& text) { return docs::addButton(this, buttons, name, text); };
  // Alt and the underlined letter press a button, as on every document.
  Command5 = button(QStringLiteral("Command5"), QStringLiteral("自动付款"));
  Command4 = button(QStringLiteral("Command4"), QStringLiteral("保存并新增(&N)"));
  Command2 = button(QStringLiteral("Command2"), QStringLiteral("删除单据"));
  Command1 = button(QStringLiteral("Command1"), QStringLiteral("保 存(&B)"));
  Command2->hide();
  outer->addLayout(buttons);
  keys_->walk(header, MSHFlexGrid1, {buttons, links_.layout}, [this](int row) { return !shown_->isLineRow(row); }, [this] {
    // Into the first settled line's amount, or the first row when none.
    MSHFlexGrid1->setFocus(Qt::TabFocusReason);
    int row = 0;
    while (row < shown_->rowCount() && !shown_->isLineRow(row)) ++row;
    if (row == shown_->rowCount()) row = 0;
    if (shown_->rowCount() > 0) MSHFlexGrid1->setCurrentIndex(shown_->index(row, nowColumn()));
  });

  connect(Combo1, &QComboBox::activated, this, &SettlementForm::Combo1_Click);
  connect(Combo3, &QComboBox::activated, this, &SettlementForm::Combo3_Click);
  connect(DTPicker1, &QDateEdit::dateChanged, this, &SettlementForm::DTPicker1_Change);
  connect(Command1, &QPushButton::clicked, this, &SettlementForm::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &SettlementForm::Command2_Click);
  connect(Command4, &QPushButton::clicked, this, &SettlementForm::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &SettlementForm::Command5_Click);
}

QWidget* SettlementForm::buildPart(const docs::HeaderField& f) {
  if (!docs::isList(f.kind)) return docs::makeValueWidget(this, f);
  auto* choice = new ChoiceField(this, f.comboName, f.boxName, f.typeable);
  choice->combo()->addItems(f.choices);
  choice->combo()->setCurrentIndex(-1);
  return choice;
}

const SettlementForm::BuiltPart& SettlementForm::part(const QString& name) const {
  for (const BuiltPart& p : parts_)
    if (p.field->storedColumn == name) return p;
  docs::unknownPart(kind_.prefix + QLatin1Char(' ') + kind_.newTitle, name);
}

QString SettlementForm::partText(const QString& name) const {
  const BuiltPart& p = part(name);
  return docs::valueOf(*p.field, p.widget).toString();
}

void SettlementForm::setPartText(const QString& name, const QString& text) {
  const BuiltPart& p = part(name);
  if (docs::isList(p.field->kind))
    static_cast<ChoiceField*>(p.widget)->setText(text);
  else
    static_cast<QLineEdit*>(p.widget)->setText(text);
}

void SettlementForm::Form_Load() {
  move(130, 30);
  {
    const QSignalBlocker block(DTPicker1);
    DTPicker1->setDate(Clock::today());
  }
  typeField_->setText(kind_.settleType);
  try {
    docs::BufferLayout layout;
    layout.table = kind_.bufferTable;
    // A blank row holds a single blank in every text column but the discount.
    for (const QString& c : {kind_.partnerColumn, QStringLiteral("日期"), QStringLiteral("单号"), kind_.amountColumn,
                             kind_.typeColumn, kind_.sourceColumn, kind_.dateColumn, kind_.totalColumn, kind_.paidColumn,
                             kind_.returnedColumn, kind_.openColumn, kind_.nowColumn, QStringLiteral("备注")})
      layout.blanks.insert(c, QStringLiteral(" "));
    layout.orderColumn = kind_.bufferOrderColumn;
    buffer_ = std::make_unique<docs::LineBuffer>(app::tempConnection(), layout);
    docs::fillPartnerList(Combo1, part(kind_.partnerColumn).field->query);
    buffer_->prefill(kBlankLines);
    doc_.renumber();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kTip);
  }
  blankEditorTable();
  showLines();
  showState();
  if (kind_.editorShownAtStart && shown_->rowCount() > 0) MSHFlexGrid1->setCurrentIndex(shown_->index(0, nowColumn()));
}

bool SettlementForm::hasUnsavedLines() const {
  return shown_->anyLine();
}

void SettlementForm::Form_Unload(bool& cancel) {
  if (!doc_.mayClose()) {
    cancel = true;
    return;
  }
  blankEditorTable();
}

void SettlementForm::blankEditorTable() {
  // The one-row line editor table is kept but only ever blanked; a failure is harmless.
  if (kind_.editorTable.isEmpty() || !app::session().hasWorking()) return;
  app::tempConnection().tryExecute(
      QStringLiteral("update %1 set %2 = ' ', %3 = ' ', %4 = ' ', %5 = ' ', %6 = ' ', %7 = ' ', %8 = ' '")
          .arg(kind_.editorTable, kind_.sourceColumn, kind_.dateColumn, kind_.totalColumn, kind_.paidColumn,
               kind_.returnedColumn, kind_.openColumn, kind_.nowColumn));
}

void SettlementForm::Tuichu() {
  doc_.leaving();
  if (buffer_) {
    try {
      buffer_->clear();
    } catch (const db::DbError& e) {
      // The next opening empties the buffer anyway; the form still closes.
      ui::msgBox(QStringLiteral("删除失败：") + e.text, kTip);
    }
  }
  docs::closeFrame(this);
}

settle::Header SettlementForm::header() const {
  return {.date = DTPicker1->date(),
          .number = Text1->text(),
          .partner = partText(kind_.partnerColumn),
          .amount = partText(kind_.amountColumn),
          .discount = partText(discountPart()),
          .remark = partText(remarkPart()),
          .type = partText(kind_.typeColumn),
          .operatorName = app::operatorName()};
}

QList<settle::Line> SettlementForm::lines() const { return shown_->lines(); }

QString SettlementForm::chooserPartner() const { return partText(kind_.partnerColumn); }

int SettlementForm::nowColumn() const { return shown_->columnOf(kind_.nowColumn); }

QString SettlementForm::amountText(qint64 cents) const { return fmt::moneyShown(fmt::fromCents(cents)); }

bool SettlementForm::showLines(QString* failure) {
  if (!buffer_) return false;
  QList<docs::Line> rows;
  const bool read = docs::readLines(*buffer_, rows, failure);
  shown_->setLines(rows);
  return read;
}

void SettlementForm::clearTotals() {
  for (QLabel* l : {C_jine, C_j, C_j1, C_j2, C_j3}) l->clear();
}

bool SettlementForm::resetLines(QString* failure) {
  try {
    buffer_->prefill(kBlankLines);
  } catch (const db::DbError& e) {
    *failure = e.text;
    return false;
  }
  if (!showLines(failure)) return false;
  clearTotals();
  return true;
}

void SettlementForm::dropLines() {
  shown_->setLines({});
  clearTotals();
  showState();
}

qint64 SettlementForm::firstFreeRow() {
  for (const docs::Line& l : buffer_->lines())
    if (l.get(kind_.dateColumn).trimmed().isEmpty()) return l.id;
  return buffer_->addBlank();
}

void SettlementForm::RefreshLines() {
  if (!buffer_) return;
  clearTotals();
  try {
    shown_->setLines(buffer_->lines());
    if (shown_->anyLine()) {
      const settle::Totals t = settle::totals(lines());
      C_jine->setText(amountText(t.total));
      C_j->setText(amountText(t.paid));
      C_j1->setText(amountText(t.returned));
      C_j2->setText(amountText(t.open));
      C_j3->setText(amountText(t.now));
    }
    // The first row that is no line carries the totals; it never counts as a line.
    qint64 totalRow = firstFreeRow();
    if (kind_.totalRowTakesNewId) totalRow = buffer_->renumber(totalRow);
    buffer_->set(totalRow, {{kind_.sourceColumn, kTotalCaption},
                                  {kind_.totalColumn, C_jine->text()},
                                  {kind_.paidColumn, C_j->text()},
                                  {kind_.returnedColumn, C_j1->text()},
                                  {kind_.openColumn, C_j2->text()},
                                  {kind_.nowColumn, C_j3->text()}});
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
  showLines();
}

void SettlementForm::DTPicker1_Change() {
  if (!doc_.loading()) doc_.renumber();
}

void SettlementForm::Combo1_Click() { partner_->setText(Combo1->currentText()); }

void SettlementForm::Combo3_Click() {
  typeField_->setText(Combo3->currentText());
  if (typeField_->text() != kind_.advanceType || !buffer_) return;
  // An advance settles nothing: every row turns blank.
  try {
    for (const docs::Line& l : buffer_->lines()) {
      QHash<QString, QString> blank;
      for (auto it = l.values.cbegin(); it != l.values.cend(); ++it)
        if (it.key() != QLatin1String("折扣金额")) blank.insert(it.key(), QStringLiteral(" "));
      buffer_->set(l.id, blank);
    }
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
  blankEditorTable();
  clearTotals();
  showLines();
}

void SettlementForm::Addg(const SettledDocument& d) {
  if (!buffer_) return;
  // Nothing chosen (an empty list): no line.
  if (d.date.trimmed().isEmpty()) return;
  for (const settle::Line& l : lines())
    if (l.isLine() && l.source.trimmed() == d.number.trimmed()) {
      ui::msgBox(QStringLiteral("该单据已选择！"), kTip);
      return;
    }
  try {
    buffer_->set(firstFreeRow(), {{kind_.sourceColumn, d.number},
                                  {kind_.totalColumn, d.amount},
                                  {kind_.paidColumn, d.paid},
                                  {kind_.returnedColumn, d.returned},
                                  {kind_.openColumn, d.open},
                                  {kind_.dateColumn, d.date},
                                  {kind_.nowColumn, QStringLiteral(" ")}});
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
  RefreshLines();
}

void SettlementForm::enterCell(int row, const QString& text) {
  if (!shown_->isLineRow(row) || !doc_.mayChange()) return;
  if (!fmt::isAmount(text)) {
    ui::msgBox(QStringLiteral("请输入数字"), QString());
    return;
  }
  try {
    buffer_->set(shown_->idOf(row), {{kind_.nowColumn, text}});
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kTip);
  }
  RefreshLines();
  MSHFlexGrid1->setCurrentIndex(shown_->index(row, nowColumn()));
}

void SettlementForm::Command5_Click() {
  if (!doc_.mayChange() || !buffer_) return;
  const QString a = partText(kind_.amountColumn).trimmed();
  if (a.isEmpty()) {
    PayInFull();
    return;
  }
  if (!fmt::isAmount(a)) {
    ui::msgBox(settle::amountNotNumber(), kTip);
    return;
  }
  const QList<settle::Line> all = lines();
  const qint64 amount = fmt::toCents(fmt::moneyValue(a));
  if (settle::totals(all).open < amount) {
    ui::msgBox(kind_.amountAbove, kTip);
    return;
  }
  // The lines in the order they were added: each takes what it leaves open until the amount is
  // used up; the line it runs out on takes the rest, every later line nothing.
  qint64 rest = amount;
  bool spent = false;
  try {
    for (int r = 0; r < all.size(); ++r) {
      const settle::Line& l = all[r];
      if (!l.isLine()) continue;
      const qint64 open = fmt::toCents(fmt::moneyValue(l.open));
      QString now;
      if (!spent && open < rest) {
        now = kind_.fullLineKeepsOpenText ? l.open : amountText(open);
        rest -= open;
      } else if (!spent) {
        now = amountText(rest);
        spent = true;
      } else {
        now = QStringLiteral(" ");
      }
      buffer_->set(shown_->idOf(r), {{kind_.nowColumn, now}});
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("自动付款无效！") + e.text, QStringLiteral("自动付款"));
  }
  RefreshLines();
}

void SettlementForm::PayInFull() {
  if (!doc_.mayChange() || !buffer_) return;
  qint64 total = 0;
  try {
    const QList<settle::Line> all = lines();
    for (int r = 0; r < all.size(); ++r) {
      if (!all[r].isLine()) continue;
      buffer_->set(shown_->idOf(r), {{kind_.nowColumn, all[r].open}});
      total += fmt::toCents(fmt::moneyValue(all[r].open));
    }
    setPartText(kind_.amountColumn, fmt::plainText(fmt::fromCents(total)));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("自动付款无效！"), QStringLiteral("自动付款"));
  }
  RefreshLines();
}

// ---- saving

bool SettlementForm::saveable() {
  if (!doc_.mayChange()) return false;   // a shown saved settlement is never saved again
  if (fmt::isAmount(partText(kind_.amountColumn))) return true;
  ui::msgBox(settle::amountNotNumber(), QStringLiteral("保存"));
  return false;
}

void SettlementForm::Command1_Click() {
  if (!saveable()) return;
  if (ui::msgBox(QStringLiteral("你是否要保存"), kTip, ui::Buttons::YesNo) != ui::Answer::Yes) {
    Tuichu();
    return;
  }
  // A refused or failed save keeps the form open with its lines; No to the renumber question closes it.
  if (saveSettlement() != docs::NumberedDocument::SaveEnd::Stopped) Tuichu();
}

void SettlementForm::Command4_Click() {
  if (saveable()) saveSettlement();
}

docs::NumberedDocument::SaveEnd SettlementForm::saveSettlement() {
  if (!savable::checkTexts(this)) return docs::NumberedDocument::SaveEnd::Stopped;
  if (!buffer_ || !app::session().hasBusiness()) {
    ui::msgBox(QStringLiteral("保存失败：数据库未连接"), QStringLiteral("保存"));
    return docs::NumberedDocument::SaveEnd::Stopped;
  }
  if (const auto settled = doc_.settleUnknown()) return *settled;
  // The lines as the grid shows them: every change to the buffer is shown again at once.
  const docs::SaveOutcome out = settle::save(app::mainConnection(), kind_, header(), lines(),
                                             [this](const QString& renewed) { return doc_.renumberAgreed(renewed); });
  return doc_.finish(out);
}

void SettlementForm::readyForNext() {
  blankEditorTable();
  // An advance clears its amount and type (and on one side its partner) for the next.
  if (partText(kind_.typeColumn) == kind_.advanceType) {
    setPartText(kind_.amountColumn, QString());
    setPartText(kind_.typeColumn, QString());
    if (kind_.partnerClearedAfterAdvance) setPartText(kind_.partnerColumn, QString());
  }
}

// ---- browsing

void SettlementForm::showState() {
  const bool browsing = doc_.browsing();
  Label1->setText(browsing ? kind_.browseTitle : kind_.newTitle);
  Command1->setEnabled(doc_.mayChange() && buffer_);
  Command4->setEnabled(doc_.mayChange() && buffer_);
  Command5->setEnabled(doc_.mayChange() && buffer_);
  Command2->setVisible(browsing);
  Command2->setEnabled(browsing && !doc_.viewOnly() && !doc_.loadedNumber().isEmpty());
  for (const BuiltPart& p : std::as_const(parts_))
    if (p.field->listHiddenWhileBrowsing) static_cast<ChoiceField*>(p.widget)->setListVisible(!browsing);
}

void SettlementForm::BrowseNext() {
  // The editor row goes only once unsaved lines may go too (否 keeps both).
  if (!doc_.mayClose()) return;
  if (kind_.browseNextBlanksEditor) blankEditorTable();
  doc_.next(true);
}

void SettlementForm::loadStored(const QString& number) {
  const settle::Stored s = settle::load(app::mainConnection(), kind_, number);
  // An index row without stored rows still moves the form onto its number, so the next press
  // goes past it.
  const QDate date = s.lines.isEmpty() ? QDate::fromString(number.mid(3, 10), QStringLiteral("yyyy/MM/dd")) : s.header.date;
  if (date.isValid()) DTPicker1->setDate(date);
  Text1->setText(number);
  const QHash<QString, QString> stored{{kind_.partnerColumn, s.header.partner}, {kind_.amountColumn, s.header.amount},
                                       {kind_.typeColumn, s.header.type},       {discountPart(), s.header.discount},
                                       {remarkPart(), s.header.remark}};
  for (const BuiltPart& p : std::as_const(parts_)) docs::showStored(*p.field, p.widget, stored.value(p.field->storedColumn));

  QList<QHash<QString, QString>> rows;
  for (const settle::Line& l : s.lines)
    rows << QHash<QString, QString>{{kind_.sourceColumn, l.source}, {kind_.dateColumn, l.date},
                                    {kind_.totalColumn, l.total},   {kind_.paidColumn, l.paid},
                                    {kind_.returnedColumn, l.returned}, {kind_.openColumn, l.open},
                                    {kind_.nowColumn, l.now}};
  buffer_->replace(rows, std::max<int>(0, kBlankLines - int(rows.size())));
  RefreshLines();
}

void SettlementForm::backToNew() {
  buffer_->prefill(kBlankLines);
  RefreshLines();
  {
    const QSignalBlocker block(DTPicker1);
    DTPicker1->setDate(Clock::today());
  }
  for (const BuiltPart& p : std::as_const(parts_)) docs::clearValue(*p.field, p.widget);
}

// ---- deleting

void SettlementForm::Command2_Click() {
  if (!browsing() || doc_.viewOnly() || doc_.loadedNumber().isEmpty()) return;
  // The settlement the form loaded, whatever the boxes hold now.
  const QString number = doc_.loadedNumber();
  doc_.erase(number, [&](db::Connection& business) { settle::erase(business, kind_, number, app::operatorName()); });
}

// ---- choosing, printing, exporting

void SettlementForm::Label14_Click() {
  if (partText(kind_.partnerColumn).trimmed().isEmpty()) {
    ui::msgBox(kind_.partnerEmpty, kTip);
    return;
  }
  if (partText(kind_.typeColumn) == kind_.advanceType || browsing()) return;
  if (!Forms::isRegistered(kind_.chooserForm)) return;
  if (auto* chooser = dynamic_cast<SettlementChooserDialog*>(Forms::load(kind_.chooserForm))) {
    chooser->chooseFor(this);
    Forms::show(kind_.chooserForm);
  }
}

QList<QPair<QString, QVariant>> SettlementForm::printColumns() const {
  const app::Session& st = app::session();
  QList<QPair<QString, QVariant>> out;
  for (const BuiltPart& p : parts_)
    if (!p.field->print.isEmpty()) out << qMakePair(p.field->print, docs::printedValue(*p.field, docs::valueOf(*p.field, p.widget)));
  out << qMakePair(QStringLiteral("合计"), QVariant(C_jine->text())) << qMakePair(QStringLiteral("单号"), QVariant(Text1->text()))
      << qMakePair(kind_.printOperatorColumn, QVariant(st.user)) << qMakePair(kind_.printCompanyColumn, QVariant(st.company));
  if (!kind_.printCategory.isEmpty()) out << qMakePair(QStringLiteral("货品类别"), QVariant(kind_.printCategory));
  return out;
}

void addSettlementReports(const SettlementKind& k) {
  dataenv::Command command = dataenv::documentCommand(k.printCommand, k.bufferTable, k.printHeaderTable);
  // The lines print in the grid's order.
  if (!k.bufferOrderColumn.isEmpty())
    command.linesSql = QStringLiteral("select * from %1 order by %2").arg(k.bufferTable, k.bufferOrderColumn);
  dataenv::addCommand(command);
  dataenv::addLayout(k.printLayout, k.printCommand, [&k] {
    // Company and title, partner and number, discount, amount and type, then one line per buffer
    // row (lines, the total row and the blank rows) and the signatures.
    report::Layout l;
    l.name = k.printLayout;
    l.caption = k.printCaption;
    l.title = k.printTitle;
    l.titleField = k.printCompanyColumn;
    l.headerFields = {{k.printPartnerCaption, k.partnerColumn, 0},
                      {QStringLiteral("单号:"), QStringLiteral("单号"), 0},
                      {QStringLiteral("折扣金额:"), QStringLiteral("发票类型"), 1},
                      {k.amountLabel, k.amountColumn, 1},
                      {k.typeLabel, k.typeColumn, 1}};
    l.columns = {report::column(k.sourceColumn, k.sourceColumn, 2200), report::column(k.dateColumn, k.dateColumn, 1200)};
    // The buffer keeps amounts as they were typed or read ("187.5", "0"): they print as the grid
    // shows them.
    for (const QString& c : {k.totalColumn, k.paidColumn, k.returnedColumn, k.openColumn})
      l.columns << report::column(c, c, 1050, report::Align::Right, fmt::moneyShownPattern());
    l.columns << report::column(k.nowColumn, k.nowColumn, 1200, report::Align::Right, fmt::moneyShownPattern());
    l.footerFields = {{QStringLiteral("记账:"), QString(), 0},
                      {QStringLiteral("审核:"), QString(), 0},
                      {QStringLiteral("开单:"), k.printOperatorColumn, 0}};
    l.pageFooter = false;
    return l;
  });
}

void SettlementForm::Label11_Click() { docs::printThrough(kind_.printHeaderTable, printColumns(), kind_.printLayout); }

void SettlementForm::Label6_Click() { ExportGrid(kind_.exportTitle, MSHFlexGrid1, exportLines()); }

ExportLines SettlementForm::exportLines() const {
  ExportLines lines;
  lines[3] = QStringLiteral("单号:") + Text1->text();
  for (const BuiltPart& p : parts_)
    if (p.field->exportSlot != 0) lines[p.field->exportSlot] = docs::exportedLine(*p.field, docs::valueOf(*p.field, p.widget));
  return lines;
}
